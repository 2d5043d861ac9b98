// The guard over the files of a run, on the system's own files: another
// name of a held file is that file, whichever way it is held, and only a
// regular file is ever refused.
#include "core/output_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

platform::FileReach reach(const std::string& name) { return platform::reachOfName(name.c_str()); }

// More files than are held in place, so that both ways of looking one up
// are asked; each is known again by a hard link to it.
TEST(OutputGuard, AFileHeldIsKnownUnderAnotherNameWithItsPart) {
  const TempDir dir;
  OutputGuard guard;
  constexpr int files = 3 * static_cast<int>(filesHeldInPlace);
  for (int index = 0; index < files; ++index) {
    const std::string name = dir.file("in" + std::to_string(index));
    writeFile(name, "data\n");
    fs::create_hard_link(name, dir.file("link" + std::to_string(index)));
    holdFile(guard, index % 2 == 0 ? FilePart::input : FilePart::output, reach(name));
  }
  for (int index = 0; index < files; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(fileOverwritten(guard, reach(dir.file("link" + std::to_string(index)))),
              index % 2 == 0 ? FilePart::input : FilePart::output);
  }
  writeFile(dir.file("other"), "data\n");
  EXPECT_EQ(fileOverwritten(guard, reach(dir.file("other"))), FilePart::none);
  EXPECT_EQ(fileOverwritten(guard, reach(dir.file("missing"))), FilePart::none);
}

// An output admitted is held: the same file again is another output's.
// A file held twice is known by the part it was first held as.
TEST(OutputGuard, AnAdmittedOutputIsHeldAndTheFirstPartWins) {
  const TempDir dir;
  writeFile(dir.file("chart.svg"), "");
  writeFile(dir.file("obs.dat"), "");
  OutputGuard guard;
  holdFile(guard, FilePart::input, reach(dir.file("obs.dat")));
  holdFile(guard, FilePart::output, reach(dir.file("obs.dat")));
  EXPECT_EQ(admitOutput(guard, reach(dir.file("chart.svg"))), FilePart::none);
  EXPECT_EQ(admitOutput(guard, reach(dir.file("chart.svg"))), FilePart::output);
  EXPECT_EQ(admitOutput(guard, reach(dir.file("obs.dat"))), FilePart::input);
}

// A folder held as an input is no file that an output could overwrite.
TEST(OutputGuard, OnlyRegularFilesAreHeld) {
  const TempDir dir;
  fs::create_directory(dir.file("folder"));
  OutputGuard guard;
  holdFile(guard, FilePart::input, reach(dir.file("folder")));
  EXPECT_EQ(guard.firstCount, 0u);
  EXPECT_EQ(fileOverwritten(guard, reach(dir.file("folder"))), FilePart::none);
}

}  // namespace
}  // namespace talven
