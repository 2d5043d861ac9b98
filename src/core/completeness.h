// How complete a station's hours are, calendar quarter by calendar quarter
// (or month by month). The hours of a period stand in a table, one byte of
// flags an hour: whether a record stands at it and which fields are valid
// in it. From that table come the hours valid for each field and for the
// two combinations a model needs, and the threshold verdict on each
// quarter. Every program that shows these figures takes them from here, so
// that the same hours give the same figures everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_layouts.h"
#include "core/threshold.h"

namespace talven {

// An hour's flags: a record stands at the hour, and the fields valid in it.
inline constexpr std::uint8_t hourHasRecord = 1;
inline constexpr std::uint8_t windDirectionValid = 1 << 1;
inline constexpr std::uint8_t windSpeedValid = 1 << 2;
inline constexpr std::uint8_t temperatureValid = 1 << 3;
inline constexpr std::uint8_t ceilingValid = 1 << 4;
inline constexpr std::uint8_t cloudCoverValid = 1 << 5;
inline constexpr std::uint8_t everyFieldValid =
    windDirectionValid | windSpeedValid | temperatureValid | ceilingValid | cloudCoverValid;
// A calm: a valid wind direction of 0 with a valid wind speed of 0. Every
// figure of calms (the quarter table's column, the wind rose's centre)
// asks isCalm of the hour's flags, so that they count the same hours.
inline constexpr std::uint8_t calmHour = 1 << 6;
constexpr bool isCalm(std::uint8_t flags) { return (flags & calmHour) != 0; }
// An hour whose record has no cover at all but a ceiling: the expansion
// derives its opaque cover from the ceiling alone, and a card carries that
// as a cover, though the observation has none.
inline constexpr std::uint8_t coverFromCeiling = 1 << 7;

// What the stability class is worked out from, and that with the wind
// direction: the joint recovery of a dispersion model's inputs.
inline constexpr std::uint8_t stabilityFields = windSpeedValid | ceilingValid | cloudCoverValid;
inline constexpr std::uint8_t jointFields = stabilityFields | windDirectionValid;

// One calendar quarter (or month): its hours and the hours valid for each
// field and for the combinations.
struct PeriodCounts {
  int start = 0;  // first true hour
  int hours = 0;  // hours of the quarter or month
  int windDirection = 0, windSpeed = 0, temperature = 0, ceiling = 0, cloudCover = 0;
  int stability = 0, joint = 0;
  int calms = 0;              // hours of a calm
  int coversFromCeiling = 0;  // hours of a cover the expansion derives from the ceiling
};

// Counts one hour of the quarter, by its flags.
void addHourToCounts(PeriodCounts& counts, std::uint8_t flags);

// The counts of every quarter (or month) from `periodStart` to
// `periodEnd`, true hours at the starts of a quarter (or month); the flags
// of true hour h are hourFlags[h - periodStart].
std::vector<PeriodCounts> countPeriods(const std::uint8_t* hourFlags, int periodStart,
                                       int periodEnd, bool monthly);

// The figures of a quarter, in the order every table gives them; those
// judged are the ones a quarter must have reach the threshold for a model
// run. The ceiling and the cloud cover count for it through stability.
struct Figure {
  const char* name;          // as a table heads it
  std::string_view csvName;  // as a CSV header names it: a field's figure by the field's name
  int PeriodCounts::*valid;
  bool judged;
};
inline constexpr int figureCount = 7;
inline constexpr Figure figuresOf[figureCount] = {
    {"wdir", csvFieldName(ObservationField::windDirection), &PeriodCounts::windDirection, true},
    {"wspd", csvFieldName(ObservationField::windSpeed), &PeriodCounts::windSpeed, true},
    {"temp", csvFieldName(ObservationField::temperature), &PeriodCounts::temperature, true},
    {"ceil", csvFieldName(ObservationField::ceiling), &PeriodCounts::ceiling, false},
    {"cloud", "cloud_cover", &PeriodCounts::cloudCover, false},
    {"stab", "stability", &PeriodCounts::stability, true},
    {"joint", "joint", &PeriodCounts::joint, true}};

// Whether every judged figure of the quarter reaches the threshold.
bool periodMeets(const PeriodCounts& counts, const Threshold& threshold);

// The names of the judged figures below the threshold: "wdir, stab".
std::string failingFigureNames(const PeriodCounts& counts, const Threshold& threshold);

// Whether every quarter does; false for no quarter at all.
bool everyPeriodMeets(const std::vector<PeriodCounts>& periods, const Threshold& threshold);

}  // namespace talven
