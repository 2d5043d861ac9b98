// The log of a fill: CSV with CR LF, one row per change,
//
//   line,station,date,hour,field,was,now,rule
//
// `was` and `now` are texts as they stand in the files, quoted the way
// talven-check quotes a field ('5  ', a byte that does not print as
// \xNN); an empty one is no text at all (a record left out, or inserted).
// A line left out keeps its first loggedLineCharacters characters in
// `was`, marked when it has more: 'first characters'... (cut: a line of N
// bytes), N counting every byte of the line, its line end included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_builder.h"

namespace talven::fill {

inline constexpr std::string_view logHeader = "line,station,date,hour,field,was,now,rule\r\n";
// With donors every row ends in the station a value came from, empty but
// for a value from another station.
inline constexpr std::string_view logHeaderWithSource =
    "line,station,date,hour,field,was,now,rule,source\r\n";

// More than any record or card holds, and far fewer than the input keeps
// of a line, so that a longer line is always seen to be longer.
inline constexpr std::size_t loggedLineCharacters = 1024;

struct LogRow {
  std::int64_t line = 0;     // the input line; 0 for an inserted record or the whole file
  std::string_view station;  // the station number; empty where a line has none
  std::string_view date;     // YYYY-MM-DD in OUTPUT's hours; empty where a line has none
  std::string_view hour;     // 00-23 in OUTPUT's hours; empty where a line has none
  std::string_view field;    // "record" or a field's name
  std::string_view was;      // quoted when not empty
  std::string_view now;
  std::string_view rule;
  bool hasWas = true;             // false: no text at all (an inserted record)
  bool hasNow = true;             // false: no text at all (a record left out)
  bool plainTexts = false;        // `was` and `now` are words of the program's, not file texts
  std::int64_t cutLineBytes = 0;  // above 0: `was` is the first characters of a line this long
  bool sourceColumn = false;      // the log of a run with donors
  std::string_view source;        // the donor's station of a value from one
};

void appendLogRow(const LogRow& row, std::string& out);

// A text quoted as talven-check quotes a field.
std::string quotedText(std::string_view text);

}  // namespace talven::fill
