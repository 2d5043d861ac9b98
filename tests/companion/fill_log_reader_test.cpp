// The fill log read back as the writer wrote it: every kind of row, in
// both forms of the header, fed whole and a byte at a time; and the texts
// that are no log refused with the line that shows it.
#include "companion/fill_log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/fill_log.h"

namespace talven::companion {
namespace {

// What one reading gave: ok stays false unless the reading reached its end, and rows then still
// holds the rows taken before the refusal.
struct Read {
  bool ok = false;
  std::string fault;
  std::vector<LoggedRow> rows;
};

// The log's bytes fed in pieces of `piece` bytes.
Read readLog(std::string_view bytes, std::size_t piece) {
  Read read;
  LogReading reading;
  const TakeLoggedRow take = [&read](const LoggedRow& row) {
    read.rows.push_back(row);
    return true;
  };
  // The last piece may be shorter, as substr stops at the end. A piece of 0 would loop forever,
  // and empty bytes skip the loop, so the fault for an empty text comes from finishLogReading
  // alone.
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    if (!readLogBytes(reading, bytes.substr(at, piece), take, read.fault)) return read;
  }
  read.ok = finishLogReading(reading, take, read.fault);
  return read;
}

TEST(FillLogReader, ReadsBackEveryRowTheWriterWritesInBothForms) {
  const std::string longLine(loggedLineCharacters, '\x01');
  const auto row = [](std::int64_t line, std::string_view station, std::string_view date,
                      std::string_view hour, std::string_view field, std::string_view was,
                      std::string_view now, std::string_view rule) {
    LogRow made;
    made.line = line;
    made.station = station;
    made.date = date;
    made.hour = hour;
    made.field = field;
    made.was = was;
    made.now = now;
    made.rule = rule;
    return made;
  };
  // The assignments below pick rows by index, so a row put in anywhere but at the end shifts them.
  // Members the lambda does not set keep the defaults of LogRow.
  std::vector<LogRow> written = {
      row(2, "14735", "1989-06-01", "01", "temperature", "   ", " 47", "mean"),
      row(0, "14735", "1989-06-01", "04", "record", "", "1473589060104100   12 49 8  ", "absent"),
      row(7, "-12", "", "", "record", "a,\"b'\\\t", "", "blank-line"),
      row(0, "14735", "", "", "record", "hours 1-24", "hours 0-23", "hours-1-24"),
      row(9, "", "", "", "record", longLine, "", "repeat"),
      row(4, "14735", "1989-06-01", "03", "wind_speed", "   ", " 14", "from-station"),
  };
  written[1].hasWas = false;
  written[2].hasNow = false;
  written[3].plainTexts = true;
  written[4].hasNow = false;
  // A cut line cannot be compared with the whole one, so a count other than 0 also exempts this
  // row's was from the comparison below.
  written[4].cutLineBytes = 5000;
  // Set for both forms: without the source column the reader must give an empty source for this
  // row too.
  written[5].source = "14740";
  for (const bool sourceColumn : {false, true}) {
    std::string log(sourceColumn ? logHeaderWithSource : logHeader);
    // A copy, so that sourceColumn is set for this form only and written stays as the rows are
    // compared.
    for (LogRow each : written) {
      each.sourceColumn = sourceColumn;
      appendLogRow(each, log);
    }
    // The whole log is one call; 1 splits every CR LF and every quoted cell, and 7 cuts rows at
    // shifting places.
    for (const std::size_t piece : {log.size(), std::size_t{1}, std::size_t{7}}) {
      SCOPED_TRACE(std::to_string(piece) + (sourceColumn ? " with source" : ""));
      const Read read = readLog(log, piece);
      ASSERT_TRUE(read.ok) << read.fault;
      ASSERT_EQ(read.rows.size(), written.size());
      for (std::size_t at = 0; at < read.rows.size(); ++at) {
        const LoggedRow& got = read.rows[at];
        const LogRow& wrote = written[at];
        EXPECT_EQ(got.logLine, static_cast<std::int64_t>(at + 2));
        EXPECT_EQ(got.line, wrote.line);
        EXPECT_EQ(got.station, wrote.station);
        EXPECT_EQ(got.date, wrote.date);
        EXPECT_EQ(got.hour, wrote.hour);
        EXPECT_EQ(got.field, wrote.field);
        EXPECT_EQ(got.hasNow, wrote.hasNow) << at;
        // The row of plain texts, "hours 0-23", has a now that is not the file's own characters.
        EXPECT_EQ(got.nowIsFileText, wrote.hasNow && !wrote.plainTexts) << at;
        if (wrote.hasNow) {
          EXPECT_EQ(got.now, wrote.now) << at;
        }
        if (wrote.cutLineBytes == 0 && wrote.hasWas) {
          EXPECT_EQ(got.was, wrote.was) << at;
        }
        EXPECT_EQ(got.rule, wrote.rule);
        EXPECT_EQ(got.source, sourceColumn ? wrote.source : "");
      }
    }
  }
}

TEST(FillLogReader, ATextThatIsNoLogIsRefusedByTheLineThatShowsIt) {
  const std::string header(logHeader);
  const struct {
    std::string text;
    std::string fault;
  } cases[] = {
      {"", "is empty: no talven-fill log"},
      {"input,line,station,date,hour,field,was,now,rule\r\n",
       "is no talven-fill log: its first line is not \"line,station,date,hour,field,was,now,rule\" "
       "(with or without \",source\" after it)"},
      {header + "2,14735,1989-06-01,01,temperature,'   ',' 47',mean,\r\n",
       "line 2 is no row of a talven-fill log: 8 fields, the first the input line's number"},
      {std::string(logHeaderWithSource) + "x,14735,1989-06-01,01,ceiling,,'100',mean,\r\n",
       "line 2 is no row of a talven-fill log: 9 fields, the first the input line's number"},
      // A line end inside quotes belongs to the cell; a quote never
      // closed leaves the last row no row.
      {header + "1,,,,record,\"'a\r\nb'\",,repeat\r\n3,,,,record,\"'open,,repeat\r\n",
       "line 4 is no row of a talven-fill log: 8 fields, the first the input line's number"},
  };
  for (const auto& c : cases) {
    const Read read = readLog(c.text, 3);
    EXPECT_FALSE(read.ok) << c.text;
    EXPECT_EQ(read.fault, c.fault) << c.text;
  }
}

}  // namespace
}  // namespace talven::companion
