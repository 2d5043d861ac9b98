// Splitting the log's rows and cells as RFC 4180 has them, and undoing the
// quoting the writer gave each text.
#include "companion/fill_log_reader.h"

#include <array>
#include <vector>

#include "companion/fill_log.h"

namespace talven::companion {
namespace {

// A row of every field escaped is some four times the longest line the log
// keeps; a longer one is not a fill's.
constexpr std::size_t longestRow = 64 * loggedLineCharacters;

constexpr std::size_t plainColumns = 8;

// The header line without its line end.
std::string_view headerOf(std::string_view header) { return header.substr(0, header.size() - 2); }

// The cells of a row without its line end; false when a quote is not
// closed where a cell ends.
bool splitCells(std::string_view row, std::vector<std::string>& cells) {
  cells.clear();
  cells.emplace_back();
  bool quoted = false;
  for (std::size_t at = 0; at < row.size(); ++at) {
    const char byte = row[at];
    if (quoted) {
      if (byte != '"') {
        cells.back() += byte;
      } else if (at + 1 < row.size() && row[at + 1] == '"') {
        cells.back() += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (byte == ',') {
      cells.emplace_back();
    } else if (byte == '"' && cells.back().empty()) {
      quoted = true;
    } else {
      cells.back() += byte;
    }
  }
  return !quoted;
}

int hexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// A cell that holds a file's text unquoted: its \xNN bytes undone, and
// the ' a formula-like cell was given dropped.
std::string fileText(std::string_view cell) {
  if (cell.starts_with('\'')) cell.remove_prefix(1);
  std::string text;
  for (std::size_t at = 0; at < cell.size(); ++at) {
    if (cell[at] == '\\' && at + 3 < cell.size() && cell[at + 1] == 'x' &&
        hexDigit(cell[at + 2]) >= 0 && hexDigit(cell[at + 3]) >= 0) {
      text += static_cast<char>(hexDigit(cell[at + 2]) * 16 + hexDigit(cell[at + 3]));
      at += 3;
    } else {
      text += cell[at];
    }
  }
  return text;
}

bool readNumber(std::string_view text, std::int64_t& number) {
  number = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9' || number > 1'000'000'000'000) return false;
    number = number * 10 + (digit - '0');
  }
  return true;
}

// `was` or `now`: absent, a file's text, or a word of the program's.
void takeText(std::string_view cell, std::string& text, bool& given, bool* fileBytes) {
  given = !cell.empty();
  if (fileBytes != nullptr) *fileBytes = false;
  if (unquotedFieldText(cell, text)) {
    if (fileBytes != nullptr) *fileBytes = true;
    return;
  }
  text = cell;
}

bool takeHeader(LogReading& reading, std::string_view row, std::string& fault) {
  if (row == headerOf(logHeader) || row == headerOf(logHeaderWithSource)) {
    reading.headerRead = true;
    reading.sourceColumn = row == headerOf(logHeaderWithSource);
    return true;
  }
  fault = "is no talven-fill log: its first line is not \"";
  fault += headerOf(logHeader);
  fault += "\" (with or without \",source\" after it)";
  return false;
}

bool takeRow(LogReading& reading, std::string_view row, const TakeLoggedRow& take,
             std::string& fault) {
  if (row.ends_with('\r')) row.remove_suffix(1);
  if (!reading.headerRead) return takeHeader(reading, row, fault);
  std::vector<std::string> cells;
  const std::size_t columns = plainColumns + (reading.sourceColumn ? 1 : 0);
  LoggedRow logged;
  logged.logLine = reading.logLine;
  if (!splitCells(row, cells) || cells.size() != columns || !readNumber(cells[0], logged.line)) {
    fault = "line " + std::to_string(reading.logLine) +
            " is no row of a talven-fill log: " + std::to_string(columns) +
            " fields, the first the input line's number";
    return false;
  }
  logged.station = fileText(cells[1]);
  logged.date = fileText(cells[2]);
  logged.hour = fileText(cells[3]);
  logged.field = cells[4];
  takeText(cells[5], logged.was, logged.hasWas, nullptr);
  takeText(cells[6], logged.now, logged.hasNow, &logged.nowIsFileText);
  logged.rule = cells[7];
  if (reading.sourceColumn) logged.source = fileText(cells[8]);
  if (!take(logged)) reading.stopped = true;
  return true;
}

}  // namespace

bool unquotedFieldText(std::string_view cell, std::string& text) {
  if (cell.size() < 2 || !cell.starts_with('\'') || !cell.ends_with('\'')) return false;
  text = fileText(cell.substr(1, cell.size() - 2));
  return true;
}

bool readLogBytes(LogReading& reading, std::string_view bytes, const TakeLoggedRow& take,
                  std::string& fault) {
  for (const char byte : bytes) {
    if (reading.stopped) return true;
    if (byte == '"') reading.quoted = !reading.quoted;
    if (byte != '\n' || reading.quoted) {
      reading.row += byte;
      if (reading.row.size() > longestRow) {
        fault = "line " + std::to_string(reading.logLine) +
                " is longer than any row of a talven-fill log";
        return false;
      }
      if (byte == '\n') ++reading.linesEnded;
      continue;
    }
    ++reading.linesEnded;
    if (!takeRow(reading, reading.row, take, fault)) return false;
    reading.row.clear();
    reading.logLine = reading.linesEnded + 1;
  }
  return true;
}

bool finishLogReading(LogReading& reading, const TakeLoggedRow& take, std::string& fault) {
  if (!reading.row.empty() && !reading.stopped && !takeRow(reading, reading.row, take, fault)) {
    return false;
  }
  reading.row.clear();
  if (reading.headerRead) return true;
  fault = "is empty: no talven-fill log";
  return false;
}

}  // namespace talven::companion
