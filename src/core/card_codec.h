// The card codes, both ways: the one- and two-column forms in which the
// expansion writes the wind speed, the temperature and the covers (and
// the opaque cover it derives from the ceiling), and the values a card
// reader takes those columns for.
//
// Encoding. The codes are worked out for every record, so they are inline.
// The codes of a wind speed and a temperature depend on the field's three
// characters alone, and each is built from those characters in one of a
// few ways. For the texts made of blanks, decimal digits and signs, 13 x 13
// x 13 of them, the way that gives the rules' code is found by the very
// rules when the program is built, and looked up in a table of one byte a
// text, 4 KiB, small enough to stay in the cache: no hard-to-guess branch
// on the digits. Any other text, and a text the plain reading refuses,
// takes the rules at run time, which also report a field that is not a
// whole number.
//
// Decoding. A card reader takes a numeric card field as leading blanks, a
// minus sign where a sign may stand, then digits to the field's end; a
// wind speed's first column may hold an overpunch letter (100 and the
// letter's tens); a temperature's lead column a minus sign or an overpunch
// letter (a negative value, the letter's digit its hundreds); a cover "-"
// stands for 10. Anything else on a card, blanks included, reads as no
// number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/field_fault.h"
#include "core/integer_field.h"
#include "core/record_layouts.h"
#include "core/surface_record.h"
#include "core/text_field.h"

namespace talven {

// The codes' texts are as wide as the fields of the two layouts.
static_assert(observationPlace(ObservationField::windSpeed).width == 3 &&
              observationPlace(ObservationField::temperature).width == 3 &&
              observationPlace(ObservationField::totalCover).width == 2 &&
              observationPlace(ObservationField::opaqueCover).width == 2 &&
              observationPlace(ObservationField::ceiling).width == 3);
static_assert(cardPlace(ObservationField::windSpeed).width == 2 &&
              cardPlace(ObservationField::temperature).width == 3 &&
              cardPlace(ObservationField::totalCover).width == 1 &&
              cardPlace(ObservationField::opaqueCover).width == 1);

inline constexpr std::string_view overpunchLetters = "}JKLMNOPQR";

// Up to 99 the code is the text's last two characters; from 100 to 199 the
// tens digit becomes an overpunch letter followed by the last character;
// from 200 up a blank followed by the last character.
constexpr FixedText<2> windSpeedCodeOf(const FixedText<3>& windSpeed, std::int32_t speed) {
  if (speed <= 99) return {windSpeed[1], windSpeed[2]};
  if (speed <= 199)
    return {overpunchLetters[static_cast<size_t>((speed - 100) / 10)], windSpeed[2]};
  return {' ', windSpeed[2]};
}

// Four bytes, though three are used: a three-byte value is handed back
// through memory a byte at a time and read again at once, which stalls;
// four come back in one register.
struct alignas(4) TemperatureCode {
  char lead;          // "-" for a negative value, else the first character
  FixedText<2> tail;  // the last two characters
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

// The characters of the texts a table answers, in the order of their
// classes; any other character is of class otherCharacter. A text's place
// in a table is its characters' classes, four bits each, the first
// character's highest.
inline constexpr std::string_view plainNumberCharacters = "0123456789 -+";
inline constexpr std::uint8_t otherCharacter = 15;
inline constexpr int plainNumberPlaces = 16 * 16 * 16;

inline constexpr std::array<std::uint8_t, 256> numberCharacterClass = [] {
  std::array<std::uint8_t, 256> classes{};
  classes.fill(otherCharacter);
  for (size_t index = 0; index < plainNumberCharacters.size(); ++index) {
    classes[static_cast<unsigned char>(plainNumberCharacters[index])] =
        static_cast<std::uint8_t>(index);
  }
  return classes;
}();

constexpr int characterClass(char c) { return numberCharacterClass[static_cast<unsigned char>(c)]; }

template <std::size_t width>
constexpr int plainNumberPlace(const FixedText<width>& text) {
  int place = 0;
  for (std::size_t column = 0; column < width; ++column) {
    place = place << 4 | characterClass(text[column]);
  }
  return place;
}

// The text at a place, false for a place with a character of another class.
template <std::size_t width>
constexpr bool plainNumberText(int place, FixedText<width>& text) {
  for (std::size_t column = 0; column < width; ++column) {
    const auto textClass = static_cast<std::size_t>(place >> (4 * (width - 1 - column)) & 15);
    if (textClass >= plainNumberCharacters.size()) return false;
    text[column] = plainNumberCharacters[textClass];
  }
  return true;
}

// The ways a code is built from its text's own characters. Every text of
// blanks, digits and signs has its code built one of these ways, or is
// left to the rules.
enum class WindSpeedForm : std::uint8_t { lastTwo, overpunched, lastOnly, byRule };
enum class TemperatureForm : std::uint8_t { asWritten, negative, byRule };

constexpr FixedText<2> windSpeedCodeInForm(const FixedText<3>& text, WindSpeedForm form) {
  switch (form) {
    case WindSpeedForm::lastTwo: return {text[1], text[2]};
    case WindSpeedForm::overpunched:
      return {overpunchLetters[static_cast<size_t>(text[1] - '0')], text[2]};
    default: return {' ', text[2]};
  }
}

// Without a branch on the sign, which comes and goes at random.
constexpr TemperatureCode temperatureCodeInForm(const FixedText<3>& text, TemperatureForm form) {
  const bool negative = form == TemperatureForm::negative;
  return {negative ? '-' : text[0], {negative && text[1] == '-' ? '0' : text[1], text[2]}};
}

// The forms of the codes of the text at `place`, wind speed in the low half
// of the byte and temperature in the high half: the first form that builds
// the code the rules give. The blank text's blank codes are the last two
// characters and the text as written. A text the plain reading refuses is
// left to the rules, which report it.
constexpr std::uint8_t plainNumberFormsAt(int place) {
  constexpr auto byRule = static_cast<std::uint8_t>(static_cast<int>(WindSpeedForm::byRule) |
                                                    static_cast<int>(TemperatureForm::byRule) << 4);
  FixedText<3> text{' ', ' ', ' '};
  if (!plainNumberText(place, text)) return byRule;
  InputLine line{std::string_view(text.data(), 3), 0};
  std::int32_t value = 0;
  const bool blank = text[0] == ' ' && text[1] == ' ' && text[2] == ' ';
  const bool plain = blank || readPlainDecimal(line, 3, value);
  if (!plain) return byRule;
  const FixedText<2> windCode = blank ? FixedText<2>{' ', ' '} : windSpeedCodeOf(text, value);
  const TemperatureCode temperatureCode =
      blank ? TemperatureCode{' ', {' ', ' '}} : temperatureCodeOf(text, value);
  const bool letterIndex = text[1] >= '0' && text[1] <= '9';
  auto wind = WindSpeedForm::byRule;
  if (windSpeedCodeInForm(text, WindSpeedForm::lastTwo) == windCode) {
    wind = WindSpeedForm::lastTwo;
  } else if (letterIndex && windSpeedCodeInForm(text, WindSpeedForm::overpunched) == windCode) {
    wind = WindSpeedForm::overpunched;
  } else if (windSpeedCodeInForm(text, WindSpeedForm::lastOnly) == windCode) {
    wind = WindSpeedForm::lastOnly;
  }
  auto sameCode = [&temperatureCode](const TemperatureCode& built) {
    return built.lead == temperatureCode.lead && built.tail == temperatureCode.tail;
  };
  auto temperature = TemperatureForm::byRule;
  if (sameCode(temperatureCodeInForm(text, TemperatureForm::asWritten))) {
    temperature = TemperatureForm::asWritten;
  } else if (sameCode(temperatureCodeInForm(text, TemperatureForm::negative))) {
    temperature = TemperatureForm::negative;
  }
  return static_cast<std::uint8_t>(static_cast<int>(wind) | static_cast<int>(temperature) << 4);
}

// The table is worked out a row of 256 places at a time, each row a constant
// of its own, so that no one evaluation comes near a compiler's limit on
// the steps of a constant expression.
inline constexpr int plainNumberRowSize = 256;

template <int row>
inline constexpr std::array<std::uint8_t, plainNumberRowSize> plainNumberFormRow = [] {
  std::array<std::uint8_t, plainNumberRowSize> forms{};
  for (int index = 0; index < plainNumberRowSize; ++index) {
    forms[static_cast<size_t>(index)] = plainNumberFormsAt(row * plainNumberRowSize + index);
  }
  return forms;
}();

template <int... rows>
constexpr std::array<std::uint8_t, plainNumberPlaces> joinedPlainNumberRows(
    std::integer_sequence<int, rows...>) {
  std::array<std::uint8_t, plainNumberPlaces> forms{};
  size_t place = 0;
  for (const auto& row : {plainNumberFormRow<rows>...}) {
    for (const std::uint8_t entry : row) forms[place++] = entry;
  }
  return forms;
}

inline constexpr std::array<std::uint8_t, plainNumberPlaces> plainNumberForms =
    joinedPlainNumberRows(
        std::make_integer_sequence<int, plainNumberPlaces / plainNumberRowSize>{});

// A card code, or why the field it codes is not a whole number.
template <typename Code>
struct Coded {
  Code code;                           // the card columns; blank when the field failed
  std::optional<ErrorNumber> failure;  // the integer rule's failure on the field
};

// The rules of encodeWindSpeed and encodeTemperature below, for any text.
// The texts are taken by value, so the common path keeps its texts in
// registers rather than in memory for the rare call.
Coded<FixedText<2>> encodeWindSpeedByRule(FixedText<3> windSpeed);
Coded<TemperatureCode> encodeTemperatureByRule(FixedText<3> temperature);

// The way the table builds the code of a text.
inline WindSpeedForm windSpeedForm(const FixedText<3>& windSpeed) {
  return static_cast<WindSpeedForm>(
      plainNumberForms[static_cast<size_t>(plainNumberPlace(windSpeed))] & 15);
}
inline TemperatureForm temperatureForm(const FixedText<3>& temperature) {
  return static_cast<TemperatureForm>(
      plainNumberForms[static_cast<size_t>(plainNumberPlace(temperature))] >> 4);
}

// Blank gives blank. Otherwise the text is read as an integer (I3) and
// coded by windSpeedCodeOf; a text that is not a whole number fails.
inline Coded<FixedText<2>> encodeWindSpeed(const FixedText<3>& windSpeed) {
  const WindSpeedForm form = windSpeedForm(windSpeed);
  if (form != WindSpeedForm::byRule) return {windSpeedCodeInForm(windSpeed, form), std::nullopt};
  return encodeWindSpeedByRule(windSpeed);
}

// Blank gives blanks. Otherwise the text is read as an integer (I3) and
// coded by temperatureCodeOf; a text that is not a whole number fails.
inline Coded<TemperatureCode> encodeTemperature(const FixedText<3>& temperature) {
  const TemperatureForm form = temperatureForm(temperature);
  if (form != TemperatureForm::byRule) {
    return {temperatureCodeInForm(temperature, form), std::nullopt};
  }
  return encodeTemperatureByRule(temperature);
}

// Blank gives blank, "10" gives "-", any other text its second character.
inline char encodeCover(const FixedText<2>& cover) {
  // Two blanks give the blank of their second column, so "10" is the one
  // text apart: a single test of both columns at once, since overcast
  // comes and goes at random from one hour to the next.
  return cover[0] == '1' && cover[1] == '0' ? '-' : cover[1];
}

// With no cover at all: blank ceiling blank, "---" "0", a ceiling below
// "070" (compared as text) "7", any other "0".
char opaqueFromCeiling(FixedText<3> ceiling);

// The opaque cover's own code; a missing one takes the total cover's code,
// or failing that the ceiling's.
inline char encodeOpaqueCover(const FixedText<2>& opaque, const FixedText<2>& total,
                              const FixedText<3>& ceiling) {
  if (!isBlank(opaque)) return encodeCover(opaque);
  if (!isBlank(total)) return encodeCover(total);
  return opaqueFromCeiling(ceiling);
}

// Every code of one card, each for its field of the card's layout;
// encodeCardCodes sets them all.
struct CardCodes {
  FixedText<2> windSpeed;       // the wind speed's code, overpunched from 100
  TemperatureCode temperature;  // the temperature's lead and tail
  char totalCover;              // the total cover's code
  char opaqueCover;             // the opaque cover's, filled when the opaque cover is missing
};

// The cover codes of a record given by its record columns.
inline void encodeCoverCodes(const char* recordColumns, CardCodes& codes) {
  const FixedText<2> totalCover = observationTextAt<ObservationField::totalCover>(recordColumns);
  codes.totalCover = encodeCover(totalCover);
  codes.opaqueCover =
      encodeOpaqueCover(observationTextAt<ObservationField::opaqueCover>(recordColumns), totalCover,
                        observationTextAt<ObservationField::ceiling>(recordColumns));
}

// encodeCardCodes below by the rules of encodeWindSpeed and
// encodeTemperature, for any record.
std::optional<FieldFault> encodeCardCodesByRule(const char* recordColumns, CardCodes& codes);

// The codes of a record given by its record columns (see RecordColumns),
// or the fault of its wind speed or, the wind speed being whole, of its
// temperature. The forms are looked up for both fields at once, and a
// record that needs the rules for either takes them for both.
inline std::optional<FieldFault> encodeCardCodes(const char* recordColumns, CardCodes& codes) {
  const FixedText<3> windSpeed = observationTextAt<ObservationField::windSpeed>(recordColumns);
  const FixedText<3> temperature = observationTextAt<ObservationField::temperature>(recordColumns);
  const WindSpeedForm speedForm = windSpeedForm(windSpeed);
  const TemperatureForm degreesForm = temperatureForm(temperature);
  if (speedForm == WindSpeedForm::byRule || degreesForm == TemperatureForm::byRule) {
    return encodeCardCodesByRule(recordColumns, codes);
  }
  codes.windSpeed = windSpeedCodeInForm(windSpeed, speedForm);
  codes.temperature = temperatureCodeInForm(temperature, degreesForm);
  encodeCoverCodes(recordColumns, codes);
  return std::nullopt;
}

// A card field's columns read as a card reader reads a number: leading
// blanks, a minus sign if `signAllowed`, then digits to the end of the
// columns. None for blank columns and for anything else.
std::optional<std::int32_t> decodeCardNumber(std::string_view columns, bool signAllowed);

// A wind speed's code: an overpunch letter and a digit (100 to 199), or a
// number of two columns with no sign.
std::optional<std::int32_t> decodeWindSpeed(const FixedText<2>& code);

// A temperature's three columns: an overpunch letter in the lead and two
// digits (a negative value, the letter standing for the hundreds digit and
// the minus sign), or a number of three columns, a sign allowed.
std::optional<std::int32_t> decodeTemperature(const TemperatureCode& code);

// A cover's code: "-" for 10, else a digit.
std::optional<std::int32_t> decodeCover(char code);

}  // namespace talven
