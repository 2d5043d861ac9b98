// The entries of the cloud cover list and of the range notes.
#include "check/traced_values.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "check/file_check.h"
#include "check/report_text.h"
#include "core/completeness.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

// Reads exactly `width` characters and needs no terminator; the space alone counts as blank, so a
// tab or a zero byte makes a field non-blank.
bool isBlank(const char* text, int width) {
  return std::all_of(text, text + width, [](char character) { return character == ' '; });
}

// The field a kind of note is about, and the other wind field for the
// notes on the two together.
std::pair<ObservationField, ObservationField> notedFields(NoteKind kind) {
  using enum ObservationField;
  // A pair of two equal fields stands for a note on one field: notedValue compares the two to
  // decide whether there is a second to copy.
  switch (kind) {
    case NoteKind::coldTemperature:
    case NoteKind::hotTemperature: return {temperature, temperature};
    case NoteKind::strongWind:
    case NoteKind::fastCardWind: return {windSpeed, windSpeed};
    case NoteKind::highDirection: return {windDirection, windDirection};
    case NoteKind::directionWithoutSpeed: return {windDirection, windSpeed};
    case NoteKind::speedWithoutDirection: return {windSpeed, windDirection};
    case NoteKind::lateYear: break;
  }
  return {year, year};
}

// The width comes from the layout the texts were taken from, card or 28-column, and is returned
// because the array does not show how many of its three characters were filled. It must not exceed
// three: the copy is not bounded here.
std::int8_t copyField(ObservationField field, const NotedTexts& texts, std::array<char, 3>& to) {
  const int width = texts.card ? cardPlace(field).width : observationPlace(field).width;
  std::memcpy(to.data(), texts.texts[field], static_cast<std::size_t>(width));
  return static_cast<std::int8_t>(width);
}

}  // namespace

// Measures with the 28-column layout's widths, so texts from cardTexts do not belong here.
bool bothCoversBlank(const RecordTexts& texts) {
  return isBlank(texts[ObservationField::totalCover],
                 observationPlace(ObservationField::totalCover).width) &&
         isBlank(texts[ObservationField::opaqueCover],
                 observationPlace(ObservationField::opaqueCover).width);
}

std::string coverlessHeading(const FileCheck& check) {
  return countHeading("records missing both cloud covers", check.coverless.count);
}

std::string coverlessText(const FileCheck& check, const CoverlessRecord& record) {
  std::string text;
  appendParts(text, "line ", record.line, ", ", indexLabel(check, record.hourIndex));
  return text;
}

// The texts returned point into `padded`, not into `characters`, so `padded` must outlive them and
// stay unchanged while they are read.
NotedTexts cardTexts(std::string_view characters, PaddedCard& padded) {
  // Blanks go in first, so a field past the end of a short line reads as blank; a line longer than
  // the array is cut at its size.
  padded.fill(' ');
  std::memcpy(padded.data(), characters.data(), std::min(characters.size(), padded.size()));
  NotedTexts texts{{}, true};
  for (const ObservationField field : valueFields) {
    texts.texts.first[valueIndex(field)] = padded.data() + cardPlace(field).offset();
  }
  return texts;
}

NotedValue notedValue(NoteKind kind, std::int64_t line, const NotedTexts& texts) {
  NotedValue noted;
  noted.line = line;
  // A late year's note keeps its line number alone, with both widths left at 0.
  if (kind == NoteKind::lateYear) return noted;
  const auto [field, other] = notedFields(kind);
  noted.valueWidth = copyField(field, texts, noted.value);
  // For a note on one field otherWidth stays 0, which notedValueText takes as having no "with"
  // part.
  if (other != field) noted.otherWidth = copyField(other, texts, noted.other);
  return noted;
}

std::string notedValueText(const NotedValue& noted) {
  std::string text;
  appendParts(text, "line ", noted.line, ": ");
  text += quoted(noted.value.data(), noted.valueWidth);
  if (noted.otherWidth > 0) {
    text += " with ";
    text += quoted(noted.other.data(), noted.otherWidth);
  }
  return text;
}

std::string judgedColumnsNote() {
  std::string judged;
  std::string shown;
  for (const Figure& figure : figuresOf) {
    std::string& names = figure.judged ? judged : shown;
    if (!names.empty()) names += ", ";
    names += figure.name;
  }
  // Turns the last separator into a word: "a, b, c" becomes "a, b and c", and a single name,
  // having no comma, stays as it is.
  const auto lastComma = [](std::string& names) {
    const std::size_t at = names.rfind(", ");
    if (at != std::string::npos) names.replace(at, 2, " and ");
  };
  lastComma(judged);
  lastComma(shown);
  std::string note;
  appendParts(note, "the threshold judges ", judged, "; ", shown,
              " are shown, not judged on their own: they count through stab and joint");
  return note;
}

}  // namespace talven::check
