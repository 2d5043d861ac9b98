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

#include "install/build_tree.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"
#include "transport/error_catalog.h"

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
  RunOptions check;
  check.executable = prefix.file("bin/talven-check");
  check.arguments = {"--version"};
  EXPECT_EQ(runProgram(check).standardOutput, "talven-check " + std::string(talvenVersion) + "\n");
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
  bool operator==(const DocumentedError&) const = default;
};

std::string describe(const DocumentedError& error) {
  return "F" + std::to_string(error.number) + "  " + error.message +
         (error.meaning.empty() ? "" : " / " + error.meaning);
}

// One line for each entry that differs, in order, so a failure names just
// the numbers that drifted.
std::string differences(const std::vector<DocumentedError>& documented,
                        const std::vector<DocumentedError>& program) {
  std::string report;
  for (size_t index = 0; index < std::max(documented.size(), program.size()); ++index) {
    const bool inDocument = index < documented.size();
    const bool inProgram = index < program.size();
    if (inDocument && inProgram && documented[index] == program[index]) continue;
    report += "\n  entry " + std::to_string(index + 1) + ": document has " +
              (inDocument ? describe(documented[index]) : "nothing") + "\n           program has " +
              (inProgram ? describe(program[index]) : "nothing");
  }
  return report;
}

std::string foldBlanks(std::string_view text) {
  std::string folded;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (folded.empty() || folded.back() == ' ')) continue;
    folded += blank ? ' ' : c;
  }
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

std::vector<DocumentedError> catalogErrors(bool withMeaning) {
  std::vector<DocumentedError> errors;
  for (const ErrorEntry& entry : errorCatalog()) {
    errors.push_back({static_cast<int>(entry.number), std::string(entry.message),
                      withMeaning ? foldBlanks(entry.meaning) : ""});
  }
  return errors;
}

bool isErrorNumber(std::string_view text) {
  return text.size() == 5 && text[0] == 'F' &&
         text.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

bool isEntryLine(std::string_view line) {
  return line.size() > 7 && isErrorNumber(line.substr(0, 5)) && line.substr(5, 2) == "  ";
}

// The read-me's table: in the section "10. ERROR MESSAGES", each line
// "Fnnnn  MESSAGE" followed by the meaning on lines indented by 7 blanks.
std::vector<DocumentedError> readMeErrors(const std::string& readMe) {
  std::vector<DocumentedError> errors;
  std::istringstream lines(
      readMe.substr(std::min(readMe.find("\n10. ERROR MESSAGES\n"), readMe.size())));
  for (std::string line; std::getline(lines, line);) {
    if (isEntryLine(line)) {
      errors.push_back({std::stoi(line.substr(1, 4)), line.substr(7), ""});
    } else if (!errors.empty() && line.starts_with("       ")) {
      errors.back().meaning = foldBlanks(errors.back().meaning + " " + line);
    }
  }
  return errors;
}

std::string unescapeRoff(std::string text) {
  for (const auto& [escape, plain] : std::vector<std::pair<std::string, std::string>>{
           {"\\(aq", "'"}, {"\\-", "-"}, {"\\e", "\\"}}) {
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
    errors.push_back({std::stoi(line.substr(4, 4)), unescapeRoff(message), ""});
  }
  return errors;
}

TEST(ReadMeTest, ErrorTableIsTheProgramsOwn) {
  const std::string readMe = readFile(sourceDir + "/TALVEN.RME");
  ASSERT_NE(readMe.find("\n10. ERROR MESSAGES\n"), std::string::npos);
  EXPECT_EQ(differences(readMeErrors(readMe), catalogErrors(true)), "") << "TALVEN.RME";
  EXPECT_EQ(
      differences(manualPageErrors(readFile(sourceDir + "/doc/talven.1")), catalogErrors(false)),
      "")
      << "doc/talven.1";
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
