// What lets a reviewer trace an hour back to its line: the records with
// no cloud cover at all, which fail the stability and joint figures and
// which the edit option names only by their opaque cover, and the values
// a range note is about, shown beside its line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/field_judgement.h"

namespace talven::check {

struct FileCheck;

// A record of the file's station whose total and opaque covers are both
// blank.
struct CoverlessRecord {
  std::int64_t line = 0;
  int hourIndex = 0;
};

// Of a 28-column record's fields, whether both covers are blank.
bool bothCoversBlank(const RecordTexts& texts);

// "records missing both cloud covers: 236", and an entry "line 12,
// 1989-01-01 05".
std::string coverlessHeading(const FileCheck& check);
std::string coverlessText(const FileCheck& check, const CoverlessRecord& record);

// Where a record's value fields stand: in a 28-column line, or in a card
// whose short line was filled out with blanks.
struct NotedTexts {
  RecordTexts texts;
  bool card = false;
};

// A card's columns, blank past the line's end.
using PaddedCard = std::array<char, cardImageWidth + 1>;
NotedTexts cardTexts(std::string_view characters, PaddedCard& padded);

// A range note's line and the columns of the field it is about; of a
// note on a direction and speed together, both fields, the one the note
// names first first.
struct NotedValue {
  std::int64_t line = 0;
  std::array<char, 3> value{};
  std::array<char, 3> other{};
  std::int8_t valueWidth = 0;
  std::int8_t otherWidth = 0;  // 0: a note on one field
};

NotedValue notedValue(NoteKind kind, std::int64_t line, const NotedTexts& texts);

// "line 12: '-25'", or "line 12: '27' with '  0'".
std::string notedValueText(const NotedValue& noted);

// The note under the quarter table: the columns the threshold judges,
// and that the ceiling and cloud columns are shown, not judged on their
// own.
std::string judgedColumnsNote();

}  // namespace talven::check
