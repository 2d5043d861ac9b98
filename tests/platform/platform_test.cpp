// The platform layer as the program uses it: bytes in and out unchanged,
// files created, kept and cut off, names that some systems reserve opened
// as files, the same file known under two names, and the kinds of failure.
// Everything here runs on every system; what only some systems can show
// is skipped there with the reason.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace talven {
namespace {

namespace fs = std::filesystem;
using platform::Failure;
using platform::FailureKind;
using platform::Handle;

// A scratch directory of this test's own, removed afterwards.
class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    directory_ = fs::temp_directory_path() / ("talven-platform-" + std::to_string(stamp));
    fs::create_directories(directory_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(fullPathForRemoval(directory_), ignored);
  }

  // Where the library names files the system's way, a reserved name such as
  // "aux.c" would be removed as the device; the "\\?\" form keeps it a file.
  static fs::path fullPathForRemoval(const fs::path& path) {
    if (fs::path::preferred_separator != '\\') return path;
    return fs::path(L"\\\\?\\" + fs::absolute(path).wstring());
  }

  // The name as the program hands it over: UTF-8.
  std::string path(const std::string& name) const {
    const std::u8string text = (directory_ / fs::path(asUtf8(name))).u8string();
    return std::string(text.begin(), text.end());
  }
  static std::u8string asUtf8(const std::string& name) {
    return std::u8string(name.begin(), name.end());
  }
  fs::path systemPath(const std::string& name) const { return directory_ / fs::path(asUtf8(name)); }

  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(systemPath(name), std::ios::binary);
    out << bytes;
  }
  std::string fileBytes(const std::string& name) const {
    std::ifstream in(systemPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Looked up by listing, not by name: a library's own look-up by name
  // may meet the reserved names itself.
  bool listedInDirectory(const std::string& name, const fs::path& folder = {}) const {
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_ / folder)) {
      if (entry.path().filename() == fs::path(asUtf8(name))) return true;
    }
    return false;
  }

  Handle openReading(const std::string& name) const {
    Handle handle = platform::noHandle;
    const Failure failure = platform::openForReading(path(name).c_str(), handle);
    EXPECT_FALSE(failure.failed()) << name << ": " << platform::failureReason(failure);
    return handle;
  }
  Handle openWriting(const std::string& name) const {
    Handle handle = platform::noHandle;
    const Failure failure = platform::openForWriting(path(name).c_str(), handle);
    EXPECT_FALSE(failure.failed()) << name << ": " << platform::failureReason(failure);
    return handle;
  }

  static std::string readAll(Handle handle, int blockSize) {
    std::string bytes;
    std::vector<char> block(static_cast<size_t>(blockSize));
    for (;;) {
      int count = -1;
      const Failure failure = platform::readSome(handle, block.data(), blockSize, count);
      EXPECT_FALSE(failure.failed()) << platform::failureReason(failure);
      if (failure.failed() || count <= 0) return bytes;
      bytes.append(block.data(), static_cast<size_t>(count));
    }
  }
  static void writeBytes(Handle handle, const std::string& bytes) {
    const Failure failure =
        platform::writeAll(handle, bytes.data(), static_cast<long>(bytes.size()));
    EXPECT_FALSE(failure.failed()) << platform::failureReason(failure);
  }
  static void close(Handle handle) { EXPECT_FALSE(platform::closeHandle(handle).failed()); }

  fs::path directory_;
};

// Where the library's paths take backslashes, names follow Windows' rules.
bool windowsNames() { return fs::path::preferred_separator == '\\'; }

std::string everyByteValue() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  // Line ends and end-of-file marks where a text mode would act on them.
  return bytes + "line\r\nlf only\n\x1a" + "after ctrl-z\r\r\n\x1a";
}

TEST_F(Platform, EveryByteGoesOutAndComesBackUnchanged) {
  const std::string bytes = everyByteValue();
  const Handle out = openWriting("bytes.dat");
  writeBytes(out, bytes);
  close(out);
  EXPECT_EQ(fileBytes("bytes.dat"), bytes);
  for (const int blockSize : {1, 7, 132, 1024}) {
    const Handle in = openReading("bytes.dat");
    EXPECT_EQ(readAll(in, blockSize), bytes) << "blocks of " << blockSize;
    close(in);
  }
}

TEST_F(Platform, WritingKeepsAnExistingFileUntilItIsCutOff) {
  writeFile("old.cd144", "an older and longer content\r\n");
  const Handle kept = openWriting("old.cd144");
  close(kept);
  EXPECT_EQ(fileBytes("old.cd144"), "an older and longer content\r\n");

  const Handle out = openWriting("old.cd144");
  EXPECT_TRUE(platform::isRegularFile(out));
  EXPECT_FALSE(platform::cutOffAtPosition(out).failed());
  writeBytes(out, "new\r\n");
  close(out);
  EXPECT_EQ(fileBytes("old.cd144"), "new\r\n");
}

TEST_F(Platform, WritingCreatesAMissingFile) {
  const Handle out = openWriting("new.cd144");
  writeBytes(out, "created\r\n");
  close(out);
  EXPECT_EQ(fileBytes("new.cd144"), "created\r\n");
}

// Windows keeps these names for its devices in every folder; a file under
// one could be neither opened nor deleted by Windows' own tools, so there
// the name is refused before anything is created. Elsewhere they are files.
TEST_F(Platform, NamesWindowsReservesAreFilesOnlyWhereTheSystemAllowsThem) {
  for (const std::string name : {"con.x.y", "com2.dat", "nul.txt", "aux.c", "lpt3.out", "prn.a.b",
                                 "nul .txt", "out.144:x"}) {
    if (windowsNames()) {
      Handle handle = platform::noHandle;
      EXPECT_EQ(platform::openForWriting(path(name).c_str(), handle).kind, FailureKind::invalidName)
          << name;
      EXPECT_EQ(platform::openForReading(path(name).c_str(), handle).kind, FailureKind::invalidName)
          << name;
      EXPECT_EQ(handle, platform::noHandle) << name;
      continue;
    }
    const Handle out = openWriting(name);
    writeBytes(out, name + "\r\n");
    close(out);
    EXPECT_TRUE(listedInDirectory(name)) << name;
    const Handle in = openReading(name);
    EXPECT_EQ(readAll(in, 1024), name + "\r\n") << name;
    close(in);
  }
  EXPECT_TRUE(fs::is_empty(directory_) == windowsNames());
}

TEST_F(Platform, NamesOutsideAsciiOpen) {
  const std::string name = "Ääkkönen-日本-Ωmega.dat";
  const Handle out = openWriting(name);
  writeBytes(out, "ok\r\n");
  close(out);
  EXPECT_TRUE(fs::exists(systemPath(name)));
  const Handle in = openReading(name);
  EXPECT_EQ(readAll(in, 1024), "ok\r\n");
  close(in);
}

// As the program meets it: the input file open for reading, then another
// name of the same file, by a hard link, a roundabout path, a symbolic link
// (POSIX: making one takes a privilege on Windows) or another letter case
// (Windows), known as that file whether by the name or by a handle.
TEST_F(Platform, SameFileUnderAnotherNameIsOneRegularFile) {
  writeFile("in.dat", "data\r\n");
  writeFile("other.dat", "data\r\n");
  fs::create_directories(directory_ / "sub");
  fs::create_hard_link(systemPath("in.dat"), systemPath("link.dat"));
  std::vector<std::string> sameNames{"in.dat", "link.dat", "sub/../in.dat"};
  if (windowsNames()) {
    sameNames.insert(sameNames.end(), {"IN.DAT", "sub\\..\\In.Dat"});
  } else {
    fs::create_symlink("in.dat", systemPath("soft.dat"));
    sameNames.push_back("soft.dat");
  }
  const Handle input = openReading("in.dat");
  platform::FileReach opened;
  ASSERT_FALSE(platform::reachOfHandle(input, opened).failed());
  EXPECT_TRUE(opened.found && opened.regularFile);
  for (const std::string& name : sameNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(platform::sameRegularFile(platform::reachOfName(path(name).c_str()), opened));
    const Handle again = name == "link.dat" ? openWriting(name) : openReading(name);
    platform::FileReach viaHandle;
    ASSERT_FALSE(platform::reachOfHandle(again, viaHandle).failed());
    EXPECT_TRUE(platform::sameRegularFile(viaHandle, opened));
    close(again);
  }
  EXPECT_FALSE(platform::sameRegularFile(platform::reachOfName(path("other.dat").c_str()), opened));
  // A name of no file yet reaches the file it would make, by any path.
  const std::string missingName = path("missing.dat");
  const platform::FileReach missing = platform::reachOfName(missingName.c_str());
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(missing.newFile);
  EXPECT_FALSE(platform::sameRegularFile(missing, opened));
  const std::string roundabout = path("sub/../missing.dat");
  EXPECT_TRUE(platform::sameRegularFile(platform::reachOfName(roundabout.c_str()), missing));
  const std::string otherMissing = path("sub/missing.dat");
  EXPECT_FALSE(platform::sameRegularFile(platform::reachOfName(otherMissing.c_str()), missing));
  const std::string noFolder = path("no-folder/missing.dat");
  EXPECT_FALSE(platform::reachOfName(noFolder.c_str()).newFile);
  const platform::FileReach folder = platform::reachOfName(path("sub").c_str());
  EXPECT_TRUE(folder.found);
  EXPECT_FALSE(folder.regularFile);
  EXPECT_FALSE(platform::sameRegularFile(folder, folder));
  close(input);
}

// A device is never the same file as anything, itself included: writing
// to it loses nothing of another file's.
TEST_F(Platform, NullDeviceIsNoRegularFile) {
  Handle device = platform::noHandle;
  ASSERT_FALSE(platform::openDevice(platform::NamedDevice::nullDevice, false, device).failed());
  platform::FileReach reach;
  ASSERT_FALSE(platform::reachOfHandle(device, reach).failed());
  EXPECT_TRUE(reach.found);
  EXPECT_FALSE(reach.regularFile);
  EXPECT_FALSE(platform::sameRegularFile(reach, reach));
  close(device);
}

// Windows drops trailing dots and blanks from every name it is given, so
// the program must not create a file that other programs cannot open.
TEST_F(Platform, WindowsNamesTakeBackslashesAndLoseTrailingDotsAndBlanks) {
  if (!windowsNames()) {
    GTEST_SKIP() << "POSIX names keep trailing dots and take a backslash as a character";
  }
  fs::create_directories(directory_ / "sub");
  const Handle out = openWriting("sub\\out. .");
  writeBytes(out, "kept\r\n");
  close(out);
  EXPECT_TRUE(listedInDirectory("out", "sub"));
  const Handle in = openReading("sub\\..\\sub\\out");
  EXPECT_EQ(readAll(in, 1024), "kept\r\n");
  close(in);
}

struct OpenFailureCase {
  std::string name;  // relative to the scratch directory; "" is the directory itself
  bool forReading;   // openForReading, else openForWriting
  FailureKind kind;  // the kind the failure must have
};

TEST_F(Platform, FailedOpensHaveTheirKind) {
  fs::create_directories(directory_ / "folder");
  const std::vector<OpenFailureCase> cases{
      {"missing.dat", true, FailureKind::notFound},
      {"no-such-dir/in.dat", true, FailureKind::notFound},
      {"no-such-dir/out.cd144", false, FailureKind::notFound},
      {"folder", true, FailureKind::accessDenied},
      {"folder", false, FailureKind::accessDenied},
  };
  for (const OpenFailureCase& given : cases) {
    Handle handle = platform::noHandle;
    const Failure failure = given.forReading
                                ? platform::openForReading(path(given.name).c_str(), handle)
                                : platform::openForWriting(path(given.name).c_str(), handle);
    EXPECT_EQ(failure.kind, given.kind)
        << given.name << (given.forReading ? " for reading: " : " for writing: ")
        << platform::failureReason(failure);
  }
}

TEST_F(Platform, FoldersAreMadeWithEveryFolderOnTheWay) {
  EXPECT_FALSE(platform::createFolders(path("a/b//c/").c_str()).failed());
  EXPECT_TRUE(fs::is_directory(directory_ / "a" / "b" / "c"));
  EXPECT_FALSE(platform::createFolders(path("a/b/../b").c_str()).failed());
  writeFile("plain", "x");
  for (const std::string name : {"plain", "plain/sub"}) {
    EXPECT_TRUE(platform::createFolders(path(name).c_str()).failed()) << name;
  }
  if (!windowsNames()) {
    EXPECT_EQ(platform::failureReason(platform::createFolders(path("plain").c_str())),
              "Not a directory");
  }
  EXPECT_FALSE(fs::exists(directory_ / "plain" / "sub"));
}

TEST_F(Platform, ANamesLastPartAndANameInAFolderFollowTheSystemsSeparators) {
  struct Case {
    std::string_view name;
    std::string_view posixPart, windowsPart;
  };
  for (const Case& c :
       {Case{"obs.dat", "obs.dat", "obs.dat"}, Case{"b/obs.dat", "obs.dat", "obs.dat"},
        Case{"b\\obs.dat", "b\\obs.dat", "obs.dat"}, Case{"C:obs", "C:obs", "obs"},
        Case{"b/", "", ""}}) {
    const std::string_view part = windowsNames() ? c.windowsPart : c.posixPart;
    EXPECT_EQ(c.name.substr(platform::namePartStart(c.name)), part) << c.name;
  }
  const std::string separator = windowsNames() ? "\\" : "/";
  EXPECT_EQ(platform::nameInFolder("charts", "a.svg"), "charts" + separator + "a.svg");
  EXPECT_EQ(platform::nameInFolder("charts/", "a.svg"), "charts/a.svg");
  EXPECT_EQ(platform::nameInFolder("C:", "a.svg"), windowsNames() ? "C:a.svg" : "C:/a.svg");
}

// The words follow ": " on one report line, as on every system.
TEST_F(Platform, TheSystemsWordsAreOneLineWithoutClosingPeriod) {
  Handle handle = platform::noHandle;
  const Failure failure = platform::openForReading(path("missing.dat").c_str(), handle);
  ASSERT_TRUE(failure.failed());
  const std::string words(platform::failureReason(failure));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
  EXPECT_NE(words.back(), '.') << words;
  EXPECT_NE(words.back(), ' ') << words;
}

TEST_F(Platform, NullDeviceSwallowsWritesAndReadsAsEmpty) {
  Handle out = platform::noHandle;
  ASSERT_FALSE(platform::openDevice(platform::NamedDevice::nullDevice, false, out).failed());
  EXPECT_FALSE(platform::isRegularFile(out));
  writeBytes(out, "discarded\r\n");
  close(out);
  Handle in = platform::noHandle;
  ASSERT_FALSE(platform::openDevice(platform::NamedDevice::nullDevice, true, in).failed());
  EXPECT_EQ(readAll(in, 132), "");
  close(in);
}

// Every test process has a PATH; no system sets the other name.
TEST(PlatformEnvironment, AVariableIsReadWhereItIsSetAndTheClockIsTheSystems) {
  std::string value = "kept";
  EXPECT_TRUE(platform::environmentValue("PATH", value));
  EXPECT_FALSE(value.empty());
  value = "kept";
  EXPECT_FALSE(platform::environmentValue("TALVEN_NO_SUCH_VARIABLE_IS_SET", value));
  EXPECT_EQ(value, "kept");
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_LE(std::abs(platform::secondsSinceEpoch() - now), 2);
}

}  // namespace
}  // namespace talven
