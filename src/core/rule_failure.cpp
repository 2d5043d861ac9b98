// The rules' answers turned into what a program lists: records and card
// codes, and the words of talven's report for a field that fails.
#include "core/rule_failure.h"

#include "core/error_catalog.h"
#include "core/field_fault.h"
#include "core/input_line.h"
#include "core/integer_field.h"
#include "core/record_layouts.h"

namespace talven {
namespace {

void setWords(RuleFailure& failure, std::string_view first, std::string_view second = {}) {
  // A RuleFailure may be reused from one line to the next, so the old words go first; words past
  // the text's 320 characters are dropped.
  failure.text.clear();
  failure.text.append(first);
  failure.text.append(second);
}

// "INVALID CHARACTER IN INTEGER FIELD, LINE 7, COLUMNS 19-21: '1A2'".
void describe(const FieldFault& fault, std::int64_t lineNumber, RuleFailure& failure) {
  failure.errorNumber = static_cast<int>(fault.number);
  setWords(failure, errorMessage(fault.number), describeFault(fault, lineNumber).view());
}

}  // namespace

bool cutRecord(std::string_view characters, std::int64_t lineNumber, SurfaceRecord& record,
               RuleFailure& failure) {
  // The fields are stored as they are cut, so after a fault the record holds the integer fields
  // before the bad one and keeps its former values from there on.
  const std::optional<FieldFault> fault = cutSurfaceRecord(characters, record);
  if (!fault) return true;
  describe(*fault, lineNumber, failure);
  return false;
}

bool expandLine(std::string_view characters, std::int64_t lineNumber, CardImageLine& card,
                RuleFailure& failure) {
  SurfaceRecord record;
  if (!cutRecord(characters, lineNumber, record, failure)) return false;
  RecordColumns columns;
  // The codes are taken from the columns as laid out again, not from the line, so an all-blank
  // day, which reads 0, stands there as 00.
  layOutRecord(record, columns.data());
  CardCodes codes;
  if (const std::optional<FieldFault> fault = encodeCardCodes(columns.data(), codes)) {
    describe(*fault, lineNumber, failure);
    return false;
  }
  // The card is written only once both steps have passed; on false it is untouched.
  placeCardColumns(card.data(), columns.data(), codes);
  return true;
}

namespace {

// A code, or the failure the expansion would stop on, in the field's
// columns of the record.
template <typename Code>
bool takeCode(const Coded<Code>& coded, const FixedText<3>& text, ObservationField field,
              std::int64_t lineNumber, std::int32_t& value, Code& code, RuleFailure& failure) {
  if (coded.failure) {
    const FieldPlace& place = observationPlace(field);
    // The text holds the field alone, so it is cut from index 0, while the report needs the
    // field's place in the record: width 3 from column 19 gives columns 19-21.
    describe(faultAt(*coded.failure, asView(text), 0, place.width, place.firstColumn), lineNumber,
             failure);
    return false;
  }
  code = coded.code;
  // The number comes from a second read of the same text; if that read failed, value would stay as
  // the caller left it.
  readAsNumber(asView(text), value);
  return true;
}

}  // namespace

bool windSpeedCode(const FixedText<3>& text, std::int64_t lineNumber, std::int32_t& value,
                   FixedText<2>& code, RuleFailure& failure) {
  return takeCode(encodeWindSpeed(text), text, ObservationField::windSpeed, lineNumber, value, code,
                  failure);
}

bool temperatureCode(const FixedText<3>& text, std::int64_t lineNumber, std::int32_t& value,
                     TemperatureCode& code, RuleFailure& failure) {
  return takeCode(encodeTemperature(text), text, ObservationField::temperature, lineNumber, value,
                  code, failure);
}

bool readAsNumber(std::string_view text, std::int32_t& value) {
  InputLine line{text, 0};
  // The width is the whole text's, so the rule sees one field with nothing after it.
  const IntegerRead read = readIntegerField(line, static_cast<int>(text.size()));
  if (read.failure) return false;
  value = read.value;
  return true;
}

}  // namespace talven
