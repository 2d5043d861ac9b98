// The kind of a file, from the lines of its first bytes.
#include "core/file_kind.h"

#include <chrono>
#include <optional>

#include "core/record_layouts.h"

namespace talven {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the columns from `firstColumn` to `lastColumn` (1-based) hold a
// non-blank; columns past the line's end are blank.
bool nonBlankIn(std::string_view characters, int firstColumn, int lastColumn) {
  const auto first = static_cast<std::size_t>(firstColumn - 1);
  if (first >= characters.size()) return false;
  const std::string_view columns =
      characters.substr(first, static_cast<std::size_t>(lastColumn - firstColumn + 1));
  return columns.find_first_not_of(' ') != std::string_view::npos;
}

// The columns after the date and the ceiling: the wind direction's first
// to the observation's last.
constexpr int firstValueColumn = observationPlace(ObservationField::windDirection).firstColumn;

std::string_view columnsOf(std::string_view characters, ArchiveField field) {
  const FieldPlace& place = archivePlace(field);
  if (characters.size() < static_cast<std::size_t>(place.end())) return {};
  return characters.substr(static_cast<std::size_t>(place.offset()), place.size());
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

int numberOf(std::string_view digits) {
  int number = 0;
  for (const char c : digits) number = number * 10 + (c - '0');
  return number;
}

// YYYYMMDD, a day the calendar has.
bool isRealDate(std::string_view text) {
  if (!allDigits(text)) return false;
  const std::chrono::year_month_day date{
      std::chrono::year{numberOf(text.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(numberOf(text.substr(4, 2)))},
      std::chrono::day{static_cast<unsigned>(numberOf(text.substr(6, 2)))}};
  return date.ok();
}

// A line of the archive: the length of its variable part, a USAF number
// (digits, or a letter and digits), a WBAN number and a real date.
bool isArchiveLine(std::string_view characters) {
  const std::string_view usaf = columnsOf(characters, ArchiveField::usafStation);
  const auto usafCharacter = [](char c) { return isDigit(c) || (c >= 'A' && c <= 'Z'); };
  if (usaf.empty()) return false;
  for (const char c : usaf) {
    if (!usafCharacter(c)) return false;
  }
  return allDigits(columnsOf(characters, ArchiveField::length)) &&
         allDigits(columnsOf(characters, ArchiveField::wbanStation)) &&
         isRealDate(columnsOf(characters, ArchiveField::date));
}

// A card by its content, or by its length with nothing among the
// observation's value columns: talven's card of an hour whose every field
// is blank holds the station and the date alone.
bool votesForCards(std::string_view characters) {
  return looksLikeCard(characters) ||
         (characters.size() > static_cast<std::size_t>(surfaceRecordWidth) &&
          !nonBlankIn(characters, firstValueColumn, surfaceRecordWidth));
}

bool holdsControlByte(std::string_view characters) {
  for (const char c : characters) {
    if (static_cast<unsigned char>(c) < 32 && c != '\t') return true;
  }
  return false;
}

struct Vote {
  int lines = 0;  // that vote
  int archive = 0;
  int cards = 0;
  int control = 0;

  // A line no longer than an observation and blank past its ceiling reads
  // alike either way: it says nothing.
  void take(std::string_view characters) {
    if (characters.size() <= static_cast<std::size_t>(surfaceRecordWidth) &&
        !nonBlankIn(characters, firstValueColumn, surfaceRecordWidth) &&
        !holdsControlByte(characters)) {
      return;
    }
    ++lines;
    if (isArchiveLine(characters)) {
      ++archive;
    } else if (votesForCards(characters)) {
      ++cards;
    }
    control += holdsControlByte(characters);
  }

  FileKind chosen() const {
    if (2 * archive > lines) return FileKind::surfaceArchive;
    if (2 * cards > lines) return FileKind::cards;
    if (2 * control > lines) return FileKind::other;
    return FileKind::observations;
  }
};

// The sample's text, as far as it is known: a whole file less its end
// filler, or a longer one's first bytes up to the last whole line.
std::string_view judgedText(std::string_view firstBytes) {
  if (firstBytes.size() < fileKindSampleBytes) {
    return firstBytes.substr(0, lengthBeforeEndFiller(firstBytes));
  }
  const std::size_t lastLineFeed = firstBytes.rfind('\n');
  return lastLineFeed == std::string_view::npos ? firstBytes
                                                : firstBytes.substr(0, lastLineFeed + 1);
}

}  // namespace

FileJudgement judgeFileKind(std::string_view firstBytes) {
  FileJudgement judgement;
  std::string_view text = judgedText(firstBytes);
  if (text.empty()) return judgement;
  if (text.starts_with("\x1F\x8B")) {
    judgement.kind = FileKind::gzip;
    return judgement;
  }
  std::string_view rest = text;
  if (textFormOf(takeLine(rest).value_or(std::string_view{})) == TextForm::utf16) {
    judgement.kind = FileKind::utf16;
    return judgement;
  }
  if (text.starts_with(utf8ByteOrderMark)) {
    judgement.byteOrderMark = true;
    text.remove_prefix(utf8ByteOrderMark.size());
  }
  Vote vote;
  rest = text;
  while (vote.lines < fileKindVoteLines) {
    const std::optional<std::string_view> line = takeLine(rest);
    if (!line) break;
    vote.take(*line);
  }
  judgement.kind = vote.chosen();
  return judgement;
}

FileJudgement judgeGzipContent(std::string_view decompressedFirstBytes) {
  FileJudgement judgement = judgeFileKind(decompressedFirstBytes);
  judgement.gzipped = true;
  return judgement;
}

TextForm textFormOf(const FileJudgement& judgement) {
  if (judgement.kind == FileKind::utf16) return TextForm::utf16;
  return judgement.byteOrderMark ? TextForm::utf8ByteOrderMark : TextForm::plain;
}

bool looksLikeCard(std::string_view characters) {
  const FieldPlace& direction = cardPlace(ObservationField::windDirection);
  const FieldPlace& speed = cardPlace(ObservationField::windSpeed);
  const FieldPlace& temperature = cardPlace(ObservationField::temperature);
  return nonBlankIn(characters, direction.firstColumn, speed.end()) ||
         nonBlankIn(characters, temperature.firstColumn, temperature.end());
}

bool isObservationAmongCards(std::string_view characters) {
  return characters.size() <= static_cast<std::size_t>(surfaceRecordWidth) &&
         nonBlankIn(characters, firstValueColumn, surfaceRecordWidth);
}

std::string_view fileKindDescription(FileKind kind) {
  switch (kind) {
    case FileKind::cards: return "holds CD144 card images";
    case FileKind::surfaceArchive: return "holds lines of the integrated surface archive";
    case FileKind::utf16: return "is UTF-16 text, two bytes a character";
    case FileKind::gzip: return "is gzip-compressed";
    default: return "";
  }
}

std::string fileKindRemedy(FileKind kind, std::string_view shownName) {
  switch (kind) {
    case FileKind::cards: return "give it the observations the cards were made from";
    case FileKind::surfaceArchive: return "read it with talven-import";
    case FileKind::utf16: return "save it as plain text";
    // Standard input is decompressed in the pipe that gives it.
    case FileKind::gzip:
      return shownName == "-" ? std::string("decompress it first (gzip -d)")
                              : "decompress it first (gzip -d " + std::string(shownName) + ")";
    default: return "";
  }
}

}  // namespace talven
