// The columns of an archive line: its control section (1-60) and its
// mandatory section (61-105), each field where it stands and whether it is
// written in digits, and the sky-cover groups of the additional section,
// each an identifier and a fixed number of characters. This header is the
// one place where an archive column is written; the line's decoding finds
// every field here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talven::import {

enum class ArchiveField : std::uint8_t {
  variableLength,
  usaf,
  wban,
  date,
  time,
  latitude,
  longitude,
  reportType,
  elevation,
  callLetters,
  windDirection,
  windDirectionQuality,
  windType,
  windSpeed,
  windSpeedQuality,
  ceiling,
  ceilingQuality,
  visibility,
  temperature,
  temperatureQuality,
  dewPoint,
  pressure,
};
inline constexpr int archiveFieldCount = 22;

// How a field's characters are written.
enum class ArchiveForm : std::uint8_t {
  text,          // any characters
  digits,        // every character a decimal digit
  signedDigits,  // '+' or '-', then digits
};

struct ArchivePlace {
  int firstColumn;  // 1-based
  int width;
  ArchiveForm form;

  constexpr std::size_t offset() const { return static_cast<std::size_t>(firstColumn - 1); }
  constexpr std::size_t size() const { return static_cast<std::size_t>(width); }
};

// clang-format off
inline constexpr std::array<ArchivePlace, archiveFieldCount> archiveLayout{{
    {  1, 4, ArchiveForm::digits},        // variable length
    {  5, 6, ArchiveForm::text},          // USAF station number
    { 11, 5, ArchiveForm::digits},        // WBAN station number
    { 16, 8, ArchiveForm::digits},        // date, YYYYMMDD, UTC
    { 24, 4, ArchiveForm::digits},        // time, HHMM, UTC
    { 29, 6, ArchiveForm::signedDigits},  // latitude, thousandths of a degree
    { 35, 7, ArchiveForm::signedDigits},  // longitude
    { 42, 5, ArchiveForm::text},          // report type, padded with blanks
    { 47, 5, ArchiveForm::signedDigits},  // elevation, metres
    { 52, 5, ArchiveForm::text},          // call letters; 99999 none
    { 61, 3, ArchiveForm::digits},        // wind direction, degrees
    { 64, 1, ArchiveForm::text},          // its quality code
    { 65, 1, ArchiveForm::text},          // wind type
    { 66, 4, ArchiveForm::digits},        // wind speed, tenths of a metre a second
    { 70, 1, ArchiveForm::text},          // its quality code
    { 71, 5, ArchiveForm::digits},        // ceiling, metres
    { 76, 1, ArchiveForm::text},          // its quality code
    { 79, 6, ArchiveForm::digits},        // visibility, metres
    { 88, 5, ArchiveForm::signedDigits},  // air temperature, tenths of a degree Celsius
    { 93, 1, ArchiveForm::text},          // its quality code
    { 94, 5, ArchiveForm::signedDigits},  // dew point
    {100, 5, ArchiveForm::digits},        // sea-level pressure, tenths of a hectopascal
}};
// clang-format on

constexpr const ArchivePlace& archivePlace(ArchiveField field) {
  return archiveLayout[static_cast<std::size_t>(field)];
}

// The control and mandatory sections end here; a shorter line is no report.
inline constexpr std::size_t mandatoryEnd = 105;

// The additional section starts with this word, right after the mandatory one.
inline constexpr std::string_view additionalMark = "ADD";

// The parts that end the additional section.
inline constexpr std::array<std::string_view, 3> additionalEnds{"REM", "EQD", "QNN"};

// A sky-cover group: its identifier and the characters after it.
inline constexpr std::size_t groupIdentifierWidth = 3;

// GF1, the sky condition: 23 characters after the identifier.
inline constexpr std::size_t skyConditionWidth = 23;
inline constexpr std::size_t skyTotalAt = 0;         // total cover code, 2
inline constexpr std::size_t skyOpaqueAt = 2;        // opaque cover code, 2
inline constexpr std::size_t skyTotalQualityAt = 4;  // quality of the total cover, 1

// GD1-GD6, the cover of all layers up to a height: 12 characters.
inline constexpr std::size_t layerSummationWidth = 12;
inline constexpr std::size_t layerStateAt = 0;     // summation state, 1
inline constexpr std::size_t layerQualityAt = 3;   // quality of the state, 1
inline constexpr std::size_t layerShownWidth = 4;  // the state, its oktas and quality

// The form of each group's characters: 'd' a digit, 's' a sign, '.' any
// character (a quality code, a characteristic). A group is used only when
// the characters after its identifier have its form.
inline constexpr std::string_view skyConditionForm = "dddd.dd.dd.ddddd.dd.dd.";
inline constexpr std::string_view layerSummationForm = "ddd.sddddd..";
static_assert(skyConditionForm.size() == skyConditionWidth);
static_assert(layerSummationForm.size() == layerSummationWidth);

// The widest text a log row quotes of a field: a layer's identifier and
// the characters that give its state.
inline constexpr std::size_t widestFieldText = groupIdentifierWidth + layerShownWidth;

}  // namespace talven::import
