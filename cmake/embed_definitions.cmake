# Writes a C++ file that carries every window definition (*.form) and
# registers each under the class its first object names.
# In: OUT, FILES (separated by |).
string(REPLACE "|" ";" FILES "${FILES}")
set(body "// Generated from the window definitions; do not edit.\n#include \"platform/toolkit/streaming.h\"\n#include \"shell/game_definitions.h\"\n\nnamespace {\n")
set(regs "")
set(i 0)
foreach(f IN LISTS FILES)
  file(READ "${f}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  file(STRINGS "${f}" first LIMIT_COUNT 1)
  string(REGEX REPLACE "^object[ \t]+[A-Za-z0-9_]+[ \t]*:[ \t]*([A-Za-z0-9_]+).*$" "\\1" cls "${first}")
  string(APPEND body "const unsigned char def${i}[] = {${hex} 0};\n")
  string(APPEND regs "  RegisterDefinition(\"${cls}\", std::string_view(reinterpret_cast<const char*>(def${i}), sizeof(def${i}) - 1));\n")
  math(EXPR i "${i} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nvoid RegisterGameDefinitions() {\n${regs}}\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
