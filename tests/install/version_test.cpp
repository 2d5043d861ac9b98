// The version is written once, as the project's version, and every
// document that shows it must show that one: the README, the manual page,
// TALVEN.RME and the Debian changelog. The package's own version field is
// checked where the package is built (package_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "install/build_tree.h"
#include "support/program_runner.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::buildDirectory;
using testing::fileExists;
using testing::readFile;
using testing::sourceDir;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Every version a text shows, as "talven 1.0.0" or "talven (1.0.0)".
std::vector<std::string> versionsShown(std::string_view text) {
  std::vector<std::string> versions;
  for (size_t at = text.find("talven "); at != std::string_view::npos;
       at = text.find("talven ", at + 1)) {
    size_t start = at + 7;
    if (start < text.size() && text[start] == '(') ++start;
    if (start >= text.size() || !isDigit(text[start])) continue;
    size_t end = start;
    while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) ++end;
    while (end > start && text[end - 1] == '.') --end;  // a full stop after it
    versions.emplace_back(text.substr(start, end - start));
  }
  return versions;
}

// The changelog's first entry, up to its signature line: the entries after
// it are of the releases before.
std::string firstEntry(const std::string& changelog) {
  return changelog.substr(0, changelog.find("\n -- "));
}

TEST(VersionTest, EveryDocumentShowsTheProjectVersion) {
  std::vector<std::string> documents = {sourceDir + "/README.md", sourceDir + "/doc/talven.1",
                                        sourceDir + "/TALVEN.RME"};
  const std::string changelog = buildDirectory() + "/package/changelog";
  if (fileExists(changelog)) documents.push_back(changelog);
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    const std::string text = readFile(document);
    const std::vector<std::string> versions =
        versionsShown(document == changelog ? firstEntry(text) : text);
    EXPECT_FALSE(versions.empty()) << "shows no version";
    for (const std::string& version : versions) EXPECT_EQ(version, talvenVersion);
  }
}

// The places where the version must stand, not just agree: the manual
// pages' title lines, the read-me's heading and the changelog's first entry.
TEST(VersionTest, TitleLinesCarryTheVersion) {
  const std::string version(talvenVersion);
  for (const std::string name : {"talven", "talven-check", "talven-fill", "talven-import"}) {
    SCOPED_TRACE(name);
    const std::string page = readFile(sourceDir + "/doc/" + name + ".1");
    const size_t title = page.find("\n.TH ");
    ASSERT_NE(title, std::string::npos);
    EXPECT_NE(
        page.substr(title, page.find('\n', title + 1) - title).find("\"talven " + version + "\""),
        std::string::npos);
  }
  const std::string readMe = readFile(sourceDir + "/TALVEN.RME");
  EXPECT_NE(readMe.substr(0, readMe.find('\n')).find("talven " + version), std::string::npos);
  const std::string changelog = buildDirectory() + "/package/changelog";
  if (fileExists(changelog)) {
    EXPECT_TRUE(readFile(changelog).starts_with("talven (" + version + ") "));
  }
}

}  // namespace
}  // namespace talven
