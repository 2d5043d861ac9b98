// The built talven-check, run as its users run it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven::testing {

// The time every page of a test run says it was made: pages come out the
// same byte for byte whenever the test runs.
inline constexpr std::string_view pageTimeSetting = "SOURCE_DATE_EPOCH=1799080800";
inline constexpr std::string_view pageTimeText = "2027-01-04T16:40:00Z";

// The run's options, for a test that sets more of them.
inline RunOptions checkRunOptions(const std::vector<std::string>& arguments,
                                  const std::string& input = {},
                                  const std::string& directory = {}) {
  RunOptions options = optionsIn(directory, arguments, input);
  options.executable = TALVEN_CHECK_BINARY;
  options.environment.emplace_back(pageTimeSetting);
  return options;
}

inline RunResult runCheck(const std::vector<std::string>& arguments, const std::string& input = {},
                          const std::string& directory = {}) {
  return runProgram(checkRunOptions(arguments, input, directory));
}

// talven's cards of an observation file, by the expansion option: the
// observations are dir's obs.dat, the cards its obs.cd144.
inline std::string expandedCards(const TempDir& dir, const std::string& observations) {
  writeFile(dir.file("obs.dat"), observations);
  RunOptions options;
  options.executable = TALVEN_BINARY;
  options.arguments = {"obs.dat", "obs.cd144"};
  options.standardInput = "1\n";
  options.workingDirectory = dir.path();
  const RunResult run = runProgram(options);
  EXPECT_EQ(run.exitStatus, 0) << escapeBytes(run.standardError);
  return readFile(dir.file("obs.cd144"));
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
