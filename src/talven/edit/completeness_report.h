// The edit option: a screen report of every missing value of the input
// file, one line per missing field.
#pragma once

namespace talven {

void runEdit();

}  // namespace talven
