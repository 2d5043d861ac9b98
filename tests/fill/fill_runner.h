// The built talven-fill, run as its users run it: in a scratch folder
// holding the input, its OUTPUT, log and summary read back whole. The
// program is talven-fill, or the build TALVEN_TEST_FILL_PROGRAM names
// (talven-fill.exe, started by TALVEN_TEST_LAUNCHER), so the same cases
// hold a Windows build to the Linux bytes.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven::testing {

inline std::string fillProgram() {
  const char* named = std::getenv("TALVEN_TEST_FILL_PROGRAM");
  return named != nullptr && *named != '\0' ? named : TALVEN_FILL_BINARY;
}

inline bool fillIsWindows() {
  const std::string program = fillProgram();
  return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

inline RunResult runFill(const std::vector<std::string>& arguments, const std::string& input = {},
                         const std::string& directory = {}) {
  RunOptions options;
  const char* launcher = std::getenv("TALVEN_TEST_LAUNCHER");
  if (fillIsWindows() && launcher != nullptr && *launcher != '\0') {
    options.executable = launcher;
    options.arguments.push_back(fillProgram());
  } else {
    options.executable = fillProgram();
  }
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.standardInput = input;
  options.workingDirectory = directory;
  return runProgram(options);
}

// A run over `input` as in.dat, writing out.dat and its log.
struct FillFiles {
  RunResult run;
  std::string output;  // out.dat, or "(none)" when it was not written
  std::string log;     // out.dat.log.csv
};

inline FillFiles fillFile(const std::string& input, std::vector<std::string> options = {}) {
  TempDir dir;
  writeFile(dir.file("in.dat"), input);
  options.push_back("in.dat");
  options.push_back("out.dat");
  FillFiles files;
  files.run = runFill(options, {}, dir.path());
  files.output = fileExists(dir.file("out.dat")) ? readFile(dir.file("out.dat")) : "(none)";
  files.log =
      fileExists(dir.file("out.dat.log.csv")) ? readFile(dir.file("out.dat.log.csv")) : "(none)";
  return files;
}

inline constexpr std::string_view logHeader = "line,station,date,hour,field,was,now,rule\r\n";

}  // namespace talven::testing
