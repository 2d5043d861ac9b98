// Plain, slow restatements of the program's data rules, for the fuzz
// targets to hold the program's own results against: the integer field
// (gather, then convert), the surface record's eleven fields, the card-image
// line, the completeness report line and the cutting of a file into lines.
//
// Nothing here calls the program; each rule is written the direct way, as a
// user reads it, so that a shared mistake is unlikely.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talven::fuzzing {

// Error numbers as the reports show them.
inline constexpr int numberTooLarge = 6100;
inline constexpr int badCharacter = 6101;
inline constexpr int secondNumberSign = 6302;
inline constexpr int baseOutOfRange = 6303;

struct ReferenceInteger {
  int error = 0;           // 0 when the field reads
  std::int32_t value = 0;  // the value read
  std::size_t column = 0;  // 0-based column after the field
};

// Step 1: up to `width` columns from `column`; the line end stops the field
// unconsumed, a comma stops it consumed, blanks and tabs and leading zeros
// are dropped, everything else is gathered.
inline std::string gatherIntegerField(std::string_view line, std::size_t& column, int width) {
  std::string gathered;
  for (int taken = 0; taken < width && column < line.size(); ++taken) {
    const char c = line[column++];
    if (c == ',') break;
    if (c == ' ' || c == '\t') continue;
    if (c == '0' && gathered.empty()) continue;
    gathered += c;
  }
  return gathered;
}

inline int digitOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

// Step 2, left to right, the first character that cannot stand where it
// does deciding the error: [sign] decimal digits [# digits of that base].
inline ReferenceInteger convertGathered(const std::string& gathered) {
  ReferenceInteger result;
  std::size_t index = 0;
  const bool negative = !gathered.empty() && gathered[0] == '-';
  if (!gathered.empty() && (gathered[0] == '-' || gathered[0] == '+')) index = 1;
  std::int64_t base = 10;
  std::int64_t magnitude = 0;
  bool based = false;
  for (; index < gathered.size(); ++index) {
    const char c = gathered[index];
    if (c == '#') {
      if (based) return {secondNumberSign, 0, 0};
      based = true;
      base = magnitude == 0 ? 16 : magnitude;
      magnitude = 0;
      if (base < 2 || base > 36) return {baseOutOfRange, 0, 0};
      continue;
    }
    if (digitOf(c) >= base) return {badCharacter, 0, 0};
    magnitude = magnitude * base + digitOf(c);
    if (magnitude > 2147483647) return {numberTooLarge, 0, 0};
  }
  result.value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return result;
}

inline ReferenceInteger referenceIntegerField(std::string_view line, std::size_t column,
                                              int width) {
  const std::string gathered = gatherIntegerField(line, column, width);
  ReferenceInteger result = convertGathered(gathered);
  result.column = column;
  return result;
}

// Aw with w equal to the text's length: the characters up to the line end,
// blanks after it.
inline std::string referenceTextField(std::string_view line, std::size_t& column,
                                      std::size_t width) {
  std::string text(width, ' ');
  for (std::size_t index = 0; index < width && column < line.size(); ++index)
    text[index] = line[column++];
  return text;
}

inline bool allBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

struct ReferenceRecord {
  int error = 0;                  // 0 when the line reads; else the first failing field's error
  std::int32_t integers[5] = {};  // station, year, month, day, hour
  std::string ceiling, windDirection, windSpeed, temperature, totalCover, opaqueCover;
};

// I5, 4I2, A3, A2, 2A3, 2A2.
inline ReferenceRecord referenceRecord(std::string_view line) {
  ReferenceRecord record;
  std::size_t column = 0;
  const int widths[5] = {5, 2, 2, 2, 2};
  for (int field = 0; field < 5; ++field) {
    const ReferenceInteger integer = referenceIntegerField(line, column, widths[field]);
    if (integer.error != 0) {
      record.error = integer.error;
      return record;
    }
    record.integers[field] = integer.value;
    column = integer.column;
  }
  record.ceiling = referenceTextField(line, column, 3);
  record.windDirection = referenceTextField(line, column, 2);
  record.windSpeed = referenceTextField(line, column, 3);
  record.temperature = referenceTextField(line, column, 3);
  record.totalCover = referenceTextField(line, column, 2);
  record.opaqueCover = referenceTextField(line, column, 2);
  return record;
}

// Iw.w: exactly w digits for 0 to 10^w - 1, else w asterisks.
inline std::string zeroPadded(std::int32_t value, int width) {
  std::int64_t limit = 1;
  for (int digit = 0; digit < width; ++digit) limit *= 10;
  if (value < 0 || value >= limit) return std::string(static_cast<std::size_t>(width), '*');
  std::string digits = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

struct ReferenceCard {
  int error = 0;     // 0, or the error of the wind speed or temperature read again
  std::string line;  // the 79 columns
};

inline char coverCode(std::string_view cover) {
  if (allBlank(cover)) return ' ';
  if (cover == "10") return '-';
  return cover[1];
}

inline char opaqueCode(const ReferenceRecord& record) {
  if (!allBlank(record.opaqueCover)) return coverCode(record.opaqueCover);
  if (!allBlank(record.totalCover)) return coverCode(record.totalCover);
  const std::string& ceiling = record.ceiling;
  if (allBlank(ceiling)) return ' ';
  if (ceiling == "---") return '0';
  const std::string threshold = "070";
  for (std::size_t index = 0; index < 3; ++index) {
    const auto mine = static_cast<unsigned char>(ceiling[index]);
    const auto theirs = static_cast<unsigned char>(threshold[index]);
    if (mine != theirs) return mine < theirs ? '7' : '0';
  }
  return '0';
}

inline std::string windSpeedCode(std::string_view speed, std::int32_t value) {
  if (allBlank(speed)) return "  ";
  if (value <= 99) return std::string(speed.substr(1));
  if (value <= 199) return std::string(1, "}JKLMNOPQR"[(value - 100) / 10]) + speed[2];
  return std::string(" ") + speed[2];
}

// The sign in column 47; a minus sign standing second is written "0" in
// the tail, so ' -5' gives '-05'.
inline std::string temperatureColumns(std::string_view temperature, std::int32_t value) {
  if (allBlank(temperature)) return "   ";
  std::string columns(temperature);
  if (value < 0) {
    columns[0] = '-';
    if (columns[1] == '-') columns[1] = '0';
  }
  return columns;
}

inline ReferenceCard referenceCard(const ReferenceRecord& record) {
  ReferenceCard card;
  ReferenceInteger speed, temperature;
  if (!allBlank(record.windSpeed)) speed = referenceIntegerField(record.windSpeed, 0, 3);
  if (speed.error == 0 && !allBlank(record.temperature)) {
    temperature = referenceIntegerField(record.temperature, 0, 3);
  }
  card.error = speed.error != 0 ? speed.error : temperature.error;
  if (card.error != 0) return card;
  std::string& line = card.line;
  line = zeroPadded(record.integers[0], 5);
  for (int field = 1; field < 5; ++field) line += zeroPadded(record.integers[field], 2);
  line += record.ceiling + std::string(22, ' ') + record.windDirection;
  line += windSpeedCode(record.windSpeed, speed.value) + std::string(4, ' ');
  line += temperatureColumns(record.temperature, temperature.value) + std::string(6, ' ');
  line += coverCode(record.totalCover) + std::string(22, ' ') + opaqueCode(record);
  return card;
}

// 3X, I5.5, 1X, 4(I2.2, 1X), A28.
inline std::string referenceReportLine(const ReferenceRecord& record, std::string_view message) {
  std::string line = "   " + zeroPadded(record.integers[0], 5) + " ";
  for (int field = 1; field < 5; ++field) line += zeroPadded(record.integers[field], 2) + " ";
  return line + std::string(message);
}

// The missing-value messages of one record, in the report's order; sets
// `noteDue` for a starred opaque-cover line.
inline std::vector<std::string> referenceReport(const ReferenceRecord& record, bool& noteDue) {
  std::vector<std::string> lines;
  if (allBlank(record.ceiling))
    lines.push_back(referenceReportLine(record, "  CEILING HEIGHT MISSING    "));
  if (allBlank(record.windDirection))
    lines.push_back(referenceReportLine(record, "  WIND DIRECTION MISSING    "));
  if (allBlank(record.windSpeed))
    lines.push_back(referenceReportLine(record, "  WIND SPEED MISSING        "));
  if (allBlank(record.temperature))
    lines.push_back(referenceReportLine(record, "  TEMPERATURE MISSING       "));
  if (allBlank(record.opaqueCover)) {
    const bool derivable = !allBlank(record.ceiling) || !allBlank(record.totalCover);
    lines.push_back(referenceReportLine(
        record, derivable ? " *OPAQUE CLOUD COVER MISSING" : "  OPAQUE CLOUD COVER MISSING"));
    noteDue = noteDue || derivable;
  }
  return lines;
}

// The characters of every line of a file: a trailing run of Ctrl-Z and NUL
// bytes is not data, LF ends a line, a last line without LF counts, and a
// line's characters end at its first CR.
inline std::vector<std::string_view> referenceLines(std::string_view file) {
  while (!file.empty() && (file.back() == '\x1a' || file.back() == '\0')) file.remove_suffix(1);
  std::vector<std::string_view> lines;
  while (!file.empty()) {
    const std::size_t lineFeed = file.find('\n');
    std::string_view line = file.substr(0, lineFeed);
    lines.push_back(line.substr(0, line.find('\r')));
    file.remove_prefix(lineFeed == std::string_view::npos ? file.size() : lineFeed + 1);
  }
  return lines;
}

}  // namespace talven::fuzzing
