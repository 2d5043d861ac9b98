// Finding the files, planning every card file before anything runs,
// running talven on each and putting its cards in place.
#include "convert-all/convert_all.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_catalog.h"
#include "core/output_guard.h"
#include "core/text_builder.h"
#include "platform/platform.h"
#include "platform/windows_habits.h"
#include "platform/windows_names.h"
#include "talven_version.h"

namespace talven::convert_all {
namespace {

// What the plan makes of one .dat file.
enum class Plan : std::uint8_t {
  expand,  // talven is run on it
  refuse,  // not run: it counts as failed, and `why` says why
  skip,    // not run and not counted: `why` says why
  repeat,  // the same file as an earlier job: dropped without a word
};

// One .dat file to expand.
struct Job {
  std::string input;         // the name talven is given: its folder's name and its own
  std::string shown;         // how its line on the screen names it, before escaping
  std::string cards;         // NAME.cd144, beside it
  bool named = false;        // named on the command line itself, not found in a folder
  Plan plan = Plan::expand;  // what is done with it
  std::string why;           // for a refused or skipped job, the reason shown
};

// The jobs of one word of the command line.
struct Source {
  std::string folder;  // the folder as its heading shows it; empty for files named alone
  std::vector<Job> jobs;
};

struct Tally {
  int expanded = 0;
  std::vector<std::string> failed;  // the inputs that failed, as given to talven
  bool listLost = false;            // a line of the list could not be written
};

// What talven is given on its standard input: the expansion option.
constexpr std::string_view expansionAnswer = "1\n";
constexpr std::string_view datExtension = ".dat";
constexpr std::string_view cardExtension = ".cd144";

platform::Failure writeLines(platform::Handle stream, std::string_view text) {
  const std::string shown = platform::withMessageLineEnds(text);
  return platform::writeAll(stream, shown.data(), static_cast<long>(shown.size()));
}

platform::Failure say(std::string_view text) {
  return writeLines(platform::standardOutput(), text);
}

void complain(std::string_view text) {
  writeLines(platform::standardError(), "convert-all: " + std::string(text) + "\n");
}

// The list goes on after a line is lost, since the cards matter more than
// the list; the exit status and one message tell that it is incomplete.
void sayInList(std::string_view text, Tally& tally) {
  const platform::Failure failure = say(text);
  if (!failure.failed() || tally.listLost) return;
  tally.listLost = true;
  complain("the list cannot be written: " + std::string(platform::failureReason(failure)));
}

std::string programName() { return platform::programFileName("convert-all"); }
std::string talvenName() { return platform::programFileName("talven"); }

std::string usageText() {
  const std::string self = programName();
  const std::string talven = talvenName();
  return "Usage: " + self + " [FOLDER | NAME.dat]...\n\n" +
         "Expands every .dat file of each FOLDER (not of its subfolders), and each\n"
         "NAME.dat, into NAME.cd144 beside it, with the " +
         talven + " beside " + self + ".\n" +
         "Given no word, it takes the .dat files of its own folder. Drop a folder,\n"
         "or .dat files, on " +
         self + ", or name them (in cmd, * and ? match names):\n\n" + "    " + self +
         " C:\\obs\\january\n" + "    " + self +
         " \"C:\\R&D 100%\\0101.dat\" C:\\obs\\feb*.dat\n\n" +
         "Each run writes a temporary file beside NAME.dat, which replaces NAME.cd144\n"
         "only when the run succeeds: a file that fails leaves no part of a card file,\n"
         "and an earlier NAME.cd144 stays as it was. A NAME.cd144 that may not be\n"
         "written, or that is an input, is refused. An input without observations\n"
         "gives an empty NAME.cd144. Every character of a name is taken as it is.\n\n"
         "Exit status: 0 when every file was expanded, 1 when one failed or was\n"
         "refused, 2 when nothing was run (no .dat file, a folder that cannot be\n"
         "listed, no " +
         talven + ") or the list could not be written.\n";
}

std::string versionLine() { return "convert-all " + std::string(talvenVersion) + "\n"; }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool cmdIsTheShell() { return platform::commandShell() == platform::CommandShell::windowsCmd; }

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
  if (!ended) path += cmdIsTheShell() ? '\\' : '/';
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

// A job for a .dat file. With a folder part the name is a file for talven,
// never a device ("con.dat" would read the keyboard).
Job jobFor(const std::string& path, std::string shown, bool named) {
  Job job;
  job.input = platform::hasFolderPart(path) ? path : inFolder(".", path);
  job.shown = std::move(shown);
  job.cards = withoutDatExtension(job.input) + std::string(cardExtension);
  job.named = named;
  return job;
}

// The longest last part of a name that file systems take (255 bytes, or
// on Windows 255 UTF-16 units, which are never more than the bytes).
constexpr size_t longestNamePart = 255;

// NAME.1a2b3c4d.cd144-partial beside the input, with NAME cut short, at
// a character's first byte, where the whole would be longer than a name
// may be: any input's card file has a temporary file then.
std::string temporaryName(const std::string& input, std::string_view digits) {
  std::string tail = ".";
  tail += digits;
  tail += cardExtension;
  tail += "-partial";
  std::string name = withoutDatExtension(input);
  const size_t partStart = platform::lastPartStart(name);
  const size_t room = longestNamePart - tail.size();
  if (name.size() - partStart > room) {
    size_t end = partStart + room;
    while (end > partStart && (static_cast<unsigned char>(name[end]) & 0xC0U) == 0x80U) --end;
    name.resize(end);
  }
  return name + tail;
}

// A new, empty file beside the input, named by chance so that two runs
// never share one, and made new, so that no file planted under that name
// is written.
bool createTemporaryFile(const std::string& input, std::string& name, platform::Failure& failure) {
  std::random_device chance;
  for (int tries = 0; tries < 16; ++tries) {
    std::array<char, 9> digits{};
    const unsigned value = chance();
    for (int index = 0; index < 8; ++index) {
      digits[static_cast<size_t>(index)] = "0123456789abcdef"[(value >> (28 - 4 * index)) & 15U];
    }
    name = temporaryName(input, std::string_view(digits.data(), 8));
    platform::Handle handle = platform::noHandle;
    failure = platform::createNewFile(name.c_str(), handle);
    if (failure.kind == platform::FailureKind::alreadyExists) continue;
    if (failure.failed()) return false;
    failure = platform::closeHandle(handle);
    if (!failure.failed()) return true;
    platform::removeFile(name.c_str());
    return false;
  }
  return false;
}

bool collectFolder(const std::string& folder, std::string_view shown,
                   std::vector<Source>& sources) {
  std::vector<std::string> names;
  const platform::Failure failure = platform::matchingFiles(folder, "*.dat", names);
  if (failure.failed()) {
    complain("cannot list the folder " + shownName(shown) + ": " +
             std::string(platform::failureReason(failure)));
    return false;
  }
  Source source{std::string(shown), {}};
  for (const std::string& name : names) {
    if (isDatFile(name)) source.jobs.push_back(jobFor(inFolder(folder, name), name, false));
  }
  sources.push_back(std::move(source));
  return true;
}

// cmd leaves `*` and `?` to the program, as talven-check takes them: the
// .dat files that match, each a job of its own. Other files that match
// are passed over, as a folder's are.
bool collectMatches(const std::string& word, std::vector<Source>& sources) {
  std::vector<std::string> names;
  if (!platform::appendNamesOfFileWord(word, platform::CommandShell::windowsCmd, names)) {
    complain(shownName(word) + ": " + std::string(platform::unmatchedPatternReason));
    return false;
  }
  Source source;
  for (const std::string& name : names) {
    if (isDatFile(name)) source.jobs.push_back(jobFor(name, name, false));
  }
  if (source.jobs.empty()) {
    complain(shownName(word) + ": it matches no .dat file");
    return false;
  }
  sources.push_back(std::move(source));
  return true;
}

// cmd hands a quoted folder with a backslash at its end ("C:\obs\") over
// as C:\obs" (the backslash escapes the quote); no Windows name holds a
// quote, so the word meant the folder.
std::string wordAsMeant(std::string word) {
  if (cmdIsTheShell() && word.size() > 1 && word.back() == '"') word.back() = '\\';
  return word;
}

// Every word is looked at before anything is run: a word that names no
// folder or .dat file stops the program with nothing converted.
bool collectWord(const std::string& given, std::vector<Source>& sources) {
  const std::string word = wordAsMeant(given);
  if (platform::isWildcardWord(word, platform::commandShell())) {
    return collectMatches(word, sources);
  }
  switch (platform::pathKind(word.c_str())) {
    case platform::PathKind::folder: return collectFolder(word, shownFolder(word), sources);
    case platform::PathKind::file:
      if (!isDatFile(word)) {
        complain(shownName(word) + ": not a .dat file");
        return false;
      }
      sources.push_back(Source{{}, {jobFor(word, word, true)}});
      return true;
    case platform::PathKind::none: break;
  }
  // Windows keeps such a name for a device in every folder: no path
  // reaches a file of that name there.
  const bool reserved = cmdIsTheShell() && platform::windowsRefusesName(word);
  complain(shownName(word) + (reserved ? ": a name Windows keeps for a device; rename the file"
                                       : ": no such file or folder"));
  return false;
}

// An input: the same file as an earlier one is dropped, whatever names
// reach it; what is no regular file is passed over, since talven could
// wait on a pipe for ever; standard output's or error's file would be
// read while the list is written to it.
void planInput(Job& job, OutputGuard& seen, OutputGuard& guard) {
  const platform::FileReach reach = platform::reachOfName(job.input.c_str());
  if (!reach.regularFile) {
    job.plan = Plan::skip;
    job.why = "not a regular file";
    return;
  }
  if (fileOverwritten(seen, reach) != FilePart::none) {
    job.plan = Plan::repeat;
    return;
  }
  holdFile(seen, FilePart::input, reach);
  const FilePart part = fileOverwritten(guard, reach);
  if (part == FilePart::standardOutput || part == FilePart::standardError) {
    job.plan = job.named ? Plan::refuse : Plan::skip;
    job.why = "it " + std::string(refusalWords(part));
    return;
  }
  holdFile(guard, FilePart::input, reach);
}

// A card file: never an input, another job's card file or a standard
// stream's file (a.dat and a.DAT would both write a.cd144 where letter
// case tells names apart), and never what is not a regular file.
void planCards(Job& job, OutputGuard& guard) {
  const platform::FileReach reach = platform::reachOfName(job.cards.c_str());
  const FilePart part = admitOutput(guard, reach);
  if (part != FilePart::none) {
    job.plan = Plan::refuse;
    job.why = shownName(job.cards) + " " + std::string(refusalWords(part));
  } else if (reach.found && !reach.regularFile) {
    job.plan = Plan::refuse;
    job.why = shownName(job.cards) + " is not a regular file";
  }
}

// Every job is planned before the first runs: every input is held before
// any card file is asked about, so that no card file is an input named
// later. The card files' reaches point into the jobs' names, which stay.
void planJobs(std::vector<Source>& sources) {
  OutputGuard seen;
  OutputGuard guard;
  startOutputGuard(guard);
  for (Source& source : sources) {
    for (Job& job : source.jobs) planInput(job, seen, guard);
  }
  for (Source& source : sources) {
    for (Job& job : source.jobs) {
      if (job.plan == Plan::expand) planCards(job, guard);
    }
  }
  for (Source& source : sources) {
    std::erase_if(source.jobs, [](const Job& job) { return job.plan == Plan::repeat; });
  }
}

int jobCount(const std::vector<Source>& sources, bool counted) {
  int count = 0;
  for (const Source& source : sources) {
    for (const Job& job : source.jobs) count += (job.plan != Plan::skip) == counted ? 1 : 0;
  }
  return count;
}

std::string listOfFolders(const std::vector<Source>& sources) {
  std::string list;
  for (const Source& source : sources) {
    if (source.folder.empty()) continue;
    if (!list.empty()) list += ", ";
    list += shownName(source.folder);
  }
  return list;
}

void reportFailure(const Job& job, std::string_view why, Tally& tally) {
  std::string line = "  " + shownName(job.shown) + " FAILED";
  if (!why.empty()) line += ": " + std::string(why);
  sayInList(line + "\n", tally);
  tally.failed.push_back(job.input);
}

std::string because(std::string_view what, platform::Failure failure) {
  return std::string(what) + ": " + std::string(platform::failureReason(failure));
}

// Windows starts a program from a path of 260 characters or more only by
// its short name, which not every disk keeps: the way out is a shorter one.
std::string notStarted(const std::string& talven, platform::Failure failure) {
  std::string why = because(talvenName() + " cannot be started", failure);
  constexpr size_t longestStartedPath = 259;
  if (cmdIsTheShell() && talven.size() > longestStartedPath) {
    why += " (its path is too long for Windows to start it from a disk without short names:"
           " move the programs to a folder of a shorter path)";
  }
  return why;
}

// talven refuses an output it may not open for writing (F6414); the
// rename would replace such a file all the same, so it is asked here.
// Opening it for writing, without emptying it, changes nothing.
bool cardsMayBeWritten(const Job& job) {
  if (platform::pathKind(job.cards.c_str()) != platform::PathKind::file) return true;
  platform::Handle handle = platform::noHandle;
  const platform::Failure failure = platform::openForWriting(job.cards.c_str(), handle);
  if (failure.failed()) return failure.kind != platform::FailureKind::accessDenied;
  platform::closeHandle(handle);
  return true;
}

bool isEmptyFile(const std::string& name) {
  platform::Handle handle = platform::noHandle;
  if (platform::openForReading(name.c_str(), handle).failed()) return false;
  std::uint64_t size = 1;
  const platform::Failure failure = platform::fileSize(handle, size);
  platform::closeHandle(handle);
  return !failure.failed() && size == 0;
}

// Runs talven on one file; false when an interrupt (Ctrl-C) ended the run,
// which ends this program too.
bool expand(const std::string& talven, const Job& job, Tally& tally) {
  if (!cardsMayBeWritten(job)) {
    reportFailure(job,
                  shownName(job.cards) + ": F" +
                      std::to_string(static_cast<int>(ErrorNumber::accessDenied)) + " - " +
                      std::string(errorMessage(ErrorNumber::accessDenied)),
                  tally);
    return true;
  }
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
    reportFailure(job, failure.failed() ? notStarted(talven, failure) : "", tally);
    return true;
  }
  const bool empty = isEmptyFile(temporary);
  failure = platform::replaceFile(temporary.c_str(), job.cards.c_str());
  if (failure.failed()) {
    platform::removeFile(temporary.c_str());
    reportFailure(job, because(shownName(job.cards) + " cannot be replaced", failure), tally);
    return true;
  }
  ++tally.expanded;
  sayInList(
      "  " + shownName(job.shown) + (empty ? ": no observations: an empty card file" : "") + "\n",
      tally);
  return true;
}

// Runs one planned job; false when an interrupt ended it.
bool runJob(const std::string& talven, const Job& job, Tally& tally) {
  switch (job.plan) {
    case Plan::refuse: reportFailure(job, job.why, tally); return true;
    case Plan::skip:
      sayInList("  " + shownName(job.shown) + " skipped: " + job.why + "\n", tally);
      return true;
    default: return expand(talven, job, tally);
  }
}

// The files that failed and the counts; after an interrupt, what was
// finished before it.
void writeSummary(Tally& tally, int total, bool interrupted) {
  std::string text = "\n";
  if (!tally.failed.empty()) {
    text += "These files failed:\n";
    for (const std::string& name : tally.failed) text += "  " + shownName(name) + "\n";
  }
  const int finished = tally.expanded + static_cast<int>(tally.failed.size());
  if (interrupted) text += "Interrupted: ";
  text += std::to_string(tally.expanded) + " of " + std::to_string(total) +
          " .dat files expanded, " + std::to_string(tally.failed.size()) + " failed";
  if (interrupted) text += ", " + std::to_string(total - finished) + " not finished";
  sayInList(text + ".\n", tally);
}

// --help, /? where cmd is the shell, --version: answered alone, true when
// the word is one of them; `status` tells whether the answer was written.
bool answeredAlone(std::string_view word, int& status) {
  const bool cmdHelp = word == "/?" && cmdIsTheShell();
  std::string answer;
  if (word == "--help" || word == "-h" || cmdHelp) answer = usageText();
  if (word == "--version" || word == "-V") answer = versionLine();
  if (answer.empty()) return false;
  status = say(answer).failed() ? statusNothingRun : statusAllExpanded;
  return true;
}

// Runs the planned jobs in order under each folder's heading; an
// interrupt ends the program once the summary shows what was finished.
int runPlan(const std::string& talven, const std::vector<Source>& sources, int total) {
  Tally tally;
  for (const Source& source : sources) {
    if (!source.folder.empty()) {
      sayInList("Expanding the .dat files in " + shownName(source.folder) + "\n", tally);
    }
    for (const Job& job : source.jobs) {
      if (!platform::interruptRecorded() && runJob(talven, job, tally)) continue;
      writeSummary(tally, total, true);
      platform::endAsInterrupted();
    }
  }
  writeSummary(tally, total, false);
  if (tally.listLost || total == 0) return statusNothingRun;
  return tally.failed.empty() ? statusAllExpanded : statusSomeFailed;
}

}  // namespace

int runConvertAll(int wordCount, const char* const* words) {
  platform::prepareStandardStreams();
  platform::recordInterrupts();
  int answered = statusAllExpanded;
  if (wordCount == 1 && answeredAlone(words[0], answered)) return answered;
  const std::string ownFolder = folderPartOf(platform::ownProgramPath());
  const std::string talven = ownFolder + talvenName();
  if (ownFolder.empty() || platform::pathKind(talven.c_str()) != platform::PathKind::file) {
    complain(talvenName() + " must be in the folder of " + programName() + ", but " +
             shownName(ownFolder.empty() ? talvenName() : talven) + " is not there");
    return statusNothingRun;
  }
  std::vector<Source> sources;
  if (wordCount == 0 && !collectFolder(ownFolder, shownFolder(ownFolder), sources)) {
    return statusNothingRun;
  }
  for (int index = 0; index < wordCount; ++index) {
    if (!collectWord(words[index], sources)) return statusNothingRun;
  }
  planJobs(sources);
  const int total = jobCount(sources, true);
  if (total == 0 && jobCount(sources, false) == 0) {
    complain("no .dat file in " + listOfFolders(sources) + " (subfolders are not searched)");
    say("\n" + usageText());
    return statusNothingRun;
  }
  return runPlan(talven, sources, total);
}

}  // namespace talven::convert_all
