// What made a page, for a reviewer who must make it again or trust it:
// the program and its version, the time made, every option in force as
// given or as its default, the command's words; and of a card file the
// 28-column file it came from, with the comparison of the two.
#pragma once

#include <string>

#include "check/options.h"
#include "check/source_comparison.h"
#include "companion/time_made.h"

namespace talven::check {

struct PageMaking {
  const CheckOptions& options;
  companion::TimeMade made;
};

// The page's section "What made the page".
void appendMadeSection(const PageMaking& making, std::string& out);

// The page's section on the 28-column file the cards came from; nothing
// without --source.
void appendSourceSection(const SourceComparison* source, std::string& out);

}  // namespace talven::check
