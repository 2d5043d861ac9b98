// The log of an import: CSV with CR LF, one row a value that is not written
// as the archive gives it and one a line that is no report,
//
//   input,line,station,date,hour,field,was,now,rule
//
// the columns of talven-fill's log with the input's name first. `was` is
// the archive's text of the field and `now` the record's, each quoted the
// way talven-check quotes a field; an unreadable line's `was` is its first
// 60 columns, and it has no station, date, hour or `now`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talven::import {

inline constexpr std::string_view logHeader = "input,line,station,date,hour,field,was,now,rule\r\n";

struct LogRow {
  std::string_view input;    // the input's name as given
  std::int64_t line = 0;     // from 1
  std::string_view station;  // as written to OUTPUT; empty for an unreadable line
  std::string_view date;     // YYYY-MM-DD, local
  std::string_view hour;     // 00-23, local
  std::string_view field;    // "record" or a field's CSV name
  std::string_view was;
  std::string_view now;
  bool hasNow = true;  // false: no text at all
  std::string_view rule;
};

void appendLogRow(const LogRow& row, std::string& out);

// The columns an unreadable line's row shows of it.
inline constexpr std::size_t shownColumns = 60;

}  // namespace talven::import
