// The number and date texts of Albor: the scenario file, the result files and
// every window write reals through these, so that the same value always reads
// the same everywhere.
//
// Common rules of the number formats:
//  - "." is the decimal separator whatever the C or C++ locale.
//  - Rounding works on the exact binary value of the double, and a value
//    exactly halfway rounds away from zero (0.125 to two decimals is "0.13",
//    2.5 to none is "3"), not to even.
//  - A value that rounds to zero prints without a minus sign.
//  - A NaN or an infinity is not formatted: it raises an ErrorAlbor of class
//    OperacionInvalida, so that no such value reaches a file or a window.
#pragma once

#include <ctime>
#include <string>

namespace albor {

// 23 characters: a blank (or "-"), one digit, ".", 14 digits, "E", the sign
// of the exponent ("+" for zero) and 4 exponent digits; the mantissa holds the
// value rounded to 15 significant digits. Zero is " 0.00000000000000E+0000".
std::string FormatoE(double x);

// Fixed notation with d decimals (no point when d is 0), right-aligned with
// leading blanks to at least w characters; a longer text is never cut.
std::string FormatoW(double x, int w, int d);

// Fixed notation with d decimals and no leading blanks. Only when the rounded
// value has more than p digits before the point is it written in exponent
// notation instead, in the form of FormatoFijo (below) with p significant
// digits: "1.23457E+06" for 1234567.0 with p = 6.
std::string FormatoF(double x, int p, int d);

// The fixed-point rule of the windows: the value rounded to `precision`
// significant digits or to `decimales` decimals, whichever keeps fewer
// digits, then zeros fill the decimals up to `decimales` (12345.678 with 6 and
// 2 is "12345.70"). A rounded value with more than `precision` digits before
// the point is written in exponent notation instead: the mantissa rounded to
// `precision` significant digits without trailing zeros (nor a bare point),
// "E", the exponent's sign and at least two exponent digits ("1.23457E+06",
// "1E+07", "-2.5E+12").
std::string FormatoFijo(double x, int precision, int decimales);

// The shortest text that reads back as the same double ("0.1", "250",
// "1e+22"), for machine-read tables.
std::string FormatoCorto(double x);

// A value as an error message shows it: FormatoCorto for a finite one, else
// "NaN", "infinito" or "-infinito" (a message may well be about such a value).
std::string TextoDeValor(double x);

// The regional formats of a date-time text, as strftime patterns, and the
// name of the locale whose words (months, AM/PM...) they are written with;
// an empty name stands for the locale of the environment.
struct TFormatosDeFechaHora {
  std::string FechaCorta = "%m/%d/%y";
  std::string HoraLarga = "%H:%M:%S";
  std::string Localidad = "C";
};

// The short date and long time formats of the user's regional settings (the
// LC_TIME locale of the environment); those of the C locale when the
// environment names no usable locale.
TFormatosDeFechaHora FormatosRegionales();

// The short date with "/" in place of the regional date separator, a blank
// and the long time; the blank and the time are left out when hours, minutes
// and seconds are all zero. `momento` is a broken-down local time.
std::string TextoFechaHora(const std::tm& momento, const TFormatosDeFechaHora& formatos);

// TextoFechaHora of the present local time with the regional formats.
std::string TextoFechaHoraActual();

}  // namespace albor
