// The test main of programs that use the game's built-in pictures and cursors.
#include <gtest/gtest.h>

#include "assets/builtin_resources.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  RegisterBuiltinResources();
  return RUN_ALL_TESTS();
}
