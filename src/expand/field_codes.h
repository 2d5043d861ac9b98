// The card codes of the expansion: wind speed, temperature, cloud covers,
// and the opaque cover derived from the ceiling.
//
// They are worked out for every record, so they are inline. The codes of a
// wind speed and a temperature depend on the field's three characters
// alone; for the texts made of blanks, decimal digits and signs, 13 x 13 x
// 13 of them, they are worked out by the very rules when the program is
// built and looked up, with no hard-to-guess branch on the digits. Any
// other text, and a text the plain reading refuses, takes the rules at run
// time, which also report a field that is not a whole number.
#pragma once

#include <array>
#include <cstdint>

#include "records/integer_field.h"
#include "records/text_field.h"

namespace talven {

// Where a field of the record in hand stands, for the report of a wind
// speed or temperature that is not a whole number.
inline constexpr int windSpeedColumn = 19;
inline constexpr int temperatureColumn = 22;

inline constexpr std::string_view overpunchLetters = "}JKLMNOPQR";

// Up to 99 the code is the text's last two characters; from 100 to 199 the
// tens digit becomes an overpunch letter followed by the last character;
// from 200 up a blank followed by the last character.
constexpr FixedText<2> windSpeedCodeOf(const FixedText<3>& windSpeed, std::int32_t speed) {
  if (speed <= 99) return {windSpeed[1], windSpeed[2]};
  if (speed <= 199) return {overpunchLetters[static_cast<size_t>((speed - 100) / 10)], windSpeed[2]};
  return {' ', windSpeed[2]};
}

// Four bytes, though three are used: a three-byte value is handed back
// through memory a byte at a time and read again at once, which stalls;
// four come back in one register.
struct alignas(4) TemperatureCode {
  char lead;              // "-" for a negative value, else the first character
  FixedText<2> tail;      // the last two characters
};

// A negative value gets "-" in the lead column; the tail keeps the text's
// last two characters, except that a minus sign standing second (' -5')
// becomes "0", so the columns read '-05' and not '--5', which card readers
// take for +5.
constexpr TemperatureCode temperatureCodeOf(const FixedText<3>& temperature, std::int32_t value) {
  TemperatureCode code{temperature[0], {temperature[1], temperature[2]}};
  if (value < 0) {
    code.lead = '-';
    if (code.tail[0] == '-') code.tail[0] = '0';
  }
  return code;
}

// The characters of the looked-up texts, in the order of their classes;
// any other character is of class otherCharacter.
inline constexpr std::string_view plainNumberCharacters = "0123456789 -+";
inline constexpr int plainNumberClasses = 13;
inline constexpr std::uint8_t otherCharacter = 0x40;

inline constexpr std::array<std::uint8_t, 256> numberCharacterClass = [] {
  std::array<std::uint8_t, 256> classes{};
  classes.fill(otherCharacter);
  for (size_t index = 0; index < plainNumberCharacters.size(); ++index) {
    classes[static_cast<unsigned char>(plainNumberCharacters[index])] =
        static_cast<std::uint8_t>(index);
  }
  return classes;
}();

inline constexpr int plainNumberTexts = plainNumberClasses * plainNumberClasses * plainNumberClasses;

// The place of a three-column text among the texts of blanks, digits and
// signs, or -1 for any other text.
constexpr int plainNumberTextIndex(const FixedText<3>& text) {
  const int first = numberCharacterClass[static_cast<unsigned char>(text[0])];
  const int second = numberCharacterClass[static_cast<unsigned char>(text[1])];
  const int third = numberCharacterClass[static_cast<unsigned char>(text[2])];
  if (((first | second | third) & otherCharacter) != 0) return -1;
  return (first * plainNumberClasses + second) * plainNumberClasses + third;
}

constexpr FixedText<3> plainNumberText(int index) {
  return {plainNumberCharacters[static_cast<size_t>(index / plainNumberClasses / plainNumberClasses)],
          plainNumberCharacters[static_cast<size_t>(index / plainNumberClasses % plainNumberClasses)],
          plainNumberCharacters[static_cast<size_t>(index % plainNumberClasses)]};
}

// The code of every looked-up text: blank for the blank text, the code of
// its value for a text the plain reading takes, and for the others a code
// of NUL characters, which no looked-up text can give, so that the rules
// take them.
template <typename Code, typename CodeOf>
constexpr std::array<Code, plainNumberTexts> plainNumberCodes(Code blank, Code byRule,
                                                              CodeOf codeOf) {
  std::array<Code, plainNumberTexts> codes{};
  for (int index = 0; index < plainNumberTexts; ++index) {
    const FixedText<3> text = plainNumberText(index);
    InputLine line{std::string_view(text.data(), 3), 0, FieldSource{}};
    std::int32_t value = 0;
    if (text[0] == ' ' && text[1] == ' ' && text[2] == ' ') {
      codes[static_cast<size_t>(index)] = blank;
    } else if (readPlainDecimal(line, 3, value)) {
      codes[static_cast<size_t>(index)] = codeOf(text, value);
    } else {
      codes[static_cast<size_t>(index)] = byRule;
    }
  }
  return codes;
}

inline constexpr std::array<FixedText<2>, plainNumberTexts> windSpeedCodes =
    plainNumberCodes(FixedText<2>{' ', ' '}, FixedText<2>{'\0', '\0'}, windSpeedCodeOf);

inline constexpr std::array<TemperatureCode, plainNumberTexts> temperatureCodes =
    plainNumberCodes(TemperatureCode{' ', {' ', ' '}}, TemperatureCode{'\0', {'\0', '\0'}},
                     temperatureCodeOf);

// The rules of encodeWindSpeed and encodeTemperature below, for any text.
FixedText<2> encodeWindSpeedByRule(const FixedText<3>& windSpeed, int lineNumber);
TemperatureCode encodeTemperatureByRule(const FixedText<3>& temperature, int lineNumber);

// Blank gives blank. Otherwise the text is read as an integer (I3) and
// coded by windSpeedCodeOf; a text that is not a whole number stops the
// run with READ, "internal" and the record's line and columns.
inline FixedText<2> encodeWindSpeed(const FixedText<3>& windSpeed, int lineNumber = 0) {
  const int index = plainNumberTextIndex(windSpeed);
  if (index >= 0 && windSpeedCodes[static_cast<size_t>(index)][0] != '\0') {
    return windSpeedCodes[static_cast<size_t>(index)];
  }
  return encodeWindSpeedByRule(windSpeed, lineNumber);
}

// Blank gives blanks. Otherwise the text is read as an integer (I3) and
// coded by temperatureCodeOf; a text that is not a whole number stops the
// run as for the wind speed.
inline TemperatureCode encodeTemperature(const FixedText<3>& temperature, int lineNumber = 0) {
  const int index = plainNumberTextIndex(temperature);
  if (index >= 0 && temperatureCodes[static_cast<size_t>(index)].lead != '\0') {
    return temperatureCodes[static_cast<size_t>(index)];
  }
  return encodeTemperatureByRule(temperature, lineNumber);
}

// Blank gives blank, "10" gives "-", any other text its second character.
inline char encodeCover(const FixedText<2>& cover) {
  // Two blanks give the blank of their second column, so "10" is the one
  // text apart: a single test of both columns at once, since overcast
  // comes and goes at random from one hour to the next.
  return asView(cover) == "10" ? '-' : cover[1];
}

// With no cover at all: blank ceiling blank, "---" "0", a ceiling below
// "070" (compared as text) "7", any other "0".
char opaqueFromCeiling(const FixedText<3>& ceiling);

// The opaque cover's own code; a missing one takes the total cover's code,
// or failing that the ceiling's.
inline char encodeOpaqueCover(const FixedText<2>& opaque, const FixedText<2>& total,
                              const FixedText<3>& ceiling) {
  if (!isBlank(asView(opaque))) return encodeCover(opaque);
  if (!isBlank(asView(total))) return encodeCover(total);
  return opaqueFromCeiling(ceiling);
}

}  // namespace talven
