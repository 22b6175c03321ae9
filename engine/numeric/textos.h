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

// The text as valid UTF-8: every byte that does not begin or continue a
// well-formed sequence (an overlong form, a surrogate, beyond U+10FFFF, a
// cut sequence) becomes U+FFFD. A path's bytes are the system's, not
// necessarily UTF-8, and JSON and CSV readers refuse anything else; the
// result differs from the input exactly when the input was not valid.
std::string TextoUtf8Valido(std::string_view texto);

}  // namespace albor
