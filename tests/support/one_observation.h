// The one observation that the Windows and many-file tests run on, with
// its ceiling missing: its line, what the edit option reports of it, the
// expansion's progress line and its card, as a test sees them.
#pragma once

#include <string>

#include "support/card_text.h"

namespace talven::testing::one_observation {

inline const std::string record = "1234580010300   27 12 45 8 4\r\n";
inline const std::string reportLine = "\r\n  12345 80 01 03 00   CEILING HEIGHT MISSING    ";
inline const std::string progress = "\r\n   * * * EXPANDING - STATION/YEAR: 12345 80";
inline const std::string card =
    cardLine("1234580010300", "   ", "27", "12", " 45", '8', '4') + "\r\n";

}  // namespace talven::testing::one_observation
