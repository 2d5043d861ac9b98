// The built talven-fill, run as its users run it: in a scratch folder
// holding the input, its OUTPUT, log and summary read back whole. The
// program is the talven-fill beside the talven under test, talven-fill.exe
// beside talven.exe under Wine, so the same cases hold a Windows build to
// the Linux bytes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven::testing {

// talven-fill beside the talven under test: build/src/fill/talven-fill, or
// talven-fill.exe beside talven.exe started by its launcher.
inline ProgramCommand fillUnderTest() { return companionUnderTest("fill/talven-fill"); }

inline bool fillIsWindows() { return programIsWindows(); }

// A message as the program under test ends its lines: CR LF on Windows.
inline std::string messageLines(std::string_view text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n' && fillIsWindows()) lines += '\r';
    lines += c;
  }
  return lines;
}

// A message that ends in the system's reason, whose words are each system's
// own: on Windows only what comes before the reason is compared.
inline std::string messageBeforeReason(std::string_view message) {
  if (!fillIsWindows()) return std::string(message);
  const std::size_t reason = message.rfind(": ");
  return std::string(message.substr(0, reason == std::string_view::npos ? 0 : reason + 2));
}

inline RunOptions fillRunOptions(const std::vector<std::string>& arguments,
                                 const std::string& input = {}, const std::string& directory = {}) {
  RunOptions options;
  startCommand(fillUnderTest(), arguments, options.executable, options.arguments);
  options.standardInput = input;
  options.workingDirectory = directory;
  return options;
}

inline RunResult runFill(const std::vector<std::string>& arguments, const std::string& input = {},
                         const std::string& directory = {}) {
  return runProgram(fillRunOptions(arguments, input, directory));
}

// Every file of a folder and its bytes.
inline std::map<std::string, std::string> folderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::filesystem::is_symlink(entry.symlink_status())) {
      files[name] = "a link";
    } else if (entry.is_directory()) {
      files[name] = "a folder";
    } else {
      files[name] = readFile(entry.path().string());
    }
  }
  return files;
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

// A line of station 14735 on 1989-06-DD at hour HH, its columns 14-28
// given, CR LF after it.
inline std::string at(int day, int hour, std::string_view fields) {
  char line[64];
  std::snprintf(line, sizeof line, "1473589%02d%02d%02d%.*s\r\n", 6, day, hour,
                static_cast<int>(fields.size()), fields.data());
  return line;
}

inline constexpr std::string_view logHeader = "line,station,date,hour,field,was,now,rule\r\n";

}  // namespace talven::testing
