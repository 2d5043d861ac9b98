// The page's lists: every entry written, a long list scrolled on screen
// and whole on paper, a quoted field's blanks each visible.
#include "check/page_lists.h"

#include "check/file_check.h"
#include "check/svg_chart.h"

namespace talven::check {

// A long list's box on screen holds about fifteen entries; on paper the
// list takes what its entries need. A blank's mark is an open box at the
// baseline, one column wide, as a blank takes in the monospace entries.
// A picture never grows past its own size and shrinks to the sheet's
// width, where a browser would otherwise shrink the whole printed page to
// the widest picture; on paper it shrinks to a sheet's height too, with
// room for its heading, as a chart of many years would run across sheets.
// Print keeps the marked figures' shading, which browsers drop with
// backgrounds by default.
const std::string_view pageListStyle =
    "ul.long { max-height: 16em; overflow: auto; border: 1px solid #999999; "
    "padding-top: 0.3em; padding-bottom: 0.3em; }\n"
    ".blank { display: inline-block; box-sizing: border-box; width: calc(1ch - 2px); "
    "height: 0.4em; margin: 0 1px; border: 1px solid #636363; border-top: 0; "
    "white-space: pre; overflow: hidden; }\n"
    "svg { display: block; max-width: 100%; height: auto; }\n"
    "@media print {\n"
    "body { margin: 0; }\n"
    "ul.long { max-height: none; overflow: visible; border: 0; }\n"
    "h2 { break-after: avoid; }\n"
    "tr { break-inside: avoid; }\n"
    "svg { max-height: 90vh; }\n"
    "td.below { -webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
    "}\n";

namespace {

bool isLetterOrDigit(char character) {
  return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z');
}

// Where the first quoted field opens, or npos.
std::size_t openingQuote(std::string_view text) {
  for (std::size_t at = text.find('\''); at != std::string_view::npos;
       at = text.find('\'', at + 1)) {
    if (at == 0 || !isLetterOrDigit(text[at - 1])) return at;
  }
  return std::string_view::npos;
}

void appendMarkedBlanks(std::string_view field, std::string& out) {
  while (!field.empty()) {
    const std::size_t blank = field.find(' ');
    out += markupText(field.substr(0, blank));
    if (blank == std::string_view::npos) return;
    out += "<span class=\"blank\"> </span>";
    field.remove_prefix(blank + 1);
  }
}

}  // namespace

void appendListStart(std::int64_t entries, std::string& out) {
  out += entries > listedEntries ? "<ul class=\"long\">\n" : "<ul>\n";
}

void appendListItem(std::string_view text, std::string& out) {
  out += "<li>";
  appendMarkedText(text, out);
  out += "</li>\n";
}

void appendListEnd(std::string& out) { out += "</ul>\n"; }

void appendMarkedText(std::string_view text, std::string& out) {
  for (;;) {
    const std::size_t open = openingQuote(text);
    const std::size_t close = open == std::string_view::npos ? open : text.find('\'', open + 1);
    if (close == std::string_view::npos) {
      out += markupText(text);
      return;
    }
    out += markupText(text.substr(0, open + 1));
    appendMarkedBlanks(text.substr(open + 1, close - open - 1), out);
    out += markupText(text.substr(close, 1));
    text.remove_prefix(close + 1);
  }
}

}  // namespace talven::check
