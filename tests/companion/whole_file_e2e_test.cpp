// The writer's contract as the companions' users meet it, run as an
// ordinary user (permission bits bind no root): an output the user could
// not write, one with no room beside it for its new file, a link the
// system would not follow and another user's file in a sticky folder are
// each refused before the input is read, every file left as it was; a
// file written is whole, under any legal name, with the permissions it
// should have, and a file of several names is said to lose them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "fill/fill_runner.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// Another user than root and the one the runs are made as (nobody).
constexpr uid_t otherUser = 1;

const std::string observations =
    testing::hourlyLines(14735, testing::dayOf(1989, 1, 1), testing::dayOf(1989, 1, 3));

// Every file below the folder: its bytes, permission bits and owner, a
// link by what it names.
std::map<std::string, std::string> everything(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path())) {
    const std::string name = entry.path().lexically_relative(dir.path()).string();
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    std::string& shown = files[name];
    shown = std::to_string(status.st_mode & 07777) + " " + std::to_string(status.st_uid) + " ";
    if (entry.is_symlink()) {
      shown += "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      shown += readFile(entry.path().string());
    }
  }
  return files;
}

enum class Program { check, fill };

RunOptions optionsOf(Program program, const TempDir& dir, const std::vector<std::string>& words) {
  return program == Program::check ? testing::checkRunOptions(words, {}, dir.path())
                                   : testing::fillRunOptions(words, {}, dir.path());
}

struct Refusal {
  std::string what;
  Program program;
  std::vector<std::string> words;
  std::function<void(const TempDir&)> prepare;  // after in.dat is written
  std::string message;
};

void makeFolder(const TempDir& dir, const std::string& name, fs::perms permissions) {
  fs::create_directory(dir.file(name));
  fs::permissions(dir.file(name), permissions);
}

void writeWith(const std::string& name, const std::string& bytes, fs::perms permissions) {
  writeFile(name, bytes);
  fs::permissions(name, permissions);
}

constexpr fs::perms everyone = fs::perms::all;
constexpr fs::perms readable =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms closed =
    readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms shared = everyone | fs::perms::sticky_bit;

void expectRefused(const Refusal& c, bool asAnotherUser) {
  SCOPED_TRACE(c.what);
  const TempDir dir;
  writeFile(dir.file("in.dat"), observations);
  c.prepare(dir);
  RunOptions options = optionsOf(c.program, dir, c.words);
  if (!testing::runAsUnprivilegedUser(options)) GTEST_SKIP() << "cannot run as an ordinary user";
  if (asAnotherUser && ::geteuid() != 0) {
    GTEST_SKIP() << "only root can make another user's files for the run to meet";
  }
  const auto before = everything(dir);
  testing::expectRun(testing::runProgram(options), "", c.message, 2);
  EXPECT_EQ(everything(dir), before);
}

TEST(WholeFileContract, OutputsTheUserCouldNotWriteWholeAreRefusedBeforeAnythingIsRead) {
  if (testing::fillIsWindows()) GTEST_SKIP() << "permission bits are POSIX ones";
  const auto closedFolder = [](const TempDir& dir) {
    makeFolder(dir, "ro", everyone);
    writeWith(dir.file("ro/out.dat"), "an earlier OUTPUT\n", everyone);
    writeWith(dir.file("ro/out.dat.log.csv"), "an earlier log\n", everyone);
    writeWith(dir.file("ro/good.svg"), "an earlier chart\n", everyone);
    fs::permissions(dir.file("ro"), closed);
  };
  const Refusal cases[] = {
      {"a chart in a folder closed to new files",
       Program::check,
       {"--chart", "ro/good.svg", "in.dat"},
       closedFolder,
       "talven-check: ro/good.svg: no file can be made beside it to take its place: "
       "Permission denied\n"},
      {"OUTPUT and its log in a folder closed to new files",
       Program::fill,
       {"--fill", "none", "in.dat", "ro/out.dat"},
       closedFolder,
       "talven-fill: ro/out.dat: no file can be made beside it to take its place: "
       "Permission denied\n"
       "talven-fill: ro/out.dat.log.csv: no file can be made beside it to take its place: "
       "Permission denied\n"},
      {"a read-only OUTPUT",
       Program::fill,
       {"in.dat", "open/out.dat"},
       [](const TempDir& dir) {
         makeFolder(dir, "open", everyone);
         writeWith(dir.file("open/out.dat"), "an earlier OUTPUT\n", readable);
       },
       "talven-fill: open/out.dat: Permission denied\n"},
      {"a read-only findings list",
       Program::check,
       {"--findings", "open/f.csv", "in.dat"},
       [](const TempDir& dir) {
         makeFolder(dir, "open", everyone);
         writeWith(dir.file("open/f.csv"), "an earlier list\n", readable);
       },
       "talven-check: open/f.csv: Permission denied\n"},
      {"a link to nothing",
       Program::check,
       {"--chart", "gone.svg", "in.dat"},
       [](const TempDir& dir) { fs::create_symlink("nowhere/chart.svg", dir.file("gone.svg")); },
       "talven-check: gone.svg: No such file or directory\n"},
  };
  for (const Refusal& c : cases) expectRefused(c, false);
}

// The folder is another user's, like /tmp, and so are the files in it.
TEST(WholeFileContract, AnotherUsersLinkOrFileInAStickyFolderIsRefusedBeforeAnythingIsRead) {
  if (testing::fillIsWindows()) GTEST_SKIP() << "sticky folders are POSIX ones";
  const auto sticky = [](const TempDir& dir) {
    makeFolder(dir, "tmp", shared);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.file("tmp").c_str(), otherUser, otherUser), 0);
    }
  };
  const Refusal cases[] = {
      {"root's chart in a folder open to everyone",
       Program::check,
       {"--chart", "open/chart.svg", "in.dat"},
       [](const TempDir& dir) {
         makeFolder(dir, "open", everyone);
         writeWith(dir.file("open/chart.svg"), "root's chart\n", readable | fs::perms::owner_write);
       },
       "talven-check: open/chart.svg: Permission denied\n"},
      {"another user's link in a sticky folder",
       Program::fill,
       {"in.dat", "tmp/out.dat"},
       [sticky](const TempDir& dir) {
         sticky(dir);
         writeWith(dir.file("victim.dat"), "a file the link chose\n", everyone);
         fs::create_symlink("../victim.dat", dir.file("tmp/out.dat"));
       },
       "talven-fill: tmp/out.dat: Permission denied\n"},
      {"another user's file, writable by all, in a sticky folder",
       Program::check,
       {"--chart", "tmp/chart.svg", "in.dat"},
       [sticky](const TempDir& dir) {
         sticky(dir);
         writeWith(dir.file("tmp/chart.svg"), "another's chart\n", everyone);
       },
       "talven-check: tmp/chart.svg: Operation not permitted\n"},
  };
  for (const Refusal& c : cases) expectRefused(c, true);
}

// The user's own link in the same folder is followed, as an open follows it.
TEST(WholeFileContract, TheUsersOwnLinkInAStickyFolderIsFollowed) {
  if (testing::fillIsWindows()) GTEST_SKIP() << "sticky folders are POSIX ones";
  const TempDir dir;
  writeFile(dir.file("in.dat"), observations);
  makeFolder(dir, "tmp", shared);
  writeWith(dir.file("tmp/chart.svg"), "the earlier chart\n", everyone);
  fs::create_symlink("chart.svg", dir.file("tmp/latest.svg"));
  const RunResult run = testing::runCheck({"--chart", "tmp/latest.svg", "in.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.standardError;
  EXPECT_TRUE(fs::is_symlink(dir.file("tmp/latest.svg")));
  EXPECT_NE(readFile(dir.file("tmp/chart.svg")).find("<svg"), std::string::npos);
  EXPECT_EQ(everything(dir).size(), 4u);
}

// A name of the system's longest takes its new file as any other: the
// temporary file's name does not grow with it.
TEST(WholeFileContract, ANameOfTheLongestLengthIsWrittenWhole) {
  const TempDir dir;
  writeFile(dir.file("in.dat"), observations);
  const std::string longest(251, 'o');
  writeFile(dir.file(longest + ".dat"), "an earlier OUTPUT\r\n");
  const RunResult run =
      testing::runFill({"in.dat", longest + ".dat", "--log", "log.csv"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_NE(readFile(dir.file(longest + ".dat")), "an earlier OUTPUT\r\n");
  EXPECT_EQ(everything(dir).size(), 3u);
}

// A new file has the permissions the user's umask leaves of 0666, a
// replaced one keeps its own; a file of another hard link is written as a
// new file, the other name keeping the earlier bytes, and the run says so.
TEST(WholeFileContract, PermissionsAndHardLinksAreAsTheUserExpects) {
  if (testing::fillIsWindows()) GTEST_SKIP() << "permission bits and umask are POSIX ones";
  const TempDir dir;
  writeFile(dir.file("in.dat"), observations);
  writeWith(dir.file("out.dat"), "an earlier OUTPUT\n",
            fs::perms::owner_read | fs::perms::owner_write);
  fs::create_hard_link(dir.file("out.dat"), dir.file("snapshot.dat"));
  RunOptions options = testing::fillRunOptions({}, {}, dir.path());
  options.arguments.insert(options.arguments.begin(),
                           {"-c", "umask 027 && exec \"$0\" \"$@\"", options.executable});
  options.arguments.insert(options.arguments.end(), {"in.dat", "out.dat"});
  options.executable = "/bin/sh";
  const RunResult run = testing::runProgram(options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError,
            "talven-fill: out.dat: written as a new file: its other hard link keeps the earlier "
            "bytes\n");
  const auto files = everything(dir);
  EXPECT_EQ(files.size(), 4u);
  EXPECT_EQ(files.at("snapshot.dat").substr(files.at("snapshot.dat").find(' ', 4) + 1),
            "an earlier OUTPUT\n");
  struct stat output {};
  struct stat log {};
  ASSERT_EQ(::stat(dir.file("out.dat").c_str(), &output), 0);
  ASSERT_EQ(::stat(dir.file("out.dat.log.csv").c_str(), &log), 0);
  EXPECT_EQ(output.st_mode & 0777, 0600u);
  EXPECT_EQ(output.st_nlink, 1u);
  EXPECT_EQ(log.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace talven
