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
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/field_judgement.h"
#include "core/record_layouts.h"

namespace talven::check {

// The widest card the check looks at: 80 columns, one past the card's.
inline constexpr int cardImageColumns = cardImageWidth;
inline constexpr int cardColumns = cardImageWidth + 1;

// A whole card's columns eight at a time: the words that lie whole in the
// card, then the word that ends at its last column and the one that ends
// at the 80th.
inline constexpr std::size_t cardWords = cardImageColumns / 8;

// A card field no code reads.
struct UndecodableField {
  std::int64_t line = 0;
  ObservationField field{};
  std::array<char, 3> text{};  // its columns, the field's width of them
};

struct CardJudgement {
  std::uint8_t validFields = 0;  // the field bits of an hour's flags, and calmHour
  std::uint8_t notes = 0;        // 1 << NoteKind
  RecordStandings standings{};   // blank, valid, invalid, or listedApart: undecodable
  int undecodableCount = 0;
  std::array<UndecodableField, valueFieldCount> undecodable;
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
  // A field's answers: a place for every text of its card columns.
  template <ObservationField field>
  using Answers = std::array<Answer, std::size_t{1} << 5 * cardPlace(field).width>;
  Answers<ObservationField::windDirection> directions{};
  Answers<ObservationField::windSpeed> windSpeeds{};
  Answers<ObservationField::temperature> temperatures{};
  Answers<ObservationField::totalCover> covers{};  // either cover's
};
static_assert(cardPlace(ObservationField::opaqueCover).width ==
              cardPlace(ObservationField::totalCover).width);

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

}  // namespace talven::check
