/*
 * Converts text for files that other programs read. TextoWindows1252 decodes each UTF-8 sequence
 * from its lead byte. Code points below 0x80 and in 0xA0..0xFF are kept as the same byte, and
 * every other one is looked up in kAlto; the first failure throws Conversion naming the whole
 * input. TextoUtf8Valido never throws: it copies well-formed sequences unchanged and replaces each
 * byte that cannot start one with U+FFFD.
 */
#include "numeric/textos.h"

#include <cstdint>

#include "numeric/errores.h"

namespace albor {

namespace {

// Code points of bytes 0x80..0x9F in Windows-1252 (0 where the byte is unused).
constexpr char32_t kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

[[noreturn]] void NoRepresentable(std::string_view utf8) {
  throw ErrorAlbor("Texto no representable en Windows-1252: " + std::string(utf8),
                   ClaseDeError::Conversion);
}

}  // namespace

std::string TextoWindows1252(std::string_view utf8) {
  std::string salida;
  salida.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c = 0;
    std::size_t largo = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      largo = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      largo = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      largo = 4;
    } else {
      NoRepresentable(utf8);
    }
    // A sequence cut short by the end of the text is refused before any byte past the end is read.
    if (i + largo > utf8.size()) NoRepresentable(utf8);
    for (std::size_t k = 1; k < largo; ++k) {
      const auto continuacion = static_cast<unsigned char>(utf8[i + k]);
      if ((continuacion & 0xC0) != 0x80) NoRepresentable(utf8);
      // Six payload bits come from each continuation byte: C3 A9 gives 0x03, then (0x03 << 6) |
      // 0x29 = 0xE9.
      c = (c << 6) | (continuacion & 0x3F);
    }
    i += largo;
    // Code points 0x80..0x9F fall through to the table, whose entries all lie above 0xFF, so they
    // always end in the error.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      salida.push_back(static_cast<char>(c));
      continue;
    }
    bool hallado = false;
    for (int k = 0; k < 32; ++k) {
      if (kAlto[k] != 0 && kAlto[k] == c) {
        // The byte is 0x80 plus the entry's position in the table.
        salida.push_back(static_cast<char>(0x80 + k));
        hallado = true;
        break;
      }
    }
    if (!hallado) NoRepresentable(utf8);
  }
  return salida;
}

std::string TextoUtf8Valido(std::string_view texto) {
  std::string salida;
  salida.reserve(texto.size());
  const auto byte = [&texto](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
  std::size_t i = 0;
  while (i < texto.size()) {
    const unsigned char b = byte(i);
    std::size_t largo = 0;
    char32_t minimo = 0, punto = 0;
    if (b < 0x80) {
      salida.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Any other lead byte (0x80..0xC1 or 0xF5..0xFF) leaves largo at 0, which makes the sequence
    // invalid.
    if (b >= 0xC2 && b <= 0xDF) {
      largo = 2, minimo = 0x80, punto = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      largo = 3, minimo = 0x800, punto = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      largo = 4, minimo = 0x10000, punto = b & 0x07u;
    }
    bool valida = largo > 0 && i + largo <= texto.size();
    for (std::size_t k = 1; valida && k < largo; ++k) {
      valida = (byte(i + k) & 0xC0u) == 0x80u;
      punto = (punto << 6) | (byte(i + k) & 0x3Fu);
    }
    // The minimum rejects overlong forms: E0 80 80 gives 0, which is below 0x800.
    valida =
        valida && punto >= minimo && punto <= 0x10FFFF && !(punto >= 0xD800 && punto <= 0xDFFF);
    if (valida) {
      salida.append(texto.substr(i, largo));
      i += largo;
    } else {
      salida.append("\xEF\xBF\xBD");  // U+FFFD for this one byte
      // Only the lead byte is consumed, so the rest of a broken sequence is judged afresh: C3
      // followed by "A" yields U+FFFD, then "A".
      ++i;
    }
  }
  return salida;
}

}  // namespace albor
