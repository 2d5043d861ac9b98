// Rows of the log, each field of them as CSV wants it.
#include "fill/fill_log.h"

#include "core/text_builder.h"

namespace talven::fill {
namespace {

// The bytes that do not print, the backslash and the quote, as \xNN: a
// quoted text without its quotes.
void appendEscaped(std::string_view text, std::string& out) {
  std::string quoted;
  appendQuoted(quoted, text);
  out.append(quoted, 1, quoted.size() - 2);
}

// Whether a text goes into a row as it stands: no byte of it is escaped,
// and none asks for CSV's quotes. Nearly every text of a log is.
bool plainInRow(std::string_view text) {
  for (const char byte : text) {
    if (!showsAsItStands(static_cast<unsigned char>(byte)) || byte == ',' || byte == '"') {
      return false;
    }
  }
  return true;
}

void appendFileText(std::string_view text, std::string& out) {
  if (plainInRow(text)) {
    out += text;
    return;
  }
  std::string escaped;
  appendEscaped(text, escaped);
  appendCsvField(out, escaped);
}

void appendQuotedText(std::string_view text, std::string& out) {
  if (plainInRow(text)) {
    out += '\'';
    out += text;
    out += '\'';
    return;
  }
  appendCsvField(out, quotedText(text));
}

}  // namespace

std::string quotedText(std::string_view text) {
  std::string quoted;
  appendQuoted(quoted, text);
  return quoted;
}

void appendLogRow(const LogRow& row, std::string& out) {
  if (row.line > 0) appendNumber(out, row.line);
  out += ',';
  appendFileText(row.station, out);
  out += ',';
  appendFileText(row.date, out);
  out += ',';
  appendFileText(row.hour, out);
  out += ',';
  out += row.field;
  for (const auto& [text, given] :
       {std::pair{row.was, row.hasWas}, std::pair{row.now, row.hasNow}}) {
    out += ',';
    if (row.plainTexts) {
      out += text;
    } else if (given) {
      appendQuotedText(text, out);
    }
  }
  out += ',';
  out += row.rule;
  out += "\r\n";
}

}  // namespace talven::fill
