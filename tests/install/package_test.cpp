// The Debian package as `cpack -G DEB` makes it from the build: the same
// files `cmake --install` puts below a prefix, under /usr; the project's
// version; its changelog; its lintian overrides; a program stripped of the
// compiler's notes that runs like the built one. Also the
// machine-readable copyright file, which must carry LICENSE's own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "install/build_tree.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::buildDirectory;
using testing::cacheEntry;
using testing::cmakeTool;
using testing::escapeBytes;
using testing::expectedInstalledFiles;
using testing::filesBelow;
using testing::findOnPath;
using testing::gunzip;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::RunResult;
using testing::runTool;
using testing::sourceDir;
using testing::TempDir;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// LICENSE from the grant of permission to its end, without the line end.
std::string licenceGrant() {
  std::string licence = readFile(sourceDir + "/LICENSE");
  licence = licence.substr(std::min(licence.find("Permission is hereby granted"), licence.size()));
  while (!licence.empty() && licence.back() == '\n') licence.pop_back();
  return licence;
}

// The copyright file's stand-alone licence paragraph, unfolded: the leading
// blank of every line dropped and " ." read as an empty line.
std::string copyrightLicenceText(const std::string& copyright) {
  const std::vector<std::string> all = lines(copyright);
  std::string text;
  bool inParagraph = false;
  for (const std::string& line : all) {
    if (line == "License: Expat" && !inParagraph) {
      text.clear();
      inParagraph = true;
      continue;
    }
    if (!inParagraph) continue;
    if (line.empty() || line[0] != ' ') {
      inParagraph = false;
      continue;
    }
    if (!text.empty()) text += '\n';
    if (line != " .") text += line.substr(1);
  }
  return text;
}

TEST(PackageTest, CopyrightFileIsTheLicenceInMachineReadableForm) {
  EXPECT_NE(readFile(sourceDir + "/LICENSE").find("Copyright (c) 2026 the talven authors\n"),
            std::string::npos);
  const std::string copyright = readFile(buildDirectory() + "/package/copyright");
  EXPECT_TRUE(copyright.starts_with(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 the talven authors\nLicense: Expat\n"),
            std::string::npos);
  EXPECT_EQ(copyrightLicenceText(copyright), licenceGrant());
}

TEST(PackageTest, DebianPackageHoldsTheInstalledFilesUnderUsr) {
  const std::string buildDir = buildDirectory();
  const std::string dpkgDeb = findOnPath("dpkg-deb");
  if (dpkgDeb.empty()) GTEST_SKIP() << "dpkg-deb is not installed";
  if (cacheEntry(buildDir, "TALVEN_PACKAGE_MAINTAINER").empty())
    GTEST_SKIP() << "the build names no TALVEN_PACKAGE_MAINTAINER, so it makes no package";

  TempDir work;
  // The overrides as a tree unpacked under a umask of 002 has them.
  const std::string overrides = work.file("lintian-overrides");
  std::filesystem::copy_file(sourceDir + "/cmake/debian/lintian-overrides", overrides);
  std::filesystem::permissions(overrides, std::filesystem::perms::group_write,
                               std::filesystem::perm_options::add);
  const RunResult cpack =
      runTool(cmakeTool(buildDir, "cpack"),
              {"-G", "DEB", "--config", buildDir + "/CPackConfig.cmake", "-B", work.path(), "-D",
               "CPACK_TALVEN_LINTIAN_OVERRIDES=" + overrides},
              {"DESTDIR="});
  ASSERT_EQ(cpack.exitStatus, 0) << escapeBytes(cpack.standardOutput)
                                 << escapeBytes(cpack.standardError);
  std::vector<std::string> packages;
  for (const std::string& file : filesBelow(work.path()))
    if (file.ends_with(".deb") && file.find('/') == std::string::npos) packages.push_back(file);
  ASSERT_EQ(packages.size(), 1u) << "packages made: " << packages.size();
  const std::string package = work.file(packages.front());
  EXPECT_TRUE(packages.front().starts_with("talven_" + std::string(talvenVersion) + "_"))
      << packages.front();

  const RunResult version = runTool(dpkgDeb, {"--field", package, "Version"});
  EXPECT_EQ(version.standardOutput, std::string(talvenVersion) + "\n");
  TempDir unpacked;
  ASSERT_EQ(runTool(dpkgDeb, {"--extract", package, unpacked.path()}).exitStatus, 0);
  std::vector<std::string> expected{"usr/share/lintian/overrides/talven"};
  for (const std::string& file : expectedInstalledFiles(buildDir))
    expected.push_back("usr/" + file);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesBelow(unpacked.path()), expected);
  EXPECT_EQ(readFile(unpacked.file("usr/share/lintian/overrides/talven")),
            readFile(sourceDir + "/cmake/debian/lintian-overrides"));
  // 0644 however the source's file was made.
  bool listed = false;
  for (const std::string& line : lines(runTool(dpkgDeb, {"--contents", package}).standardOutput)) {
    if (!line.ends_with("./usr/share/lintian/overrides/talven")) continue;
    listed = true;
    EXPECT_TRUE(line.starts_with("-rw-r--r-- ")) << line;
  }
  EXPECT_TRUE(listed);
  // Stripped as Debian's own tools strip, the compiler's notes included.
  const std::string readelf = findOnPath("readelf");
  if (!readelf.empty()) {
    for (const std::string program : {"usr/bin/talven", "usr/bin/talven-check",
                                      "usr/bin/talven-fill", "usr/bin/talven-import"}) {
      SCOPED_TRACE(program);
      const RunResult sections = runTool(readelf, {"-S", "-W", unpacked.file(program)});
      EXPECT_EQ(sections.exitStatus, 0);
      EXPECT_NE(sections.standardOutput.find(" .text "), std::string::npos);
      EXPECT_EQ(sections.standardOutput.find(" .comment "), std::string::npos);
    }
  }
  EXPECT_EQ(gunzip(unpacked.file("usr/share/doc/talven/changelog.gz")),
            readFile(buildDir + "/package/changelog"));
  EXPECT_EQ(readFile(unpacked.file("usr/share/doc/talven/copyright")),
            readFile(buildDir + "/package/copyright"));

  // The stripped program runs like the built one.
  for (const std::string answer : {"0\n", "1\n"}) {
    SCOPED_TRACE("answer " + escapeBytes(answer));
    RunOptions options;
    options.arguments = {sourceDir + "/examples/sample.dat", "NUL"};
    options.standardInput = answer;
    const RunResult built = runProgram(options);
    options.executable = unpacked.file("usr/bin/talven");
    const RunResult packaged = runProgram(options);
    EXPECT_EQ(built.exitStatus, 0);
    EXPECT_EQ(packaged.exitStatus, built.exitStatus);
    EXPECT_EQ(escapeBytes(packaged.standardOutput), escapeBytes(built.standardOutput));
  }
}

}  // namespace
}  // namespace talven
