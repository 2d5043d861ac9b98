// The fixed-column layouts: the 28-column observation of the input file
// and the 79-column card the expansion writes, and the line of the
// integrated surface archive (below). These tables are the one place where
// a column number is written; every cut, layout, code and report finds its
// columns here.
//
// Both tables list the same eleven fields in the same order, the card's
// fields holding the observation's own columns (the station, the date, the
// ceiling, the wind direction) or their card codes. On the observation the
// fields follow one another from column 1 on and are cut in this order, one
// after the other: a comma that ends an integer field early moves every
// later field to the left, so their first columns here are those of a line
// whose fields are all whole. Every card column no field takes is blank.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talven {

enum class ObservationField : std::uint8_t {
  station,
  year,
  month,
  day,
  hour,
  ceiling,
  windDirection,
  windSpeed,
  temperature,
  totalCover,
  opaqueCover,
};
inline constexpr int observationFieldCount = 11;

// Where a field stands on its line.
struct FieldPlace {
  std::string_view name;  // the field's name, as the reports say it
  int firstColumn;        // 1-based
  int width;              // columns

  constexpr int offset() const { return firstColumn - 1; }       // 0-based first column
  constexpr int end() const { return firstColumn - 1 + width; }  // 1-based last column
  constexpr std::size_t size() const { return static_cast<std::size_t>(width); }
};

using FieldLayout = std::array<FieldPlace, observationFieldCount>;

// clang-format off
inline constexpr FieldLayout observationLayout{{
    {"station",         1, 5},
    {"year",            6, 2},
    {"month",           8, 2},
    {"day",            10, 2},
    {"hour",           12, 2},
    {"ceiling",        14, 3},
    {"wind direction", 17, 2},
    {"wind speed",     19, 3},
    {"temperature",    22, 3},
    {"total cover",    25, 2},
    {"opaque cover",   27, 2},
}};
// clang-format on

// The card's lead is the observation's own columns, the station, the date
// and the ceiling; the wind speed's code is two columns, the
// temperature's a lead column ("-" for a negative value) and two tail
// columns, each cover's code one.
inline constexpr FieldLayout cardLayout = [] {
  FieldLayout layout = observationLayout;
  const auto placeAt = [&layout](ObservationField field, int firstColumn, int width) {
    FieldPlace& place = layout[static_cast<std::size_t>(field)];
    place.firstColumn = firstColumn;
    place.width = width;
  };
  placeAt(ObservationField::windDirection, 39, 2);
  placeAt(ObservationField::windSpeed, 41, 2);
  placeAt(ObservationField::temperature, 47, 3);
  placeAt(ObservationField::totalCover, 56, 1);
  placeAt(ObservationField::opaqueCover, 79, 1);
  return layout;
}();

constexpr const FieldPlace& observationPlace(ObservationField field) {
  return observationLayout[static_cast<std::size_t>(field)];
}
constexpr const FieldPlace& cardPlace(ObservationField field) {
  return cardLayout[static_cast<std::size_t>(field)];
}

// Each field's name where a CSV file names it, as a row's field or in a
// column's name: its name with each blank written "_" ("wind_direction").
inline constexpr std::array<std::string_view, observationFieldCount> csvFieldNames{
    "station",        "year",       "month",       "day",         "hour",        "ceiling",
    "wind_direction", "wind_speed", "temperature", "total_cover", "opaque_cover"};
static_assert(
    [] {
      for (std::size_t field = 0; field < csvFieldNames.size(); ++field) {
        const std::string_view name = observationLayout[field].name;
        const std::string_view csv = csvFieldNames[field];
        if (name.size() != csv.size()) return false;
        for (std::size_t at = 0; at < name.size(); ++at) {
          if ((name[at] == ' ' ? '_' : name[at]) != csv[at]) return false;
        }
      }
      return true;
    }(),
    "a CSV name is the field's name with '_' for its blanks");
constexpr std::string_view csvFieldName(ObservationField field) {
  return csvFieldNames[static_cast<std::size_t>(field)];
}

inline constexpr int surfaceRecordWidth = observationPlace(ObservationField::opaqueCover).end();
inline constexpr int cardImageWidth = cardPlace(ObservationField::opaqueCover).end();

// The date fields (station, year, month, day, hour: the integer fields)
// come first and take the date columns; the card's lead is the date
// columns and the ceiling, which the card holds as the observation's
// columns hold them once laid out.
inline constexpr int dateFieldCount = static_cast<int>(ObservationField::hour) + 1;
inline constexpr int dateColumns = observationPlace(ObservationField::hour).end();

// The value fields follow them, the ceiling first: the `index`th of them,
// and a value field's index among them, by which every table of the six
// is ordered.
inline constexpr int valueFieldCount = observationFieldCount - dateFieldCount;
constexpr ObservationField valueField(std::size_t index) {
  return static_cast<ObservationField>(static_cast<std::size_t>(dateFieldCount) + index);
}
constexpr std::size_t valueIndex(ObservationField field) {
  return static_cast<std::size_t>(field) - static_cast<std::size_t>(dateFieldCount);
}
// A value field's bit in a set of them, by its index among the six.
constexpr std::uint8_t valueFieldBit(ObservationField field) {
  return static_cast<std::uint8_t>(1u << valueIndex(field));
}
inline constexpr std::array<ObservationField, valueFieldCount> valueFields = [] {
  std::array<ObservationField, valueFieldCount> fields{};
  for (std::size_t index = 0; index < fields.size(); ++index) fields[index] = valueField(index);
  return fields;
}();
inline constexpr int cardLeadWidth = cardPlace(ObservationField::ceiling).end();

// The columns of a line of the integrated surface archive: its control
// section (1-60), whose first columns say what the line is (the length of
// its variable part, the station's USAF and WBAN numbers, and the date,
// YYYYMMDD), and its mandatory section (61-105), each value followed by
// its quality code. An additional section of groups may follow.
enum class ArchiveField : std::uint8_t {
  length,
  usafStation,
  wbanStation,
  date,
  time,
  sourceFlag,
  latitude,
  longitude,
  reportType,
  elevation,
  callLetters,
  qualityProcess,
  windDirection,
  windDirectionQuality,
  windType,
  windSpeed,
  windSpeedQuality,
  ceiling,
  ceilingQuality,
  ceilingDetermination,
  cavok,
  visibility,
  visibilityQuality,
  visibilityVariability,
  visibilityVariabilityQuality,
  temperature,
  temperatureQuality,
  dewPoint,
  dewPointQuality,
  pressure,
  pressureQuality,
};
inline constexpr int archiveFieldCount = 31;

// clang-format off
inline constexpr std::array<FieldPlace, archiveFieldCount> archiveLayout{{
    {"length",                    1, 4},
    {"USAF station",              5, 6},
    {"WBAN station",             11, 5},
    {"date",                     16, 8},
    {"time",                     24, 4},
    {"source flag",              28, 1},
    {"latitude",                 29, 6},
    {"longitude",                35, 7},
    {"report type",              42, 5},
    {"elevation",                47, 5},
    {"call letters",             52, 5},
    {"quality process",          57, 4},
    {"wind direction",           61, 3},
    {"wind direction quality",   64, 1},
    {"wind type",                65, 1},
    {"wind speed",               66, 4},
    {"wind speed quality",       70, 1},
    {"ceiling",                  71, 5},
    {"ceiling quality",          76, 1},
    {"ceiling determination",    77, 1},
    {"CAVOK",                    78, 1},
    {"visibility",               79, 6},
    {"visibility quality",       85, 1},
    {"visibility variability",   86, 1},
    {"variability quality",      87, 1},
    {"air temperature",          88, 5},
    {"temperature quality",      93, 1},
    {"dew point",                94, 5},
    {"dew point quality",        99, 1},
    {"sea-level pressure",      100, 5},
    {"pressure quality",        105, 1},
}};
// clang-format on

constexpr const FieldPlace& archivePlace(ArchiveField field) {
  return archiveLayout[static_cast<std::size_t>(field)];
}

// The control and mandatory sections end here; a shorter line is no report.
inline constexpr int archiveMandatoryEnd = archivePlace(ArchiveField::pressureQuality).end();

namespace layout_checks {

template <std::size_t count>
constexpr bool followOneAnother(const std::array<FieldPlace, count>& layout) {
  int next = 1;
  for (const FieldPlace& place : layout) {
    if (place.firstColumn != next) return false;
    next = place.end() + 1;
  }
  return true;
}

constexpr bool inOrderApart(const FieldLayout& layout) {
  int last = 0;
  for (const FieldPlace& place : layout) {
    if (place.firstColumn <= last || place.width < 1) return false;
    last = place.end();
  }
  return true;
}

static_assert(followOneAnother(observationLayout));
static_assert(inOrderApart(cardLayout));
static_assert(followOneAnother(archiveLayout));

}  // namespace layout_checks

}  // namespace talven
