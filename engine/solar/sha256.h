// SHA-256 of a file's bytes, to record which source files a site's data came
// from (FIPS 180-4, "Secure Hash Standard", NIST, 2015).
#pragma once

#include <string>
#include <string_view>

namespace albor {

// The 64 lower-case hexadecimal digits of the SHA-256 digest of the bytes.
std::string Sha256Hex(std::string_view bytes);

}  // namespace albor
