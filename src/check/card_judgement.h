// What a card reader makes of a card image's fields: the columns the
// expansion writes each field to, read by the card codes (a wind speed's
// overpunch letter, a temperature's sign or overpunched lead, a cover "-"
// for 10). A card of 79 columns, of 80 as archives may hold it, or with its
// trailing blanks cut reads alike: a column past the line's end is blank.
//
// A field is valid as on the 28-column file: a wind direction 0-36, a wind
// speed 0-199, a temperature -99 to 999, a ceiling "---" or three digits, a
// cloud cover 0-10 (the opaque cover, or the total where the opaque one is
// blank). A field no code reads is listed; a blank one is missing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/field_judgement.h"
#include "core/record_layouts.h"

namespace talven::check {

// The card's fields that talven-check reads, in the order of their columns.
enum class CardFieldIndex : std::uint8_t {
  ceiling,
  windDirection,
  windSpeed,
  temperature,
  totalCover,
  opaqueCover
};
inline constexpr int cardFieldCount = valueFieldCount;

struct CardFieldPlace {
  std::string_view name;  // as the findings name it
  int firstColumn;        // 1-based
  int width;
};

// The fields' places, by the card's layout table.
inline constexpr std::array<CardFieldPlace, cardFieldCount> cardFieldPlaces = [] {
  std::array<CardFieldPlace, cardFieldCount> places{};
  for (std::size_t index = 0; index < places.size(); ++index) {
    const ObservationField field = valueField(index);
    const FieldPlace& place = cardPlace(field);
    places[index] = {csvFieldName(field), place.firstColumn, place.width};
  }
  return places;
}();

// The widest card the check looks at: 80 columns, one past the card's.
inline constexpr int cardImageColumns = cardImageWidth;
inline constexpr int cardColumns = cardImageWidth + 1;

// A card field no code reads.
struct UndecodableField {
  std::int64_t line = 0;
  CardFieldIndex field{};
  std::array<char, 3> text{};  // its columns, the field's width of them
};

struct CardJudgement {
  std::uint8_t validFields = 0;  // the field bits of an hour's flags, and calmHour
  std::uint8_t notes = 0;        // 1 << NoteKind
  RecordStandings standings{};   // blank, valid, invalid, or listedApart: undecodable
  int undecodableCount = 0;
  std::array<UndecodableField, cardFieldCount> undecodable;
};

// The answers for every text of a card's numeric fields, worked out once by
// the card codes: a text's place is its characters' classes, five bits
// each (the digits, a blank, a minus sign, the overpunch letters, and one
// class for every other character, which no code reads).
struct CardJudge {
  struct Answer {
    FieldStanding standing = FieldStanding::blank;
    std::uint8_t validBits = 0;  // the field's bit when valid, and calmHour for a wind 0
    std::uint8_t notes = 0;      // the range notes of the value on its own
    std::uint8_t calmNotes = 0;  // those it gives with the other wind field's
  };
  std::array<Answer, 1 << 10> directions{};
  std::array<Answer, 1 << 10> windSpeeds{};
  std::array<Answer, 1 << 15> temperatures{};
  std::array<Answer, 1 << 5> covers{};
};

void prepareCardJudge(CardJudge& judge);

// The card's fields judged; `lateYear` gives the note of a date after 1995.
// The ceiling is judged by the observation's table, which holds it alike.
void judgeCard(const CardJudge& judge, const FieldJudge& fieldJudge, std::string_view characters,
               bool lateYear, std::int64_t line, CardJudgement& judgement);

// The numbers a card's wind columns read as: none for a field no code
// reads or a blank one.
WindValues cardWindValues(std::string_view characters);

// Whether a card of 79 columns or more has no field that no code reads:
// all a card of another station is judged by.
bool everyFieldReads(const CardJudge& judge, const FieldJudge& fieldJudge,
                     std::string_view characters);

// Whether a line looks like a card: a character other than a blank past
// column 28, where the card puts the wind or the temperature (columns
// 39-42 or 47-49).
bool looksLikeCard(std::string_view characters);

// Whether a line in a file of cards is an observation: nothing past column
// 28 once its trailing blanks are cut. A card's last column is seldom
// blank, which answers at once.
bool looksLikeObservationByItsBlanks(std::string_view characters);
inline bool looksLikeObservation(std::string_view characters) {
  if (characters.size() > 28 && characters.back() != ' ') return false;
  return looksLikeObservationByItsBlanks(characters);
}

// "columns 41-42, wind speed '5 '": an undecodable field as the lists give it.
std::string_view cardFieldTitle(CardFieldIndex field);

}  // namespace talven::check
