// The files a run writes, asked about together before anything is read:
// each name through the core's output guard, and after a drop on the
// program on Windows, the question before an existing file is replaced.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace talven::companion {

// Every output held against the inputs, the outputs before it and the
// standard streams' files, and every input against standard output's
// file; false, with a message for each one refused, when any is.
bool outputsMayBeWritten(std::span<const std::string> inputs, std::span<const std::string> outputs);

// After a drop-like start, an existing output is replaced only when the
// person says so; `hint` says how the program takes its names.
bool replacingAllowed(std::span<const std::string> outputs, std::string_view hint);

}  // namespace talven::companion
