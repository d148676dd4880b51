# cmake -DINPUT=drive.html -DOUTPUT=drive_page.cpp -P embed_page.cmake
# Compiles the self-contained page into drive as a byte array.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT} by embed_page.cmake.
#include \"host/output/drive_page.h\"

namespace drive {
namespace {

constexpr unsigned char pageBytes[] = {
${bytes}};

}  // namespace

std::string_view DrivePage() { return {reinterpret_cast<const char*>(pageBytes), sizeof pageBytes}; }

}  // namespace drive
")
