// The observation the Windows cases run on, with its ceiling missing, and
// what each option makes of it: the report header and line, the progress
// line and the card.
#pragma once

#include <string>

#include "support/card_text.h"
#include "support/dialogue_text.h"

namespace talven {

inline const std::string record = "1234580010300   27 12 45 8 4\r\n";
inline const std::string header = testing::reportHeaderShown();
inline const std::string reportLine = "\r\n  12345 80 01 03 00   CEILING HEIGHT MISSING    ";
inline const std::string progress = testing::progressShown("12345 80");
inline const std::string card =
    testing::cardLine("1234580010300", "   ", "27", "12", " 45", '8', '4') + "\r\n";

}  // namespace talven
