// The rules' answers turned into what the check lists: lines, records and
// card codes, and the words of talven's report for a field that fails.
#include "check/rules_adapter.h"

#include <algorithm>
#include <cstring>

#include "core/error_catalog.h"
#include "core/field_fault.h"
#include "core/input_line.h"
#include "core/integer_field.h"
#include "core/line_rules.h"

namespace talven::check {
namespace {

void setWords(RuleFailure& failure, std::string_view first, std::string_view second = {}) {
  const std::size_t firstLength = std::min(first.size(), failure.text.size());
  const std::size_t secondLength = std::min(second.size(), failure.text.size() - firstLength);
  std::copy_n(first.data(), firstLength, failure.text.data());
  std::copy_n(second.data(), secondLength, failure.text.data() + firstLength);
  failure.length = static_cast<int>(firstLength + secondLength);
}

// "INVALID CHARACTER IN INTEGER FIELD, LINE 7, COLUMNS 19-21: '1A2'".
void describe(const FieldFault& fault, std::int64_t lineNumber, RuleFailure& failure) {
  failure.errorNumber = static_cast<int>(fault.number);
  setWords(failure, errorMessage(fault.number), describeFault(fault, lineNumber).view());
}

std::string_view bytesOf(const LineSource& source, int from, int to) {
  return {source.block.data() + from, static_cast<std::size_t>(to - from)};
}

// Reads more bytes after those held; false, with the reason, on a failure.
bool readMore(LineSource& source, RuleFailure& reason) {
  int count = 0;
  const platform::Failure failure =
      platform::readSome(source.handle, source.block.data() + source.end,
                         static_cast<int>(source.block.size()) - source.end, count);
  if (failure.failed()) {
    reason.errorNumber = 0;
    setWords(reason, platform::failureReason(failure));
    return false;
  }
  source.end += count;
  source.atEnd = count == 0;
  return true;
}

// The last line, with no LF after it: the end filler that closes the file
// is not data, and a line of filler alone is no line.
bool lastLine(std::string_view bytes, std::string_view& characters) {
  const std::size_t length = lengthBeforeEndFiller(bytes);
  if (length == 0) return false;
  characters = lineCharacters(bytes.substr(0, length));
  return true;
}

// A line that fills the whole block: its first bytes are kept, the rest
// read and dropped up to its LF or the end of the file.
LineOutcome takeLongLine(LineSource& source, std::string_view& characters, RuleFailure& reason) {
  const int kept = static_cast<int>(source.longLine.size());
  std::memcpy(source.longLine.data(), source.block.data(), source.longLine.size());
  const std::string_view keptBytes(source.longLine.data(), source.longLine.size());
  bool dataAfterKept = lengthBeforeEndFiller(bytesOf(source, kept, source.end)) > 0;
  for (;;) {
    source.start = source.end = 0;
    if (!readMore(source, reason)) return LineOutcome::failed;
    if (source.atEnd) {
      if (!dataAfterKept)
        return lastLine(keptBytes, characters) ? LineOutcome::line : LineOutcome::end;
      characters = lineCharacters(keptBytes);
      return LineOutcome::line;
    }
    const void* lineFeed =
        std::memchr(source.block.data(), '\n', static_cast<std::size_t>(source.end));
    if (lineFeed != nullptr) {
      source.start = static_cast<int>(static_cast<const char*>(lineFeed) - source.block.data()) + 1;
      characters = lineCharacters(keptBytes);
      return LineOutcome::line;
    }
    dataAfterKept = dataAfterKept || lengthBeforeEndFiller(bytesOf(source, 0, source.end)) > 0;
  }
}

// Any line but a whole record line within the block; kept out of line so
// that the usual line's path stays short.
[[gnu::noinline]] LineOutcome takeLineSlowly(LineSource& source, std::string_view& characters,
                                             RuleFailure& reason) {
  for (;;) {
    const std::string_view held = bytesOf(source, source.start, source.end);
    const std::size_t lineFeed = held.find('\n');
    if (lineFeed != std::string_view::npos) {
      characters = lineCharacters(held.substr(0, lineFeed));
      source.start += static_cast<int>(lineFeed) + 1;
      return LineOutcome::line;
    }
    if (source.atEnd) {
      source.start = source.end;
      return lastLine(held, characters) ? LineOutcome::line : LineOutcome::end;
    }
    std::memmove(source.block.data(), held.data(), held.size());
    source.start = 0;
    source.end = static_cast<int>(held.size());
    if (source.end == static_cast<int>(source.block.size())) {
      return takeLongLine(source, characters, reason);
    }
    if (!readMore(source, reason)) return LineOutcome::failed;
  }
}

}  // namespace

void startLineSource(LineSource& source, platform::Handle handle) {
  source.handle = handle;
  source.start = source.end = 0;
  source.atEnd = false;
  source.linesRead = 0;
}

LineOutcome nextLine(LineSource& source, std::string_view& characters, RuleFailure& reason) {
  const char* bytes = source.block.data() + source.start;
  if (const int length = wholeLineLength(bytes, source.end - source.start, surfaceRecordWidth)) {
    characters = std::string_view(bytes, surfaceRecordWidth);
    source.start += length;
    ++source.linesRead;
    return LineOutcome::line;
  }
  const LineOutcome outcome = takeLineSlowly(source, characters, reason);
  if (outcome == LineOutcome::line) ++source.linesRead;
  return outcome;
}

bool cutRecord(std::string_view characters, std::int64_t lineNumber, SurfaceRecord& record,
               RuleFailure& failure) {
  const std::optional<FieldFault> fault = cutSurfaceRecord(characters, record);
  if (!fault) return true;
  describe(*fault, lineNumber, failure);
  return false;
}

bool windSpeedCode(const FixedText<3>& text, std::int64_t lineNumber, std::int32_t& value,
                   FixedText<2>& code, RuleFailure& failure) {
  const Coded<FixedText<2>> coded = encodeWindSpeed(text);
  if (coded.failure) {
    describe(faultAt(*coded.failure, asView(text), 0, 3, windSpeedColumn), lineNumber, failure);
    return false;
  }
  code = coded.code;
  readAsNumber(asView(text), value);
  return true;
}

bool temperatureCode(const FixedText<3>& text, std::int64_t lineNumber, std::int32_t& value,
                     TemperatureCode& code, RuleFailure& failure) {
  const Coded<TemperatureCode> coded = encodeTemperature(text);
  if (coded.failure) {
    describe(faultAt(*coded.failure, asView(text), 0, 3, temperatureColumn), lineNumber, failure);
    return false;
  }
  code = coded.code;
  readAsNumber(asView(text), value);
  return true;
}

bool readAsNumber(std::string_view text, std::int32_t& value) {
  InputLine line{text, 0};
  const IntegerRead read = readIntegerField(line, static_cast<int>(text.size()));
  if (read.failure) return false;
  value = read.value;
  return true;
}

}  // namespace talven::check
