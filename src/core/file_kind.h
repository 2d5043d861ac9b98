// What a file is, judged from its first bytes: the 28-column observations
// talven reads, the card images it writes, lines of the integrated surface
// archive, UTF-16 text, a gzip file, nothing at all, or anything else;
// and whether a UTF-8 byte-order mark leads it. Every program that takes a
// file asks this one rule, so that each names a file alike and reads, or
// refuses, the same files.
//
// The core links no decompressor: a gzip file is judged again on what it
// holds by the caller that can decompress it, from the first bytes of its
// content (judgeGzipContent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/line_rules.h"

namespace talven {

enum class FileKind : std::uint8_t {
  observations,    // 28-column observations, talven's input
  cards,           // card images, talven's output or an archive's
  surfaceArchive,  // lines of the integrated surface archive
  utf16,           // UTF-16 text, either byte order
  gzip,            // gzip-compressed
  empty,           // no data at all
  other,           // bytes no text holds
};

// The mark some editors put before UTF-8 text, which talven reads as data.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// The bytes judged: a file's first ones, or all of it when it is shorter.
inline constexpr std::size_t fileKindSampleBytes = 32768;

// The lines that vote on the kind: the first of the sample that say
// something of it (a line no longer than an observation and blank past its
// ceiling reads alike as either).
inline constexpr int fileKindVoteLines = 100;

struct FileJudgement {
  FileKind kind = FileKind::empty;
  bool byteOrderMark = false;  // a UTF-8 byte-order mark leads the text
  bool gzipped = false;        // the kind is of the text a gzip file holds
};

// The kind of a file from its first fileKindSampleBytes bytes (all of them
// when the file is shorter, which the sample's size then shows).
FileJudgement judgeFileKind(std::string_view firstBytes);

// A gzip file judged again, on the first fileKindSampleBytes bytes of what
// it holds once decompressed.
FileJudgement judgeGzipContent(std::string_view decompressedFirstBytes);

// The text form talven meets in a file of this judgement: its first bytes
// are data to talven, which a byte-order mark or UTF-16 makes unreadable.
TextForm textFormOf(const FileJudgement& judgement);

// Among observations, a line that looks like a card: a non-blank where the
// card puts the wind or the temperature, past the observation's columns.
bool looksLikeCard(std::string_view characters);

// Within a file of cards, the line that is an observation: at most 28
// columns and a non-blank among its value columns past the wind direction's
// first (17-28). Any longer line is a card, and so is a short one blank
// there, a card whose trailing blanks were cut: every card talven writes
// reads as a card, an hour with every field blank too.
bool isObservationAmongCards(std::string_view characters);

// How the programs that read observations name a kind they do not read
// ("is gzip-compressed"), and what makes it one they do, for the file
// shown as `shownName` ("decompress it first (gzip -d NAME)"; "-" is
// standard input); empty for the kinds they read.
std::string_view fileKindDescription(FileKind kind);
std::string fileKindRemedy(FileKind kind, std::string_view shownName);

}  // namespace talven
