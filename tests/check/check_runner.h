// The built talven-check, run as its users run it.
#pragma once

#include <string>
#include <vector>

#include "support/program_runner.h"

namespace talven::testing {

// The run's options, for a test that sets more of them.
inline RunOptions checkRunOptions(const std::vector<std::string>& arguments,
                                  const std::string& input = {},
                                  const std::string& directory = {}) {
  RunOptions options = optionsIn(directory, arguments, input);
  options.executable = TALVEN_CHECK_BINARY;
  return options;
}

inline RunResult runCheck(const std::vector<std::string>& arguments, const std::string& input = {},
                          const std::string& directory = {}) {
  return runProgram(checkRunOptions(arguments, input, directory));
}

// The five-year file of the README's example, as examples/make-five-year-file
// writes it.
inline std::string fiveYearFile() {
  RunOptions options;
  options.executable = "/bin/sh";
  options.arguments = {std::string(TALVEN_SOURCE_DIR) + "/examples/make-five-year-file"};
  return runProgram(options).standardOutput;
}

}  // namespace talven::testing
