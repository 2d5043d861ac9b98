// Files written whole or not at all, on the system's own files: the
// earlier file stays until the new one is complete, a file given up leaves
// no trace, and several files are put in place in the order given.
#include "companion/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace talven::companion {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

bool posixFiles() { return fs::path::preferred_separator == '/'; }

std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void open(WholeFile& file, const std::string& name) {
  const platform::Failure failure = openWholeFile(file, name);
  ASSERT_FALSE(failure.failed()) << name << ": " << platform::failureReason(failure);
}

TEST(WholeFile, TheEarlierFileStaysUntilTheNewOneIsComplete) {
  const TempDir dir;
  writeFile(dir.file("chart.svg"), "the earlier chart, longer than the new one\n");
  WholeFile file;
  open(file, dir.file("chart.svg"));
  writeWholeFile(file, "new ");
  writeWholeFile(file, "chart\n");
  EXPECT_EQ(readFile(dir.file("chart.svg")), "the earlier chart, longer than the new one\n");
  EXPECT_EQ(namesIn(dir).size(), 2u);
  // Hidden, and as short for any target: a name chosen by chance.
  const std::string temporary = file.temporary.substr(platform::namePartStart(file.temporary));
  EXPECT_TRUE(temporary.starts_with(".talven-")) << temporary;
  EXPECT_EQ(temporary.size(), 20u);
  WholeFile other;
  open(other, dir.file("chart.svg"));
  EXPECT_NE(other.temporary, file.temporary);
  abandonWholeFile(other);
  EXPECT_FALSE(commitWholeFile(file).failed());
  EXPECT_EQ(readFile(dir.file("chart.svg")), "new chart\n");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"chart.svg"});
}

TEST(WholeFile, AFileGivenUpLeavesTheEarlierOneAndNoOther) {
  const TempDir dir;
  writeFile(dir.file("old.svg"), "earlier\n");
  for (const std::string name : {"old.svg", "new.svg"}) {
    WholeFile file;
    open(file, dir.file(name));
    writeWholeFile(file, "never seen\n");
    abandonWholeFile(file);
  }
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"old.svg"});
  EXPECT_EQ(readFile(dir.file("old.svg")), "earlier\n");
}

// The second file's place is taken by a folder before its turn comes:
// the first, already in place, is put back, so the whole set keeps its
// earlier bytes, and no temporary or kept file is left.
TEST(WholeFile, ASetWhoseRenameFailsIsPutBackWhole) {
  const TempDir dir;
  std::vector<WholeFile> files(3);
  for (std::size_t index = 0; index < files.size(); ++index) {
    std::string base = "f";
    base += std::to_string(index);
    const std::string name = dir.file(base);
    if (index != 0) writeFile(name, "earlier\n");
    open(files[index], name);
    writeWholeFile(files[index], "new\n");
  }
  writeFile(dir.file("f0"), "earlier\n");
  fs::remove(dir.file("f1"));
  fs::create_directory(dir.file("f1"));
  platform::Failure failure;
  EXPECT_EQ(commitWholeFiles(files, failure), 1u);
  EXPECT_EQ(failure.kind, platform::FailureKind::accessDenied);
  EXPECT_EQ(readFile(dir.file("f0")), "earlier\n");
  EXPECT_TRUE(fs::is_directory(dir.file("f1")));
  EXPECT_EQ(readFile(dir.file("f2")), "earlier\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"f0", "f1", "f2"}));
  EXPECT_EQ(commitWholeFiles(std::span<WholeFile>(), failure), 0u);
  EXPECT_FALSE(failure.failed());
}

// A file new to its folder is removed again when the set is put back.
TEST(WholeFile, ANewFileOfASetPutBackIsGone) {
  const TempDir dir;
  std::vector<WholeFile> files(2);
  open(files[0], dir.file("new.csv"));
  writeFile(dir.file("old.dat"), "earlier\n");
  open(files[1], dir.file("old.dat"));
  for (WholeFile& file : files) writeWholeFile(file, "new\n");
  fs::remove(dir.file("old.dat"));
  fs::create_directory(dir.file("old.dat"));
  platform::Failure failure;
  EXPECT_EQ(commitWholeFiles(files, failure), 1u);
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"old.dat"});
}

// A whole set leaves no earlier file kept aside.
TEST(WholeFile, AWholeSetLeavesOnlyItsFiles) {
  const TempDir dir;
  writeFile(dir.file("a"), "earlier\n");
  std::vector<WholeFile> files(2);
  open(files[0], dir.file("a"));
  open(files[1], dir.file("b"));
  for (WholeFile& file : files) writeWholeFile(file, "new\n");
  platform::Failure failure;
  EXPECT_EQ(commitWholeFiles(files, failure), 2u);
  EXPECT_EQ(readFile(dir.file("a")), "new\n");
  EXPECT_EQ(readFile(dir.file("b")), "new\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a", "b"}));
}

// A file whose write failed (the disk full under the second) keeps every
// file of the set as it was, those before it in the order too.
TEST(WholeFile, AFileFailedBeforeTheCommitKeepsTheWholeSetAsItWas) {
  const TempDir dir;
  std::vector<WholeFile> files(2);
  for (std::size_t index = 0; index < files.size(); ++index) {
    std::string name = dir.file("f");
    name += std::to_string(index);
    writeFile(name, "earlier\n");
    open(files[index], name);
    writeWholeFile(files[index], "new\n");
  }
  files[1].failure = platform::Failure{platform::FailureKind::diskFull, 0};
  platform::Failure failure;
  EXPECT_EQ(commitWholeFiles(files, failure), 1u);
  EXPECT_EQ(failure.kind, platform::FailureKind::diskFull);
  EXPECT_EQ(readFile(dir.file("f0")), "earlier\n");
  EXPECT_EQ(readFile(dir.file("f1")), "earlier\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"f0", "f1"}));
}

// A pipe or a device has no place to take: the bytes go straight to it.
TEST(WholeFile, ADeviceTakesTheBytesStraight) {
  if (!posixFiles()) GTEST_SKIP() << "the null device is /dev/null on POSIX systems";
  WholeFile file;
  open(file, "/dev/null");
  EXPECT_TRUE(file.temporary.empty());
  writeWholeFile(file, "gone\n");
  EXPECT_FALSE(commitWholeFile(file).failed());
}

TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndItsLinks) {
  if (!posixFiles()) GTEST_SKIP() << "permission bits and symbolic links";
  const TempDir dir;
  writeFile(dir.file("kept.svg"), "earlier\n");
  fs::permissions(dir.file("kept.svg"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("kept.svg", dir.file("link.svg"));
  WholeFile file;
  open(file, dir.file("link.svg"));
  writeWholeFile(file, "new\n");
  EXPECT_FALSE(commitWholeFile(file).failed());
  EXPECT_TRUE(fs::is_symlink(dir.file("link.svg")));
  EXPECT_EQ(readFile(dir.file("kept.svg")), "new\n");
  EXPECT_EQ(fs::status(dir.file("kept.svg")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  // A link that reaches no file is no way to make one elsewhere.
  fs::create_symlink("missing.svg", dir.file("dangling.svg"));
  EXPECT_EQ(openWholeFile(file, dir.file("dangling.svg")).kind, platform::FailureKind::notFound);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"dangling.svg", "kept.svg", "link.svg"}));
}

}  // namespace
}  // namespace talven::companion
