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
    appendCsvText(out, text);
    return;
  }
  std::string escaped;
  appendEscaped(text, escaped);
  appendCsvText(out, escaped);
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

void appendRowText(std::string_view text, bool given, bool plain, std::string& out) {
  if (plain) {
    out += text;
  } else if (given) {
    appendQuotedText(text, out);
  }
}

// The first characters of a line too long to log whole, and its length,
// so that no reader takes them for the whole line.
void appendCutText(std::string_view text, std::int64_t lineBytes, std::string& out) {
  std::string field = quotedText(text);
  appendParts(field, "... (cut: a line of ", lineBytes, " bytes)");
  appendCsvField(out, field);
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
  out += ',';
  if (row.cutLineBytes > 0) {
    appendCutText(row.was, row.cutLineBytes, out);
  } else {
    appendRowText(row.was, row.hasWas, row.plainTexts, out);
  }
  out += ',';
  appendRowText(row.now, row.hasNow, row.plainTexts, out);
  out += ',';
  out += row.rule;
  if (row.sourceColumn) {
    out += ',';
    out += row.source;
  }
  out += "\r\n";
}

}  // namespace talven::fill
