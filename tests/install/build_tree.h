// What the install, package and version tests share: the build directory
// the test binary was built in, its cache, the tools on PATH, and the files
// below an installation prefix.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/program_runner.h"

namespace talven::testing {

inline const std::string sourceDir = TALVEN_SOURCE_DIR;

// The built program lies somewhere below the build directory (src/talven
// with a single-configuration generator); the directory holding
// CMakeCache.txt is the build directory.
inline std::string buildDirectory() {
  namespace fs = std::filesystem;
  for (fs::path dir = fs::path(TALVEN_BINARY).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (fs::exists(dir / "CMakeCache.txt")) return dir.string();
    if (dir == dir.parent_path()) break;
  }
  return {};
}

inline std::string cacheEntry(const std::string& buildDir, std::string_view name) {
  std::istringstream cache(readFile(buildDir + "/CMakeCache.txt"));
  for (std::string line; std::getline(cache, line);) {
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') continue;
    const size_t equals = line.find('=');
    if (equals != std::string::npos) return line.substr(equals + 1);
  }
  return {};
}

// The cmake that configured the build installs it, so the test uses the
// same version whatever PATH holds; cpack lies beside it.
inline std::string cmakeTool(const std::string& buildDir, const std::string& tool = "cmake") {
  const std::string configured = cacheEntry(buildDir, "CMAKE_COMMAND");
  if (configured.empty()) return findOnPath(tool);
  return (std::filesystem::path(configured).parent_path() / tool).string();
}

inline RunResult runTool(const std::string& executable, std::vector<std::string> arguments,
                         std::vector<std::string> environment = {}) {
  RunOptions options;
  options.executable = executable;
  options.arguments = std::move(arguments);
  options.environment = std::move(environment);
  return runProgram(options);
}

// `cmake --install` of the build into prefix; false (and a test failure)
// when it fails. An inherited DESTDIR would put the files below it instead.
inline bool installBuild(const std::string& buildDir, const std::string& prefix) {
  const RunResult install =
      runTool(cmakeTool(buildDir), {"--install", buildDir, "--prefix", prefix}, {"DESTDIR="});
  EXPECT_EQ(install.exitStatus, 0)
      << escapeBytes(install.standardOutput) << escapeBytes(install.standardError);
  return install.exitStatus == 0;
}

// The files `cmake --install` puts below the prefix; the Debian changelog
// is among them when the build names a package maintainer to sign it.
inline std::vector<std::string> expectedInstalledFiles(const std::string& buildDir) {
  std::vector<std::string> files{"bin/talven",
                                 "bin/talven-check",
                                 "bin/talven-fill",
                                 "bin/talven-import",
                                 "share/doc/talven/TALVEN.RME",
                                 "share/doc/talven/copyright",
                                 "share/doc/talven/examples/make-five-year-file",
                                 "share/doc/talven/examples/sample.dat",
                                 "share/man/man1/talven.1.gz",
                                 "share/man/man1/talven-check.1.gz",
                                 "share/man/man1/talven-fill.1.gz",
                                 "share/man/man1/talven-import.1.gz"};
  if (!cacheEntry(buildDir, "TALVEN_PACKAGE_MAINTAINER").empty())
    files.push_back("share/doc/talven/changelog.gz");
  std::sort(files.begin(), files.end());
  return files;
}

// Every file below root, as paths relative to it, in order.
inline std::vector<std::string> filesBelow(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The bytes of a gzip file, decompressed by gzip itself.
inline std::string gunzip(const std::string& path) {
  const RunResult result = runTool(findOnPath("gzip"), {"-dc", path});
  EXPECT_EQ(result.exitStatus, 0) << path << ": " << escapeBytes(result.standardError);
  return result.standardOutput;
}

}  // namespace talven::testing
