// What a user gets: `cmake --install` into a scratch prefix, the installed
// program run on the sample observations, the manual page formatted with
// every warning turned on, and the documents' error tables held against
// the program's own table of error numbers, so that neither can drift from
// the other. The build directory is the one the test binary was built in,
// found above the built program.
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

#include "core/error_catalog.h"
#include "install/build_tree.h"
#include "run/usage.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

namespace fs = std::filesystem;
using testing::buildDirectory;
using testing::escapeBytes;
using testing::expectedInstalledFiles;
using testing::filesBelow;
using testing::findOnPath;
using testing::gunzip;
using testing::installBuild;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::RunResult;
using testing::runTool;
using testing::sourceDir;
using testing::TempDir;

const std::string sampleFile = sourceDir + "/examples/sample.dat";

struct ProgramRun {
  RunResult result;
  std::string outputFile;
};

// One option over the sample file in a scratch directory of its own, with
// every name on the command line.
ProgramRun runOnSample(const std::string& program, const std::string& answer) {
  TempDir dir;
  RunOptions options;
  options.executable = program;
  options.arguments = {sampleFile, "sample.cd144"};
  options.standardInput = answer;
  options.workingDirectory = dir.path();
  ProgramRun run{runProgram(options), {}};
  if (testing::fileExists(dir.file("sample.cd144")))
    run.outputFile = readFile(dir.file("sample.cd144"));
  return run;
}

TEST(InstallTest, InstalledProgramManualAndReadMeWorkLikeTheBuiltOnes) {
  const std::string buildDir = buildDirectory();
  ASSERT_FALSE(buildDir.empty()) << "no CMakeCache.txt above " << TALVEN_BINARY;
  TempDir prefix;
  ASSERT_TRUE(installBuild(buildDir, prefix.path()));

  EXPECT_EQ(filesBelow(prefix.path()), expectedInstalledFiles(buildDir));
  const std::string installed = prefix.file("bin/talven");
  ASSERT_EQ(::access(installed.c_str(), X_OK), 0) << installed << " is not an executable";
  EXPECT_EQ(gunzip(prefix.file("share/man/man1/talven.1.gz")),
            readFile(sourceDir + "/doc/talven.1"));
  EXPECT_EQ(gunzip(prefix.file("share/man/man1/talven-check.1.gz")),
            readFile(sourceDir + "/doc/talven-check.1"));
  EXPECT_EQ(gunzip(prefix.file("share/man/man1/talven-fill.1.gz")),
            readFile(sourceDir + "/doc/talven-fill.1"));
  EXPECT_EQ(gunzip(prefix.file("share/man/man1/talven-import.1.gz")),
            readFile(sourceDir + "/doc/talven-import.1"));
  for (const std::string companion : {"talven-check", "talven-fill", "talven-import"}) {
    RunOptions asked;
    asked.executable = prefix.file("bin/" + companion);
    asked.arguments = {"--version"};
    EXPECT_EQ(runProgram(asked).standardOutput,
              companion + " " + std::string(talvenVersion) + "\n");
  }
  EXPECT_EQ(readFile(prefix.file("share/doc/talven/TALVEN.RME")),
            readFile(sourceDir + "/TALVEN.RME"));

  for (const std::string answer : {"0\n", "1\n"}) {
    SCOPED_TRACE("answer " + escapeBytes(answer));
    const ProgramRun built = runOnSample(TALVEN_BINARY, answer);
    const ProgramRun fromPrefix = runOnSample(installed, answer);
    EXPECT_EQ(built.result.exitStatus, 0) << escapeBytes(built.result.standardError);
    EXPECT_EQ(escapeBytes(fromPrefix.result.standardOutput),
              escapeBytes(built.result.standardOutput));
    EXPECT_EQ(escapeBytes(fromPrefix.result.standardError),
              escapeBytes(built.result.standardError));
    EXPECT_EQ(fromPrefix.result.exitStatus, built.result.exitStatus);
    EXPECT_EQ(escapeBytes(fromPrefix.outputFile), escapeBytes(built.outputFile));
  }
}

// The manual page as a user's man would format it, warnings on.
void expectManualPageFormats(const std::string& page, const std::vector<std::string>& sections);

TEST(ManualPageTest, FormatsWithoutWarningsInTheUsualSections) {
  expectManualPageFormats(sourceDir + "/doc/talven.1", {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES",
                                                        "EXIT STATUS", "DIAGNOSTICS", "EXAMPLES"});
  expectManualPageFormats(sourceDir + "/doc/talven-check.1",
                          {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                           "DIAGNOSTICS", "EXAMPLES", "SEE ALSO"});
  expectManualPageFormats(sourceDir + "/doc/talven-fill.1",
                          {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS",
                           "WINDOWS", "DIAGNOSTICS", "EXAMPLES", "SEE ALSO"});
  expectManualPageFormats(sourceDir + "/doc/talven-import.1",
                          {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS",
                           "WINDOWS", "DIAGNOSTICS", "EXAMPLES", "SEE ALSO"});
}

void expectManualPageFormats(const std::string& page, const std::vector<std::string>& sections) {
  SCOPED_TRACE(page);
  const std::string groff = findOnPath("groff");
  const std::string man = findOnPath("man");
  if (groff.empty() && man.empty()) GTEST_SKIP() << "neither groff nor man is installed";
  std::string formatted;
  if (!groff.empty()) {
    const RunResult result = runTool(groff, {"-man", "-Tutf8", "-ww", page}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(escapeBytes(result.standardError), "");
    formatted = result.standardOutput;
  }
  if (!man.empty()) {
    const RunResult result =
        runTool(man, {"--warnings", "-l", page},
                {"MANPAGER=cat", "PAGER=cat", "MANWIDTH=80", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(escapeBytes(result.standardError), "");
    formatted = result.standardOutput;
  }
  for (const std::string& section : sections) {
    EXPECT_NE(formatted.find("\n" + section + "\n"), std::string::npos) << "no section " << section;
  }
}

struct DocumentedError {
  int number;
  std::string message;
  std::string meaning;  // blanks and line breaks folded into single blanks
  std::string remedy;   // likewise
};

std::string foldBlanks(std::string_view text) {
  std::string folded;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    if (blank && (folded.empty() || folded.back() == ' ')) continue;
    folded += blank ? ' ' : c;
  }
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

bool isErrorNumber(std::string_view text) {
  return text.size() == 5 && text[0] == 'F' &&
         text.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

bool isEntryLine(std::string_view line) {
  return line.size() > 7 && isErrorNumber(line.substr(0, 5)) && line.substr(5, 2) == "  ";
}

const std::string errorSection = "10. ERROR MESSAGES";

// The read-me's table: in its error section, each row "Fnnnn  MESSAGE",
// then "Means:" and "Do:" at column 8, each text going on in lines
// indented by 15 blanks.
std::vector<DocumentedError> readMeErrors(const std::string& readMe) {
  std::vector<DocumentedError> errors;
  const size_t start = std::min(readMe.find("\n" + errorSection + "\n"), readMe.size());
  std::istringstream lines(readMe.substr(start, readMe.find("\n11. ", start) - start));
  std::string* text = nullptr;
  for (std::string line; std::getline(lines, line);) {
    if (isEntryLine(line)) {
      errors.push_back({std::stoi(line.substr(1, 4)), line.substr(7), "", ""});
      text = nullptr;
    } else if (errors.empty()) {
      continue;
    } else if (line.starts_with("       Means:  ")) {
      text = &errors.back().meaning;
      *text = line.substr(15);
    } else if (line.starts_with("       Do:     ")) {
      text = &errors.back().remedy;
      *text = line.substr(15);
    } else if (text != nullptr && line.starts_with(std::string(15, ' '))) {
      *text = foldBlanks(*text + " " + line);
    } else {
      text = nullptr;
    }
  }
  return errors;
}

// The escapes the documents use, and the text each stands for.
const std::pair<std::string_view, std::string_view> roffEscapes[] = {
    {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}, {"\\%", ""},
};

std::string unescapeRoff(std::string text) {
  for (const auto& [escape, plain] : roffEscapes) {
    for (size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at)) {
      text.replace(at, escape.size(), plain);
    }
  }
  return text;
}

// The manual page's list: ".B Fnnnn" and the message on the next line.
std::vector<DocumentedError> manualPageErrors(const std::string& page) {
  std::vector<DocumentedError> errors;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(".B ") || !isErrorNumber(line.substr(3))) continue;
    std::string message;
    std::getline(lines, message);
    errors.push_back({std::stoi(line.substr(4, 4)), unescapeRoff(message), "", ""});
  }
  return errors;
}

// "Fnnnn  MESSAGE" for each entry, in order, so a failure shows which
// numbers differ from the program's own.
std::string numbersAndMessages(const std::vector<DocumentedError>& errors) {
  std::string list;
  for (const DocumentedError& error : errors)
    list += "\nF" + std::to_string(error.number) + "  " + error.message;
  return list;
}

std::vector<DocumentedError> catalogErrors() {
  std::vector<DocumentedError> errors;
  for (const ErrorEntry& entry : errorCatalog()) {
    errors.push_back({static_cast<int>(entry.number), std::string(entry.message), "", ""});
  }
  return errors;
}

// Every number the program can stop with has a row in the read-me, with the
// program's own message, what it means and what to do about it; the manual
// page lists the same numbers and messages.
TEST(ReadMeTest, ErrorTableHasEveryNumberWithItsMeaningAndWhatToDo) {
  const std::string readMe = readFile(sourceDir + "/TALVEN.RME");
  ASSERT_NE(readMe.find("\n" + errorSection + "\n"), std::string::npos);
  const std::vector<DocumentedError> documented = readMeErrors(readMe);
  EXPECT_EQ(numbersAndMessages(documented), numbersAndMessages(catalogErrors())) << "TALVEN.RME";
  for (const DocumentedError& error : documented) {
    EXPECT_FALSE(error.meaning.empty()) << "F" << error.number << " says not what it means";
    EXPECT_FALSE(error.remedy.empty()) << "F" << error.number << " says not what to do";
  }
  EXPECT_EQ(numbersAndMessages(manualPageErrors(readFile(sourceDir + "/doc/talven.1"))),
            numbersAndMessages(catalogErrors()))
      << "doc/talven.1";
}

// A reference to a read-me section is written TALVEN.RME, "N. TITLE" (in
// the README with TALVEN.RME as a link), the title as the section's own
// heading has it; "section N" alone is not used, so that every reference
// can be found and checked here.
std::vector<std::string> sectionReferences(const std::string& text) {
  std::vector<std::string> titles;
  for (const std::string lead : {"TALVEN.RME, \"", "TALVEN.RME](TALVEN.RME), \""}) {
    for (size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
      const size_t start = at + lead.size();
      titles.push_back(text.substr(start, text.find('"', start) - start));
    }
  }
  return titles;
}

TEST(ReadMeTest, EverySectionNamedElsewhereExistsByThatTitle) {
  const std::string readMe = readFile(sourceDir + "/TALVEN.RME");
  const struct {
    std::string name;
    std::string text;
  } documents[] = {
      {"README.md", foldBlanks(readFile(sourceDir + "/README.md"))},
      {"doc/talven.1", foldBlanks(unescapeRoff(readFile(sourceDir + "/doc/talven.1")))},
      {"doc/talven-check.1", foldBlanks(unescapeRoff(readFile(sourceDir + "/doc/talven-check.1")))},
      {"doc/talven-fill.1", foldBlanks(unescapeRoff(readFile(sourceDir + "/doc/talven-fill.1")))},
      {"--help", foldBlanks(usageTextFor(platform::CommandShell::posixShell))},
      {"--help on Windows", foldBlanks(usageTextFor(platform::CommandShell::windowsCmd))},
      {"README.txt of the Windows zip",
       foldBlanks(readFile(sourceDir + "/cmake/windows/README.txt"))},
  };
  for (const auto& document : documents) {
    SCOPED_TRACE(document.name);
    const std::vector<std::string> titles = sectionReferences(document.text);
    EXPECT_FALSE(titles.empty());
    for (const std::string& title : titles) {
      EXPECT_NE(readMe.find("\n" + title + "\n"), std::string::npos)
          << "no section \"" << title << "\" in TALVEN.RME";
    }
    for (size_t at = document.text.find("section "); at != std::string::npos;
         at = document.text.find("section ", at + 1)) {
      const char next = at + 8 < document.text.size() ? document.text[at + 8] : ' ';
      EXPECT_FALSE(next >= '0' && next <= '9')
          << "write TALVEN.RME, \"N. TITLE\" instead: " << document.text.substr(at, 40);
    }
  }
  for (const auto& document : {documents[0], documents[4], documents[5], documents[6]}) {
    const std::vector<std::string> titles = sectionReferences(document.text);
    EXPECT_NE(std::find(titles.begin(), titles.end(), errorSection), titles.end())
        << document.name << " does not name the error section";
  }
}

// The README's table of test binaries, row by row: the folder of tests/
// and the binaries it names.
std::vector<std::pair<std::string, std::vector<std::string>>> documentedTestBinaries(
    const std::string& readMe) {
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  const size_t table = readMe.find("\n| Folder | Test binaries |\n");
  if (table == std::string::npos) return rows;
  std::istringstream lines(readMe.substr(table + 1));
  std::string line;
  std::getline(lines, line);  // the heading
  std::getline(lines, line);  // the rule under it
  while (std::getline(lines, line) && line.starts_with("| `tests/")) {
    const size_t folderEnd = line.find("/`", 3);
    const size_t binaries = line.find(" | ", folderEnd);
    rows.push_back({line.substr(9, folderEnd - 9), {}});
    for (size_t open = line.find('`', binaries); open != std::string::npos;
         open = line.find('`', line.find('`', open + 1) + 1)) {
      const std::string name = line.substr(open + 1, line.find('`', open + 1) - open - 1);
      if (name.ends_with("_test")) rows.back().second.push_back(name);
    }
  }
  return rows;
}

// Every test binary the build made is in the README's table, under the
// folder it is built from, and the table names no other.
TEST(ReadMeTest, TableOfTestBinariesIsWhatTheBuildMakes) {
  const std::string buildDir = buildDirectory();
  ASSERT_FALSE(buildDir.empty()) << "no CMakeCache.txt above " << TALVEN_BINARY;
  std::vector<std::string> documented;
  for (const auto& [folder, binaries] :
       documentedTestBinaries(readFile(sourceDir + "/README.md"))) {
    EXPECT_TRUE(fs::is_directory(sourceDir + "/tests/" + folder)) << "tests/" << folder;
    for (const std::string& binary : binaries) {
      const std::string name = fs::path(folder).filename().string();
      EXPECT_TRUE(binary.starts_with(name + "_"))
          << binary << " is not built from tests/" << folder;
      documented.push_back(binary);
    }
  }
  std::vector<std::string> built;
  for (const fs::directory_entry& entry : fs::directory_iterator(buildDir + "/tests")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.ends_with("_test") &&
        ::access(entry.path().c_str(), X_OK) == 0)
      built.push_back(name);
  }
  std::sort(documented.begin(), documented.end());
  std::sort(built.begin(), built.end());
  EXPECT_EQ(documented, built);
}

// The README's runs of talven-check: each fenced block that starts with
// "$ talven-check ", its words and the output shown under it; a command
// may end in "| head -N".
struct ShownRun {
  std::vector<std::string> words;
  std::size_t lines = 0;  // the lines shown, 0 for all
  std::string output;
};

// The README's section whose heading starts with `heading`, to the next.
std::string readMeSection(const std::string& readMe, const std::string& heading) {
  const size_t start = readMe.find("\n" + heading);
  if (start == std::string::npos) return "";
  const size_t end = readMe.find("\n## ", start + 1);
  return readMe.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<ShownRun> shownCheckRuns(const std::string& readMe) {
  std::vector<ShownRun> runs;
  const std::string lead = "```\n$ talven-check ";
  for (size_t at = readMe.find(lead); at != std::string::npos; at = readMe.find(lead, at + 1)) {
    const size_t commandEnd = readMe.find('\n', at + 4);
    std::string command = readMe.substr(at + 6, commandEnd - at - 6);
    ShownRun run;
    if (const size_t pipe = command.find(" | head -"); pipe != std::string::npos) {
      run.lines = std::stoul(command.substr(pipe + 9));
      command.resize(pipe);
    }
    std::istringstream words(command);
    for (std::string word; words >> word;) run.words.push_back(word);
    run.words.erase(run.words.begin());  // the program's name
    run.output = readMe.substr(commandEnd + 1, readMe.find("```", commandEnd) - commandEnd - 1);
    runs.push_back(run);
  }
  return runs;
}

std::string firstLines(const std::string& text, std::size_t count) {
  size_t end = 0;
  for (std::size_t line = 0; line < count; ++line) {
    end = text.find('\n', end);
    if (end == std::string::npos) return text;
    ++end;
  }
  return text.substr(0, end);
}

// The README's talven-check report and CSV are what talven-check writes of
// the file that examples/make-five-year-file makes, line ends aside.
TEST(ReadMeTest, TalvenCheckExamplesAreItsOutputOnTheFiveYearFile) {
  const std::string buildDir = buildDirectory();
  ASSERT_FALSE(buildDir.empty()) << "no CMakeCache.txt above " << TALVEN_BINARY;
  const std::string check = buildDir + "/src/check/talven-check";
  if (!testing::fileExists(check)) GTEST_SKIP() << "talven-check is not built in " << buildDir;
  const std::vector<ShownRun> runs =
      shownCheckRuns(readMeSection(readFile(sourceDir + "/README.md"), "## Checking a file"));
  ASSERT_EQ(runs.size(), 2u);
  TempDir dir;
  const RunResult made = runTool("/bin/sh", {sourceDir + "/examples/make-five-year-file"});
  ASSERT_EQ(made.exitStatus, 0) << escapeBytes(made.standardError);
  testing::writeFile(dir.file("five.dat"), made.standardOutput);
  for (const ShownRun& shown : runs) {
    RunOptions options;
    options.executable = check;
    options.arguments = shown.words;
    options.workingDirectory = dir.path();
    std::string output = runProgram(options).standardOutput;
    std::erase(output, '\r');
    if (shown.lines != 0) output = firstLines(output, shown.lines);
    EXPECT_EQ(output, shown.output) << shown.words.front();
  }
}

// Each fenced block of a README section is a command and what it shows,
// run in turn by the shell in `dir`, with the built programs first on the
// PATH; line ends aside, the output is the block's. Gives the blocks run.
int expectSectionRuns(const std::string& section, const TempDir& dir, const std::string& buildDir) {
  const std::string path = "PATH=" + buildDir + "/src:" + buildDir + "/src/check:" + buildDir +
                           "/src/fill:" + buildDir + "/src/import:" + buildDir +
                           "/bench:/usr/bin:/bin";
  int shown = 0;
  const std::string lead = "```\n$ ";
  for (size_t at = section.find(lead); at != std::string::npos; at = section.find(lead, at + 1)) {
    const size_t commandEnd = section.find('\n', at + lead.size());
    const std::string command = section.substr(at + lead.size(), commandEnd - at - lead.size());
    const std::string output =
        section.substr(commandEnd + 1, section.find("```", commandEnd) - commandEnd - 1);
    RunOptions options;
    options.executable = "/bin/sh";
    options.arguments = {"-c", command};
    options.workingDirectory = dir.path();
    options.environment = {path};
    std::string got = runProgram(options).standardOutput;
    std::erase(got, '\r');
    if (!got.empty() && !got.ends_with('\n')) got += '\n';
    EXPECT_EQ(got, output) << command;
    ++shown;
  }
  return shown;
}

// The README's way from an archive file to cards, in one folder holding
// the five-year file.
TEST(ReadMeTest, FromAnArchiveFileToCardsShowsEachStepsRealOutput) {
  const std::string buildDir = buildDirectory();
  ASSERT_FALSE(buildDir.empty()) << "no CMakeCache.txt above " << TALVEN_BINARY;
  if (!testing::fileExists(buildDir + "/src/fill/talven-fill")) {
    GTEST_SKIP() << "talven-fill is not built in " << buildDir;
  }
  const std::string section =
      readMeSection(readFile(sourceDir + "/README.md"), "## From an archive file to cards");
  TempDir dir;
  const RunResult made = runTool("/bin/sh", {sourceDir + "/examples/make-five-year-file"});
  ASSERT_EQ(made.exitStatus, 0) << escapeBytes(made.standardError);
  testing::writeFile(dir.file("five.dat"), made.standardOutput);
  EXPECT_EQ(expectSectionRuns(section, dir, buildDir), 9);
}

// The README's fill from two neighbours, of files the benchmarks'
// generator makes.
TEST(ReadMeTest, FillingFromANeighbourShowsItsRealOutput) {
  const std::string buildDir = buildDirectory();
  ASSERT_FALSE(buildDir.empty()) << "no CMakeCache.txt above " << TALVEN_BINARY;
  if (!testing::fileExists(buildDir + "/bench/generate_observations")) {
    GTEST_SKIP() << "the benchmarks' generator is not built in " << buildDir;
  }
  const std::string section =
      readMeSection(readFile(sourceDir + "/README.md"), "## Filling from a neighbour");
  TempDir dir;
  EXPECT_EQ(expectSectionRuns(section, dir, buildDir), 4);
}

// The README's way from today's archive, in one folder holding six days
// of the airport's year as the archive gives them, gzip-compressed.
TEST(ReadMeTest, TodaysObservationsFromTheArchiveShowEachStepsRealOutput) {
  const std::string buildDir = buildDirectory();
  ASSERT_FALSE(buildDir.empty()) << "no CMakeCache.txt above " << TALVEN_BINARY;
  if (!testing::fileExists(buildDir + "/src/import/talven-import")) {
    GTEST_SKIP() << "talven-import is not built in " << buildDir;
  }
  const std::string section =
      readMeSection(readFile(sourceDir + "/README.md"), "## Today's observations from the archive");
  TempDir dir;
  const RunResult packed =
      runTool("/bin/sh", {"-c", "gzip -9n -c \"$0\" > \"$1\"",
                          sourceDir + "/tests/fixtures/import/725300-94846-2014-excerpt",
                          dir.file("725300-94846-2014.gz")});
  ASSERT_EQ(packed.exitStatus, 0) << escapeBytes(packed.standardError);
  EXPECT_EQ(expectSectionRuns(section, dir, buildDir), 6);
}

// Plain text that any viewer shows alike: ASCII, LF line ends, no tabs,
// no line wider than 79 columns.
TEST(ReadMeTest, IsPlainNarrowText) {
  std::istringstream lines(readFile(sourceDir + "/TALVEN.RME"));
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LE(line.size(), 79u) << "line " << number;
    for (const char c : line) {
      EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << number << ": " << escapeBytes(line);
    }
  }
}

// The many-files recipe as the README and the manual page show it: the
// lines from "failed=()" to the "fi" that ends it.
std::string batchRecipe(const std::string& text, const std::string& indent) {
  const size_t start = text.find("\n" + indent + "failed=()\n");
  if (start == std::string::npos) return "";
  std::string recipe;
  std::istringstream lines(text.substr(start + 1));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(indent)) break;
    recipe += line.substr(indent.size()) + "\n";
    if (line == indent + "fi") break;
  }
  return recipe;
}

// The card file that talven itself makes of the observations, by name.
std::string expandedDirectly(const TempDir& dir, const std::string& observations) {
  testing::writeFile(dir.file("direct.dat"), observations);
  RunOptions options;
  options.arguments = {"direct.dat", "direct.cd144"};
  options.standardInput = "1\n";
  options.workingDirectory = dir.path();
  EXPECT_EQ(runProgram(options).exitStatus, 0);
  return dir.file("direct.cd144");
}

// Run in a folder of data files, the recipe expands each into its card
// file, device names and blanks included; a file the expansion stops on
// (its edit report clean, as the documents warn) keeps its earlier card
// file untouched, no temporary file is left, and the failure is listed.
TEST(ReadMeTest, BatchRecipeReplacesACardFileOnlyAfterASuccessfulRun) {
  const std::string bash = findOnPath("bash");
  if (bash.empty()) GTEST_SKIP() << "bash is not installed";
  const std::string good = "147358901010003530 8 12  5 6\n"
                           "1473589010101250  2715  9   0\n";
  const std::string bad = good + "1473589010102   3012 A 4 5 5\n";
  const struct {
    std::string name;
    std::string recipe;
  } documents[] = {
      {"README.md", batchRecipe(readFile(sourceDir + "/README.md"), "    ")},
      {"doc/talven.1", batchRecipe(unescapeRoff(readFile(sourceDir + "/doc/talven.1")), "")},
  };
  for (const auto& document : documents) {
    SCOPED_TRACE(document.name);
    ASSERT_FALSE(document.recipe.empty());
    TempDir dir;
    const std::string direct = expandedDirectly(dir, good);
    fs::create_directory(dir.file("bin"));
    fs::create_symlink(TALVEN_BINARY, dir.file("bin/talven"));
    fs::create_directory(dir.file("data"));
    fs::create_directory(dir.file("data/sub"));
    for (const std::string name : {"good.dat", "with blank.dat", "con.dat", "sub/nested.dat"})
      testing::writeFile(dir.file("data/" + name), good);
    testing::writeFile(dir.file("data/bad.dat"), bad);
    testing::writeFile(dir.file("data/bad.cd144"), "earlier cards\r\n");

    RunOptions edit;
    edit.arguments = {"bad.dat"};
    edit.standardInput = "0\n";
    edit.workingDirectory = dir.file("data");
    const RunResult report = runProgram(edit);
    EXPECT_EQ(report.exitStatus, 0) << "the edit option passes the file the expansion stops on";

    RunOptions options;
    options.executable = bash;
    options.arguments = {"-c", document.recipe};
    options.workingDirectory = dir.file("data");
    options.environment = {"PATH=" + dir.file("bin") + ":/usr/bin:/bin"};
    const RunResult run = runProgram(options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(escapeBytes(run.standardOutput), "");
    EXPECT_EQ(escapeBytes(run.standardError),
              escapeBytes("\r\nrun-time error F6101: READ(internal)\r\n"
                          "- INVALID CHARACTER IN INTEGER FIELD, LINE 3, COLUMNS 22-24: 'A 4'\r\n"
                          "talven failed on ./bad.dat\n"));
    const std::vector<std::string> expectedFiles{
        "bad.cd144", "bad.dat",          "con.cd144",      "con.dat",          "good.cd144",
        "good.dat",  "sub/nested.cd144", "sub/nested.dat", "with blank.cd144", "with blank.dat"};
    EXPECT_EQ(filesBelow(dir.file("data")), expectedFiles);
    for (const std::string name : {"good", "with blank", "con", "sub/nested"}) {
      const std::string cards = dir.file("data/" + name + ".cd144");
      EXPECT_EQ(escapeBytes(readFile(cards)), escapeBytes(readFile(direct))) << name;
      EXPECT_EQ(fs::status(cards).permissions(), fs::status(direct).permissions())
          << name << ": not the permissions talven gives a new file";
    }
    EXPECT_EQ(readFile(dir.file("data/bad.cd144")), "earlier cards\r\n");
  }
}

RunResult expandLines(const TempDir& dir, const std::string& lines) {
  testing::writeFile(dir.file("in.dat"), lines);
  RunOptions options;
  options.arguments = {"in.dat", "out.cd144"};
  options.standardInput = "1\n";
  options.workingDirectory = dir.path();
  return runProgram(options);
}

std::vector<std::string> cardImages(const TempDir& dir) {
  std::vector<std::string> lines;
  std::istringstream file(readFile(dir.file("out.cd144")));
  for (std::string line; std::getline(file, line);)
    lines.push_back(line.substr(0, line.find('\r')));
  return lines;
}

// An observation of the read-me's examples: hour 00, ceiling '100', wind
// direction '27', the given wind speed and temperature, covers ' 8' ' 4'.
std::string observation(const std::string& windSpeed, const std::string& temperature) {
  return std::string("1473589010100") + "100" + "27" + windSpeed + temperature + " 8 4\n";
}

// The read-me's example observation and its card-image line, every wind
// speed example "'105' -> '}5'" and every row "' -5'   '-05'" of the
// temperature table, as the program writes them.
TEST(ReadMeTest, ExamplesAreWhatTheProgramWrites) {
  const std::string readMe = readFile(sourceDir + "/TALVEN.RME");
  const std::string inputLead = "Example: the input line\n\n    ";
  const std::string ruler =
      "\n1234567890123456789012345678901234567890123456789012345678901234567890123456789\n";
  const size_t input = readMe.find(inputLead);
  const size_t card = readMe.find(ruler);
  ASSERT_NE(input, std::string::npos);
  ASSERT_NE(card, std::string::npos);
  TempDir dir;
  ASSERT_EQ(expandLines(dir, readMe.substr(input + inputLead.size(), 28) + "\n").exitStatus, 0);
  EXPECT_EQ(cardImages(dir), std::vector<std::string>{readMe.substr(card + ruler.size(), 79)});

  std::string observations;
  std::vector<std::string> documented;  // columns 41-42 or 47-49
  std::vector<int> firstColumns;
  for (size_t arrow = readMe.find("' -> '"); arrow != std::string::npos;
       arrow = readMe.find("' -> '", arrow + 1)) {
    observations += observation(readMe.substr(arrow - 3, 3), " 45");
    documented.push_back(readMe.substr(arrow + 6, 2));
    firstColumns.push_back(41);
  }
  std::istringstream lines(readMe);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 17 || !line.starts_with("    '") || line.substr(8, 5) != "'   '" ||
        line[16] != '\'')
      continue;
    observations += observation(" 12", line.substr(5, 3));
    documented.push_back(line.substr(13, 3));
    firstColumns.push_back(47);
  }
  ASSERT_GE(documented.size(), 15u);
  TempDir codesDir;
  ASSERT_EQ(expandLines(codesDir, observations).exitStatus, 0);
  const std::vector<std::string> cards = cardImages(codesDir);
  ASSERT_EQ(cards.size(), documented.size());
  for (size_t index = 0; index < cards.size(); ++index) {
    EXPECT_EQ(cards[index].substr(firstColumns[index] - 1, documented[index].size()),
              documented[index])
        << "example " << index + 1 << ": " << cards[index];
  }
}

}  // namespace
}  // namespace talven
