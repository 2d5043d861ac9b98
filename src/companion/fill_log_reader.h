// A fill's log read back, row by row, as talven-fill wrote it: either
// header (with or without the `source` column), any rule word. The bytes
// come in pieces of any size; a row is held only until it is whole, so a
// log of any length is read in the memory of its longest row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace talven::companion {

// A row as read back: each text as it stood, but `was` and `now` quoted as
// a field is quoted ('5  ') are given as the bytes they stand for.
struct LoggedRow {
  std::int64_t logLine = 0;  // the log's line the row starts on, its header being line 1
  std::int64_t line = 0;     // the input line; 0 where the row names none
  std::string station;       // empty where the row names none
  std::string date;          // YYYY-MM-DD; empty where the row names none
  std::string hour;          // 00-23; empty where the row names none
  std::string field;         // "record" or a field's CSV name
  std::string was, now;      // a file's bytes, or a word of the program's
  bool hasWas = false;       // false: no text at all
  bool hasNow = false;
  bool nowIsFileText = false;  // `now` stood quoted: the bytes of a file
  std::string rule;
  std::string source;  // empty in a log without the column
};

// Takes a row; false stops the reading.
using TakeLoggedRow = std::function<bool(const LoggedRow&)>;

struct LogReading {
  bool headerRead = false;
  bool sourceColumn = false;  // the header names `source`
  std::int64_t logLine = 1;   // the line the row in hand starts on
  std::int64_t linesEnded = 0;
  std::string row;       // the bytes of the row in hand
  bool quoted = false;   // the row in hand is inside CSV quotes
  bool stopped = false;  // a row's taker said stop
};

// Reads the next bytes of a log; false, with `fault` saying why, when they
// are no fill log's: a header of neither form, a row of another number of
// fields, a row longer than any fill writes.
bool readLogBytes(LogReading& reading, std::string_view bytes, const TakeLoggedRow& take,
                  std::string& fault);

// After the last bytes: the last row, if it had no line end; a log with no
// header at all is no log.
bool finishLogReading(LogReading& reading, const TakeLoggedRow& take, std::string& fault);

// The bytes of a text quoted as a field is ('5  ', each \xNN one byte);
// false when the cell is not such a text.
bool unquotedFieldText(std::string_view cell, std::string& text);

}  // namespace talven::companion
