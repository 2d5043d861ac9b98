// What a card reader makes of each field of a record: whether the card
// carries the value the field holds, whether that value is a valid one,
// and which fields stop the expansion altogether. It is the one meaning of
// "valid" for every program that counts valid hours: talven-check's
// quarter figures, and talven-fill's figures before and after it fills.
//
// A valid value is one the card carries and a card reader decodes as that
// value (the core's card codec, both ways): a wind direction 0-36, a wind
// speed 0-199, a temperature as the expansion writes it, a ceiling "---"
// or three digits, a cloud cover 0-10.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "core/card_codec.h"
#include "core/completeness.h"
#include "core/record_layouts.h"
#include "core/rule_failure.h"
#include "core/surface_record.h"

namespace talven {

// A value whose card field does not read back as the same value.
struct Mismatch {
  std::int64_t line = 0;
  ObservationField field{};
  std::array<char, 3> text{};  // the field as read, `textWidth` characters
  std::array<char, 3> card{};  // its card columns
  std::int8_t textWidth = 0;
  std::int8_t cardWidth = 0;
  std::int32_t value = 0;  // what the rules read from the field
};

// The kinds of range note, one bit each.
enum class NoteKind : std::uint8_t {
  coldTemperature,
  hotTemperature,
  strongWind,
  fastCardWind,
  highDirection,
  directionWithoutSpeed,
  speedWithoutDirection,
  lateYear
};
inline constexpr int noteKinds = 8;
std::string_view noteText(NoteKind kind);

// What makes a value of each kind of field valid, and the bit a valid one
// sets.
struct FieldKind {
  std::int32_t lowest;
  std::int32_t highest;
  std::uint8_t validField;
};
inline constexpr FieldKind windSpeedKind{0, 199, windSpeedValid};
inline constexpr FieldKind temperatureKind{-99, 999, temperatureValid};
inline constexpr FieldKind windDirectionKind{0, 36, windDirectionValid};
inline constexpr FieldKind coverKind{0, 10, cloudCoverValid};

constexpr bool inRange(std::int32_t value, const FieldKind& kind) {
  return value >= kind.lowest && value <= kind.highest;
}

// The range notes of a value on its own, however the field holds it.
std::uint8_t valueNotes(const FieldKind& kind, std::int32_t value);

// For a valid wind speed or direction: the bits that, ANDed with the other
// wind field's, leave the note the pair gives (a direction with no speed,
// or the other way round), and calmHour for a 0, which with the other's
// makes a calm.
std::uint8_t calmNotesOf(const FieldKind& kind, std::int32_t value);
std::uint8_t calmHalfOf(const FieldKind& kind, std::int32_t value);

// One record's judgement.
struct RecordJudgement {
  std::uint8_t validFields = 0;  // the field bits of an hour's flags, calmHour, coverFromCeiling
  std::uint8_t notes = 0;        // 1 << NoteKind
  int stopCount = 0;             // fields that stop the expansion (0-2)
  std::array<RuleFailure, 2> stops;  // wind speed first, as the expansion meets them
  std::array<ObservationField, 2> stopFields{};
  int mismatchCount = 0;
  std::array<Mismatch, 5> mismatches;
};

// Tables of the answers for every field text made of digits, blanks and
// signs, worked out once by the rules; other texts go to the rules each
// time. A text's place in its table is the card codec's (plainNumberPlace),
// and a text with a character of another class has a place whose answer
// is "ask the rules". An answer keeps the card code a mismatch is reported with, so only
// a field that stops the expansion (its report names the line) and an
// untabulated text need the rules while the file is read.
struct FieldJudge {
  struct Answer {
    std::int16_t value = 0;
    std::uint8_t state = 0;  // what the card makes of the field, or "ask the rules"
    // A quick answer leaves nothing to list: the card carries the value as
    // itself, or the field is missing or no number at all. A record whose
    // fields all have quick answers is judged by the bits below alone.
    bool quick = false;
    std::uint8_t validField = 0;  // the field's bit of the valid fields, when valid
    std::uint8_t calmHalf = 0;    // calmHour for a valid wind speed or direction of 0
    std::uint8_t blankCover = 0;  // coverFromCeiling for a blank cover
    std::uint8_t notes = 0;       // the range notes of the value on its own
    std::uint8_t calmNotes = 0;   // those it gives with the other wind field's
    std::array<char, 3> card{};   // the card columns, `cardWidth` of them
    std::int8_t cardWidth = 0;
  };
  std::array<Answer, plainNumberPlaces> windSpeeds{};
  std::array<Answer, plainNumberPlaces> temperatures{};
  std::array<Answer, 256> directions{};
  std::array<Answer, 256> covers{};
  // ceilingValid for a valid ceiling, and coverFromCeiling for any but a
  // blank one: ANDed with both covers' blankCover, the expansion's derived
  // opaque cover.
  std::array<std::uint8_t, plainNumberPlaces> ceilings{};
  // The place of every two bytes, as they lie in memory: two characters'
  // classes at a time.
  std::array<std::uint8_t, 65536> pairPlaces{};

  std::size_t placeOfTwo(const char* text) const {
    std::uint16_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return pairPlaces[bytes];
  }
  std::size_t placeOfThree(const char* text) const {
    return placeOfTwo(text) << 4 | static_cast<std::size_t>(characterClass(text[2]));
  }
};

// Where each value field of a record stands, wherever that is.
struct RecordTexts {
  std::array<const char*, valueFieldCount> first;  // each field's first character, by valueIndex

  const char* operator[](ObservationField field) const { return first[valueIndex(field)]; }
};

// Where the fields of a record cut by the rules stand.
RecordTexts textsOf(const SurfaceRecord& record);

// Where they stand in a line's record columns.
template <std::size_t... index>
RecordTexts textsAt(const char* recordColumns, std::index_sequence<index...>) {
  return {{(recordColumns + observationPlace(valueField(index)).offset())...}};
}
inline RecordTexts textsAt(const char* recordColumns) {
  return textsAt(recordColumns, std::make_index_sequence<valueFieldCount>{});
}

constexpr std::uint8_t noteBit(NoteKind kind) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
}

// A record whose every field has a quick answer, judged by the answers'
// bits: its valid fields and its range notes (`lateYear` from its date).
// False, with nothing judged, when a field has no quick answer.
inline bool judgeQuickly(const FieldJudge& judge, const RecordTexts& texts, bool lateYear,
                         std::uint8_t& validFields, std::uint8_t& notes) {
  const FieldJudge::Answer& speed =
      judge.windSpeeds[judge.placeOfThree(texts[ObservationField::windSpeed])];
  const FieldJudge::Answer& temperature =
      judge.temperatures[judge.placeOfThree(texts[ObservationField::temperature])];
  const FieldJudge::Answer& direction =
      judge.directions[judge.placeOfTwo(texts[ObservationField::windDirection])];
  const FieldJudge::Answer& total =
      judge.covers[judge.placeOfTwo(texts[ObservationField::totalCover])];
  const FieldJudge::Answer& opaque =
      judge.covers[judge.placeOfTwo(texts[ObservationField::opaqueCover])];
  if (!(speed.quick & temperature.quick & direction.quick & total.quick & opaque.quick)) {
    return false;
  }
  const std::uint8_t ceiling = judge.ceilings[judge.placeOfThree(texts[ObservationField::ceiling])];
  validFields = static_cast<std::uint8_t>(
      speed.validField | temperature.validField | direction.validField | total.validField |
      opaque.validField | (ceiling & ceilingValid) | (speed.calmHalf & direction.calmHalf) |
      (ceiling & total.blankCover & opaque.blankCover));
  notes = static_cast<std::uint8_t>(speed.notes | temperature.notes | direction.notes |
                                    (speed.calmNotes & direction.calmNotes) |
                                    (lateYear ? noteBit(NoteKind::lateYear) : 0));
  return true;
}

// A field as a list of findings gives it: blank, valid, or there and not
// valid. A field that stops the expansion or whose card field does not
// read back is listed as that instead.
enum class FieldStanding : std::uint8_t { blank, valid, invalid, listedApart };

// The standings of a record's value fields, by valueIndex.
using RecordStandings = std::array<FieldStanding, valueFieldCount>;
void standingsOf(const FieldJudge& judge, const RecordTexts& texts, RecordStandings& standings);

// The numbers a record's wind fields read as, by the same rules as the
// judge's tables: none for a field that is blank or no number. Asked only
// where the wind's values themselves are wanted, not its validity alone.
struct WindValues {
  std::optional<std::int32_t> direction;
  std::optional<std::int32_t> speed;
};
WindValues windValuesOf(const FieldJudge& judge, const RecordTexts& texts);

// Whether a value field's text, the field's width of it, holds a valid
// value, by the same rules as the judge's tables: for a program that asks
// of one field at a time and keeps its own tables of the answers.
bool isValidValue(ObservationField field, const char* text);

void prepareFieldJudge(FieldJudge& judge);

// A judge whose every answer comes from the rules: what the tables must
// agree with.
void prepareRulesOnlyJudge(FieldJudge& judge);

void judgeRecord(const FieldJudge& judge, const SurfaceRecord& record, std::int64_t line,
                 RecordJudgement& judgement);

}  // namespace talven
