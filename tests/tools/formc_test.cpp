// formc and the toolkit's reader take the same definitions: one with
// comments and blank lines wherever the grammar allows them is compiled into
// its window's bindings, and the window reads it with every field and handler
// bound.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/common/headless_driver.h"
#include "platform/toolkit/streaming.h"
#include "tools/commented_form.h"
#include "tools/commented_form.inc"  // the window's binding tables, compiled in this unit

class TCommented : public TCommentedBase {
 public:
  using TCommentedBase::TCommentedBase;
  void FormActivate(TObject*) override { ++activations; }
  void Image1Click(TObject*) override { ++clicks; }
  void Timer1Timer(TObject*) override { ++ticks; }
  int activations = 0, clicks = 0, ticks = 0;
};

namespace {

std::string Definition() {
  std::ifstream in(PRALO_COMMENTED_FORM, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FormcTest, ADefinitionWithCommentsEverywhereIsBoundAsItIsRead) {
  plat::HeadlessDriver driver;
  static const std::string text = Definition();
  ASSERT_FALSE(text.empty());
  RegisterDefinition("TCommented", text);
  auto* f = NewForm<TCommented>(Application, &Commented);
  ASSERT_NE(f->Image1, nullptr);
  ASSERT_NE(f->Timer1, nullptr);
  EXPECT_EQ(f->ClientWidth(), 320);
  EXPECT_EQ(f->Caption(), "Kommentare!");
  EXPECT_EQ(f->Timer1->Interval(), 100);
  EXPECT_FALSE(f->Timer1->Enabled());
  EXPECT_TRUE(f->HasSystemMenu());
  f->Show();
  driver.process();
  EXPECT_EQ(driver.image(f).at(0, 0), plat::rgb(0x12, 0x34, 0x56));
  EXPECT_EQ(f->activations, 1);
  driver.click(f, 10, 10);
  EXPECT_EQ(f->clicks, 1);
  f->Timer1->SetEnabled(true);
  driver.advance(250);
  EXPECT_EQ(f->ticks, 2);
}

}  // namespace
