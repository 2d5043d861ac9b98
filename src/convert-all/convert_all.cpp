// Finding the files, running talven on each and putting its cards in place.
#include "convert-all/convert_all.h"

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/windows_habits.h"
#include "platform/windows_names.h"
#include "talven_version.h"

namespace talven::convert_all {
namespace {

// One .dat file to expand.
struct Job {
  std::string input;  // the name talven is given: its folder's name and its own
  std::string shown;  // how its line on the screen names it
};

// The jobs of one word of the command line.
struct Source {
  std::string folder;  // the folder as its heading shows it; empty for a file named alone
  std::vector<Job> jobs;
};

struct Tally {
  int expanded = 0;
  std::vector<std::string> failed;  // the inputs that failed, as given to talven
};

// What talven is given on its standard input: the expansion option.
constexpr std::string_view expansionAnswer = "1\n";
constexpr std::string_view datExtension = ".dat";
constexpr std::string_view cardExtension = ".cd144";

void writeLines(platform::Handle stream, std::string_view text) {
  const std::string shown = platform::withMessageLineEnds(text);
  platform::writeAll(stream, shown.data(), static_cast<long>(shown.size()));
}

void say(std::string_view text) { writeLines(platform::standardOutput(), text); }

void complain(std::string_view text) {
  writeLines(platform::standardError(), "convert-all: " + std::string(text) + "\n");
}

std::string programName() { return platform::programFileName("convert-all"); }
std::string talvenName() { return platform::programFileName("talven"); }

std::string usageText() {
  const std::string self = programName();
  const std::string talven = talvenName();
  return "Usage: " + self + " [FOLDER | NAME.dat]...\n\n" +
         "Expands every .dat file of each FOLDER, and each NAME.dat, into NAME.cd144\n"
         "beside it, with the " +
         talven + " beside " + self + ".\n" +
         "Given no word, it takes the .dat files of its own folder. Drop a folder,\n"
         "or .dat files, on " +
         self + ", or name them:\n\n" + "    " + self + " C:\\obs\\january\n" + "    " + self +
         " \"C:\\R&D 100%\\0101.dat\" C:\\obs\\february\n\n" +
         "Each run writes a temporary file beside NAME.dat, which replaces NAME.cd144\n"
         "only when the run succeeds: a file that fails leaves no part of a card file,\n"
         "and an earlier NAME.cd144 stays as it was. An input without observations\n"
         "gives an empty NAME.cd144. Every character of a name is taken as it is.\n\n"
         "Exit status: 0 when every file was expanded, 1 when one failed, 2 when\n"
         "nothing was run (no .dat file, a folder that cannot be listed, no " +
         talven + ").\n";
}

std::string versionLine() { return "convert-all " + std::string(talvenVersion) + "\n"; }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The folder part of a path, its separator kept ("C:\talven\").
std::string folderPartOf(std::string_view path) {
  return std::string(path.substr(0, platform::lastPartStart(path)));
}

// A folder's name as a line shows it: without a separator at its end,
// unless it is all there is ("C:\", "/").
std::string_view shownFolder(std::string_view folder) {
  while (folder.size() > 1 && isSeparator(folder.back()) &&
         !(folder.size() == 3 && folder[1] == ':')) {
    folder.remove_suffix(1);
  }
  return folder;
}

std::string inFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  const bool ended =
      path.empty() || isSeparator(path.back()) || (path.size() == 2 && path[1] == ':');
  if (!ended) path += platform::commandShell() == platform::CommandShell::windowsCmd ? '\\' : '/';
  return path + std::string(name);
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// NAME.dat, in any letter case, with a NAME.
bool isDatFile(std::string_view name) {
  const std::string_view last = name.substr(platform::lastPartStart(name));
  if (last.size() <= datExtension.size()) return false;
  const std::string_view extension = last.substr(last.size() - datExtension.size());
  for (size_t index = 0; index < extension.size(); ++index) {
    if (lowerCase(extension[index]) != datExtension[index]) return false;
  }
  return true;
}

std::string withoutDatExtension(std::string_view input) {
  return std::string(input.substr(0, input.size() - datExtension.size()));
}

// A new, empty file beside the input, named by chance so that two runs
// never share one: NAME.1a2b3c4d.cd144-partial.
bool createTemporaryFile(const std::string& input, std::string& name, platform::Failure& failure) {
  std::random_device chance;
  for (int tries = 0; tries < 16; ++tries) {
    std::array<char, 9> digits{};
    const unsigned value = chance();
    for (int index = 0; index < 8; ++index) {
      digits[static_cast<size_t>(index)] = "0123456789abcdef"[(value >> (28 - 4 * index)) & 15U];
    }
    name =
        withoutDatExtension(input) + "." + digits.data() + std::string(cardExtension) + "-partial";
    platform::Handle handle = platform::noHandle;
    failure = platform::createNewFile(name.c_str(), handle);
    if (!failure.failed()) {
      failure = platform::closeHandle(handle);
      if (!failure.failed()) return true;
      platform::removeFile(name.c_str());
    }
  }
  return false;
}

bool collectFolder(const std::string& folder, std::string_view shown,
                   std::vector<Source>& sources) {
  std::vector<std::string> names;
  const platform::Failure failure = platform::matchingFiles(folder, "*.dat", names);
  if (failure.failed()) {
    complain("cannot list the folder " + std::string(shown) + ": " +
             std::string(platform::failureReason(failure)));
    return false;
  }
  Source source{std::string(shown), {}};
  for (const std::string& name : names) {
    if (isDatFile(name)) source.jobs.push_back(Job{inFolder(folder, name), name});
  }
  sources.push_back(std::move(source));
  return true;
}

// Every word is looked at before anything is run: a word that names no
// folder or .dat file stops the program with nothing converted.
bool collectWord(const std::string& word, std::vector<Source>& sources) {
  switch (platform::pathKind(word.c_str())) {
    case platform::PathKind::folder: return collectFolder(word, shownFolder(word), sources);
    case platform::PathKind::file:
      if (!isDatFile(word)) {
        complain(word + ": not a .dat file");
        return false;
      }
      // With a folder part the name is a file for talven, never a device
      // ("con.dat" would read the keyboard).
      sources.push_back(
          Source{{}, {Job{platform::hasFolderPart(word) ? word : inFolder(".", word), word}}});
      return true;
    case platform::PathKind::none: break;
  }
  // Windows keeps such a name for a device in every folder: no path
  // reaches a file of that name there.
  const bool reserved = platform::commandShell() == platform::CommandShell::windowsCmd &&
                        platform::windowsRefusesName(word);
  complain(word + (reserved ? ": a name Windows keeps for a device; rename the file"
                            : ": no such file or folder"));
  return false;
}

int jobCount(const std::vector<Source>& sources) {
  int count = 0;
  for (const Source& source : sources) count += static_cast<int>(source.jobs.size());
  return count;
}

std::string listOfFolders(const std::vector<Source>& sources) {
  std::string list;
  for (const Source& source : sources) {
    if (!list.empty()) list += ", ";
    list += source.folder;
  }
  return list;
}

void reportFailure(const Job& job, std::string_view why, Tally& tally) {
  std::string line = "  " + job.shown + " FAILED";
  if (!why.empty()) line += ": " + std::string(why);
  say(line + "\n");
  tally.failed.push_back(job.input);
}

std::string because(std::string_view what, platform::Failure failure) {
  return std::string(what) + ": " + std::string(platform::failureReason(failure));
}

// Runs talven on one file; false when an interrupt (Ctrl-C) ended the run,
// which ends this program too.
bool expand(const std::string& talven, const Job& job, Tally& tally) {
  std::string temporary;
  platform::Failure failure;
  if (!createTemporaryFile(job.input, temporary, failure)) {
    reportFailure(job, because("no file can be made beside it", failure), tally);
    return true;
  }
  int status = -1;
  failure = platform::runProgram(talven, {job.input, temporary}, expansionAnswer, status);
  if (platform::interruptRecorded() || (!failure.failed() && platform::endedByInterrupt(status))) {
    platform::removeFile(temporary.c_str());
    return false;
  }
  if (failure.failed() || status != 0) {
    platform::removeFile(temporary.c_str());
    reportFailure(
        job, failure.failed() ? because(talvenName() + " cannot be started", failure) : "", tally);
    return true;
  }
  const std::string cards = withoutDatExtension(job.input) + std::string(cardExtension);
  failure = platform::replaceFile(temporary.c_str(), cards.c_str());
  if (failure.failed()) {
    platform::removeFile(temporary.c_str());
    reportFailure(job, because(cards + " cannot be replaced", failure), tally);
    return true;
  }
  ++tally.expanded;
  say("  " + job.shown + "\n");
  return true;
}

void writeSummary(const Tally& tally, int total) {
  std::string text = "\n";
  if (!tally.failed.empty()) {
    text += "These files failed:\n";
    for (const std::string& name : tally.failed) text += "  " + name + "\n";
  }
  text += std::to_string(tally.expanded) + " of " + std::to_string(total) +
          " .dat files expanded, " + std::to_string(tally.failed.size()) + " failed.\n";
  say(text);
}

// --help, /? where cmd is the shell, --version: answered alone.
bool answeredAlone(std::string_view word) {
  const bool cmdHelp =
      word == "/?" && platform::commandShell() == platform::CommandShell::windowsCmd;
  if (word == "--help" || word == "-h" || cmdHelp) {
    say(usageText());
    return true;
  }
  if (word == "--version" || word == "-V") {
    say(versionLine());
    return true;
  }
  return false;
}

}  // namespace

int runConvertAll(int wordCount, const char* const* words) {
  platform::prepareStandardStreams();
  platform::recordInterrupts();
  if (wordCount == 1 && answeredAlone(words[0])) return statusAllExpanded;
  const std::string ownFolder = folderPartOf(platform::ownProgramPath());
  const std::string talven = ownFolder + talvenName();
  if (ownFolder.empty() || platform::pathKind(talven.c_str()) != platform::PathKind::file) {
    complain(talvenName() + " must be in the folder of " + programName() + ", but " +
             (ownFolder.empty() ? talvenName() : talven) + " is not there");
    return statusNothingRun;
  }
  std::vector<Source> sources;
  if (wordCount == 0 && !collectFolder(ownFolder, shownFolder(ownFolder), sources)) {
    return statusNothingRun;
  }
  for (int index = 0; index < wordCount; ++index) {
    if (!collectWord(words[index], sources)) return statusNothingRun;
  }
  const int total = jobCount(sources);
  if (total == 0) {
    std::string folders = "no .dat file in ";
    folders += listOfFolders(sources);
    complain(folders);
    std::string usage = "\n";
    usage += usageText();
    say(usage);
    return statusNothingRun;
  }
  Tally tally;
  for (const Source& source : sources) {
    if (!source.folder.empty()) say("Expanding the .dat files in " + source.folder + "\n");
    for (const Job& job : source.jobs) {
      if (!expand(talven, job, tally)) platform::endAsInterrupted();
    }
  }
  writeSummary(tally, total);
  return tally.failed.empty() ? statusAllExpanded : statusSomeFailed;
}

}  // namespace talven::convert_all
