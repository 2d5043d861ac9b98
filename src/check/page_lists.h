// The page's lists, in the one form every list of the page takes, and the
// CSS that keeps the page whole on paper.
//
// A browser may print a folded list as its one summary line, so no list
// folds: every entry is written, a list past listedEntries entries is a box
// that scrolls on screen and has no height in print. A report quotes a
// field as it stands ('5  '), and HTML shows a run of blanks as one, which
// would hide the very fault an entry is about: each blank of a quoted
// field is kept in a span of its own, drawn as an open box and copied out
// as the blank it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talven::check {

// The CSS of the lists, of the marked blanks, of the pictures scaled to
// the sheet, and of the page printed.
extern const std::string_view pageListStyle;

// Opens a list that will hold `entries` entries.
void appendListStart(std::int64_t entries, std::string& out);

// One entry: its text as markup, every blank of a quoted field marked.
void appendListItem(std::string_view text, std::string& out);

void appendListEnd(std::string& out);

// `text` as markup, each blank between the quotes of a quoted field (a
// quote that follows no letter or digit, to the next quote) as a marked
// span; an apostrophe inside a word opens nothing.
void appendMarkedText(std::string_view text, std::string& out);

}  // namespace talven::check
