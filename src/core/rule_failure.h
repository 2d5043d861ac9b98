// The rules' answers as a program that lists faults rather than stops on
// them wants them: a line cut into a surface record, and the card codes of
// the fields the expansion reads as numbers. A field the rules reject comes
// back with the words talven's error report gives it, line, columns and the
// quoted field included, so the caller can list it and go on.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/card_codec.h"
#include "core/card_image.h"
#include "core/surface_record.h"
#include "core/text_builder.h"
#include "core/text_field.h"

namespace talven {

// A field the rules reject: talven's error number and the second line of
// its report without the leading "- ", such as "INVALID CHARACTER IN
// INTEGER FIELD, LINE 7, COLUMNS 19-21: '1A2'".
struct RuleFailure {
  int errorNumber = 0;
  BoundedText<320> text;  // the words
  std::string_view words() const { return text.view(); }
};

// Cuts one line into a record as talven's READ does; false, with the
// report talven would give, when an integer field in columns 1-13 is bad.
bool cutRecord(std::string_view characters, std::int64_t lineNumber, SurfaceRecord& record,
               RuleFailure& failure);

// The card talven's expansion writes of a line; false, with the report
// talven would give, when the expansion stops on it.
bool expandLine(std::string_view characters, std::int64_t lineNumber, CardImageLine& card,
                RuleFailure& failure);

// A wind speed or temperature field read as talven's expansion reads it:
// the value and the card code, or the failure that would stop the run.
bool windSpeedCode(const FixedText<3>& text, std::int64_t lineNumber, std::int32_t& value,
                   FixedText<2>& code, RuleFailure& failure);
bool temperatureCode(const FixedText<3>& text, std::int64_t lineNumber, std::int32_t& value,
                     TemperatureCode& code, RuleFailure& failure);

// A cover's card code.
inline char coverCode(const FixedText<2>& cover) { return encodeCover(cover); }

// A text field read by the integer rule over its own width, as a number
// would be; false when the rule rejects it.
bool readAsNumber(std::string_view text, std::int32_t& value);

}  // namespace talven
