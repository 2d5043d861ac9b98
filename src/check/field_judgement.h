// What a card reader makes of each field of a record: whether the card
// carries the value the field holds, whether that value is a valid one,
// and which fields stop the expansion altogether.
//
// A valid value is one the card carries and a card reader decodes as that
// value: a wind direction 0-36, a wind speed 0-199, a temperature as the
// expansion writes it, a ceiling "---" or three digits, a cloud cover
// 0-10. A card reader takes a numeric card field as leading blanks, a
// minus sign where a sign may stand, and digits to the field's end; a
// wind speed from 100 to 199 as its overpunch letter and last digit; a
// cover "-" as 10. Anything else on a card does not read as a number.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "check/rules_adapter.h"
#include "records/surface_record.h"

namespace talven::check {

// The fields that count for completeness, one bit each in an hour's flags.
inline constexpr std::uint8_t windDirectionValid = 1 << 1;
inline constexpr std::uint8_t windSpeedValid = 1 << 2;
inline constexpr std::uint8_t temperatureValid = 1 << 3;
inline constexpr std::uint8_t ceilingValid = 1 << 4;
inline constexpr std::uint8_t cloudCoverValid = 1 << 5;
inline constexpr std::uint8_t everyFieldValid =
    windDirectionValid | windSpeedValid | temperatureValid | ceilingValid | cloudCoverValid;

enum class CardField : std::uint8_t { windDirection, windSpeed, temperature, totalCover, opaqueCover };
std::string_view cardFieldName(CardField field);

// A value whose card field does not read back as the same value.
struct Mismatch {
  int line = 0;
  CardField field{};
  std::array<char, 3> text{};  // the field as read, `textWidth` characters
  std::array<char, 3> card{};  // its card columns
  std::int8_t textWidth = 0;
  std::int8_t cardWidth = 0;
  std::int32_t value = 0;      // what the rules read from the field
};

// The kinds of range note, one bit each.
enum class NoteKind : std::uint8_t {
  coldTemperature, hotTemperature, strongWind, directionWithoutSpeed, speedWithoutDirection,
  lateYear
};
inline constexpr int noteKinds = 6;
std::string_view noteText(NoteKind kind);

// One record's judgement.
struct RecordJudgement {
  std::uint8_t validFields = 0;       // the bits above
  std::uint8_t notes = 0;             // 1 << NoteKind
  int stopCount = 0;                  // fields that stop the expansion (0-2)
  std::array<RuleFailure, 2> stops;   // wind speed first, as the expansion meets them
  int mismatchCount = 0;
  std::array<Mismatch, 5> mismatches;
};

// Tables of the answers for every field text made of digits, blanks and
// signs, worked out once by the rules; other texts go to the rules each
// time.
struct FieldJudge {
  struct Answer {
    std::int16_t value = 0;
    std::uint8_t state = 0;  // a FieldState
    std::uint8_t traits = 0; // the answerTraits below, worked out with the state
  };
  std::array<Answer, 4096> windSpeeds{};
  std::array<Answer, 4096> temperatures{};
  std::array<Answer, 256> directions{};
  std::array<Answer, 256> covers{};
};

// What a final answer says beyond its state, so that a record whose
// fields all have final answers is judged by their bits alone.
inline constexpr std::uint8_t answerIsFinal = 1;
inline constexpr std::uint8_t answerIsValid = 2;
inline constexpr std::uint8_t answerIsZero = 4;      // valid, and 0
inline constexpr std::uint8_t answerIsPositive = 8;  // valid, and above 0
inline constexpr std::uint8_t answerIsCold = 16;     // a temperature below -22
inline constexpr std::uint8_t answerIsHot = 32;      // a temperature above 104
inline constexpr std::uint8_t answerIsStrong = 64;   // a wind speed above 97

void prepareFieldJudge(FieldJudge& judge);

// A judge whose every answer comes from the rules: what the tables must
// agree with.
void prepareRulesOnlyJudge(FieldJudge& judge);

void judgeRecord(const FieldJudge& judge, const SurfaceRecord& record, int line,
                 RecordJudgement& judgement);

}  // namespace talven::check
