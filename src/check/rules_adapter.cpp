// The rules' answers turned into what the check lists: records and card
// codes, and the words of talven's report for a field that fails.
#include "check/rules_adapter.h"

#include <algorithm>

#include "core/error_catalog.h"
#include "core/field_fault.h"
#include "core/input_line.h"
#include "core/integer_field.h"

namespace talven::check {
namespace {

// Calls the rules' field readers and encoders and turns a fault into a number and a message in the
// failure's fixed text buffer. The two wind and temperature functions encode the card code first
// and read the plain number only once that succeeds. The message joins two texts and cuts what
// does not fit: with room for 100 characters, a first text of 80 leaves 20 for the second. The
// length must be used when reading it, as no terminator is written.
void setWords(RuleFailure& failure, std::string_view first, std::string_view second) {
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

}  // namespace

// On success the failure is left as it was, so it means something only after a false result.
bool cutRecord(std::string_view characters, std::int64_t lineNumber, SurfaceRecord& record,
               RuleFailure& failure) {
  const std::optional<FieldFault> fault = cutSurfaceRecord(characters, record);
  if (!fault) return true;
  describe(*fault, lineNumber, failure);
  return false;
}

bool windSpeedCode(const FixedText<3>& text, std::int64_t lineNumber, std::int32_t& value,
                   FixedText<2>& code, RuleFailure& failure) {
  // The encoder decides whether the field is valid; on failure neither the value nor the code is
  // written.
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
  // Reads the text as a line of its own from position 0, with the field as wide as the text.
  InputLine line{text, 0};
  const IntegerRead read = readIntegerField(line, static_cast<int>(text.size()));
  // A failed read leaves the caller's value unchanged.
  if (read.failure) return false;
  value = read.value;
  return true;
}

}  // namespace talven::check
