// Whether a value field is valid as it stands, by talven-check's meaning:
// a value the card carries and a card reader decodes as that value (a wind
// direction 0-36, a wind speed 0-199, a temperature as the expansion writes
// it, a ceiling "---" or three digits, a cloud cover 0-10).
//
// Kept here until the core holds talven-check's judgement, which both
// programs will then ask.
#pragma once

#include "fill/field_repair.h"

namespace talven::fill {

bool validAsItStands(Field field, const char* text);

// What a card reader makes of the card's columns for a field: leading
// blanks, a minus sign where a sign may stand, then digits to the end; a
// wind speed from 100 up as its overpunch letter and last digit; a cover
// "-" as 10. False when the columns are no number.
bool cardWindSpeedValue(const char* code, std::int32_t& value);
bool cardTemperatureValue(const char* columns, std::int32_t& value);
bool cardDirectionValue(const char* columns, std::int32_t& value);
bool cardCoverValue(char code, std::int32_t& value);

}  // namespace talven::fill
