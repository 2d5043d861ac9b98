// The card codes of the expansion: wind speed, temperature, cloud covers,
// and the opaque cover derived from the ceiling.
#pragma once

#include "records/text_field.h"

namespace talven {

// Where a field of the record in hand stands, for the report of a wind
// speed or temperature that is not a whole number.
inline constexpr int windSpeedColumn = 19;
inline constexpr int temperatureColumn = 22;

// Blank gives blank. Otherwise the text is read as an integer (I3): up to
// 99 the code is its last two characters; from 100 to 199 the tens digit
// becomes an overpunch letter of "}JKLMNOPQR" followed by the last
// character; from 200 up a blank followed by the last character.
FixedText<2> encodeWindSpeed(const FixedText<3>& windSpeed, int lineNumber = 0);

// Four bytes, though three are used: a three-byte value is handed back
// through memory a byte at a time and read again at once, which stalls;
// four come back in one register.
struct alignas(4) TemperatureCode {
  char lead;              // "-" for a negative value, else the first character
  FixedText<2> tail;      // the last two characters
};

// Blank gives blanks. A negative temperature gets "-" in the lead column;
// the tail keeps the text's last two characters, except that a minus sign
// standing second (' -5') becomes "0", so the columns read '-05' and not
// '--5', which card readers take for +5.
TemperatureCode encodeTemperature(const FixedText<3>& temperature, int lineNumber = 0);

// Blank gives blank, "10" gives "-", any other text its second character.
char encodeCover(const FixedText<2>& cover);

// With no cover at all: blank ceiling blank, "---" "0", a ceiling below
// "070" (compared as text) "7", any other "0".
char opaqueFromCeiling(const FixedText<3>& ceiling);

}  // namespace talven
