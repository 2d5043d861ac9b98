// talven's rules stop the run on a bad field or a failed read. The check
// runs them with the stop turned into an exception that carries the
// report, caught right here, so no caller sees anything but values.
#include "check/rules_adapter.h"

#include <algorithm>
#include <span>

#include "records/integer_field.h"
#include "transport/error_stop.h"

namespace talven::check {
namespace {

struct RuleStopped {
  RuleFailure failure;
};

// The second line of the report, after "- ", up to its CR LF.
[[noreturn]] void throwReport(const StopReport& report) {
  RuleStopped stopped;
  stopped.failure.errorNumber = static_cast<int>(report.number);
  std::string_view words = report.report;
  const std::size_t start = words.find("\r\n- ", 2);
  words = start == std::string_view::npos ? words : words.substr(start + 4);
  if (words.size() >= 2 && words.substr(words.size() - 2) == "\r\n") {
    words.remove_suffix(2);
  }
  stopped.failure.length =
      static_cast<int>(std::min(words.size(), stopped.failure.text.size()));
  std::copy_n(words.data(), stopped.failure.length, stopped.failure.text.data());
  throw stopped;
}

}  // namespace

void startRules() { setStopInterceptor(throwReport); }

void startLineSource(LineSource& source, platform::Handle handle, std::string_view name) {
  startLineReader(source.reader, handle, fileBlockSize);
  source.name = name;
  source.linesRead = 0;
}

LineOutcome nextLine(LineSource& source, std::string_view& characters, RuleFailure& reason) {
  if (const char* line = takeCommonLine(source.reader, surfaceRecordWidth)) {
    ++source.linesRead;
    characters = std::string_view(line, surfaceRecordWidth);
    return LineOutcome::line;
  }
  try {
    ReadLine read;
    if (!readLineInto(source.reader, source.name, source.longLine, read)) return LineOutcome::end;
    ++source.linesRead;
    characters = read.characters;
    return LineOutcome::line;
  } catch (const RuleStopped& stopped) {
    reason = stopped.failure;
    return LineOutcome::failed;
  }
}

bool cutRecord(std::string_view characters, std::string_view fileName, int lineNumber,
               SurfaceRecord& record, RuleFailure& failure) {
  if (cutWholeDigitLine(characters, record)) return true;
  try {
    InputLine line{characters, 0, FieldSource{fileName, lineNumber, 1}};
    cutByFieldRules(line, record);
    return true;
  } catch (const RuleStopped& stopped) {
    failure = stopped.failure;
    return false;
  }
}

bool windSpeedCode(const FixedText<3>& text, int lineNumber, std::int32_t& value,
                   FixedText<2>& code, RuleFailure& failure) {
  try {
    code = encodeWindSpeed(text, lineNumber);
  } catch (const RuleStopped& stopped) {
    failure = stopped.failure;
    return false;
  }
  readAsNumber(asView(text), value);
  return true;
}

bool temperatureCode(const FixedText<3>& text, int lineNumber, std::int32_t& value,
                     TemperatureCode& code, RuleFailure& failure) {
  try {
    code = encodeTemperature(text, lineNumber);
  } catch (const RuleStopped& stopped) {
    failure = stopped.failure;
    return false;
  }
  readAsNumber(asView(text), value);
  return true;
}

bool readAsNumber(std::string_view text, std::int32_t& value) {
  InputLine line{text, 0, FieldSource{"internal", 0, 1}};
  if (readPlainDecimal(line, static_cast<int>(text.size()), value)) return true;
  try {
    line.column = 0;
    value = readIntegerFieldByRule(line, static_cast<int>(text.size()));
    return true;
  } catch (const RuleStopped&) {
    return false;
  }
}

}  // namespace talven::check
