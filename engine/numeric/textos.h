// Text encodings of the files Albor writes for other programs.
#pragma once

#include <string>
#include <string_view>

namespace albor {

// The UTF-8 text in the Windows-1252 code page, one byte per character, as
// the result files and the panel log are written. A character outside that
// code page is an ErrorAlbor (Conversion); the program writes only its own
// fixed texts and numbers.
std::string TextoWindows1252(std::string_view utf8);

}  // namespace albor
