// Rows of the log, each field as CSV wants it.
#include "import/import_log.h"

#include "core/text_builder.h"

namespace talven::import {
namespace {

// Appends one log row to the caller's buffer in the column order of logHeader; `was` and `now` are
// quoted as shown text first and then passed through the CSV field rule.
void appendQuotedField(std::string_view text, std::string& out) {
  std::string quoted;
  appendQuoted(quoted, text);
  appendCsvField(out, quoted);
}

}  // namespace

void appendLogRow(const LogRow& row, std::string& out) {
  appendCsvText(out, shownName(row.input));
  out += ',';
  appendNumber(out, row.line);
  for (const std::string_view text : {row.station, row.date, row.hour, row.field}) {
    out += ',';
    out += text;
  }
  out += ',';
  appendQuotedField(row.was, out);
  out += ',';
  // Without a `now` the column stays empty, but both its commas are written, so `rule` keeps its
  // place.
  if (row.hasNow) appendQuotedField(row.now, out);
  out += ',';
  out += row.rule;
  out += "\r\n";
}

}  // namespace talven::import
