# Turns a binary file into a C++ source defining VSTGUI::kEmbeddedFontData / kEmbeddedFontSize.
# Usage: cmake -DINPUT=<file> -DOUTPUT=<source> -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the initialiser into lines so compilers and editors cope with it.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n#include \"EmbeddedFont.h\"\n\nnamespace VSTGUI {\n\n"
  "const unsigned char kEmbeddedFontData[] = {\n${bytes}\n};\nconst std::size_t kEmbeddedFontSize = ${size};\n\n}  // namespace VSTGUI\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
