// The rules of Windows users' habits, as plain functions.
#include "platform/windows_habits.h"

#include <cstdlib>

namespace talven::platform {
namespace {

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool holdsWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

// A count of 1 means this process is alone on its console. Started from a shell, it would share
// the console with that shell and the count would be at least 2. Window visibility plays no part
// here.
bool isDropLikeStart(const ConsoleFacts& facts) {
  return facts.inputIsConsole && facts.outputIsConsole && facts.attachedProcesses == 1;
}

bool testConsoleFacts(ConsoleFacts& facts) {
  const char* given = std::getenv("TALVEN_TEST_CONSOLE");
  if (given == nullptr) return false;
  const std::string_view value = given;
  // An unknown value counts as no value: the facts stay untouched and the caller asks the system
  // instead.
  if (value != "own-window" && value != "own-hidden-window" && value != "shared") return false;
  facts.inputIsConsole = true;
  facts.outputIsConsole = true;
  facts.windowVisible = value != "own-hidden-window";
  facts.attachedProcesses = value == "shared" ? 2 : 1;
  return true;
}

std::string replaceQuestion(std::string_view name, std::string_view hint) {
  std::string text = "The output file ";
  text += name;
  text += " already exists; this run would replace it.\r\n";
  if (!hint.empty()) {
    text += hint;
    text += "\r\n";
  }
  text += "Replace it? Type Y to replace it, N to keep it, then Enter: ";
  return text;
}

// Only the first character after leading blanks decides, so " yes" replaces, while an empty answer
// keeps the file.
bool answerReplaces(std::string_view answer) {
  const std::string_view given = trimBlanks(answer);
  return !given.empty() && (given.front() == 'Y' || given.front() == 'y');
}

std::string keptFileNote(std::string_view name) {
  std::string text(name);
  text += " is kept as it was; nothing was written.";
  return text;
}

// Reads byte by byte so that nothing past the line end is taken from the keyboard's stream. An
// empty line still returns true; false means that not one byte came. After 256 bytes the rest of
// the line stays unread.
bool readAnswerLine(Handle keyboard, std::string& answer) {
  answer.clear();
  char c = 0;
  int count = 0;
  bool any = false;
  while (answer.size() < 256 && !readSome(keyboard, &c, 1, count).failed() && count == 1) {
    any = true;
    if (c == '\n') break;
    answer += c;
  }
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return any;
}

bool askToReplace(std::string_view name, std::string_view hint, Handle keyboard, Handle screen) {
  const std::string question = replaceQuestion(name, hint);
  writeAll(screen, question.data(), static_cast<long>(question.size()));
  std::string answer;
  // The result can be ignored: end of input or a failed read at the start leaves the answer empty,
  // which keeps the file.
  readAnswerLine(keyboard, answer);
  if (answerReplaces(answer)) return true;
  const std::string note = keptFileNote(name) + "\r\n";
  writeAll(screen, note.data(), static_cast<long>(note.size()));
  return false;
}

std::string_view nameInAnswer(std::string_view answer, CommandShell shell) {
  const std::string_view name = trimBlanks(answer);
  // The size check comes first because a lone quote is both front and back, and size() - 2 would
  // wrap around.
  if (shell != CommandShell::windowsCmd || name.size() < 2 || name.front() != '"' ||
      name.back() != '"') {
    return name;
  }
  return trimBlanks(name.substr(1, name.size() - 2));
}

std::string withMessageLineEnds(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') {
      converted += messageLineEnd();
    } else {
      converted += c;
    }
  }
  return converted;
}

// Gives 2 for "C:a.txt", 4 for "dir/b" and 0 for a bare name. A colon counts only at index 1.
size_t lastPartStart(std::string_view name) {
  size_t start = 0;
  for (size_t index = 0; index < name.size(); ++index) {
    if (name[index] == '/' || name[index] == '\\' || (index == 1 && name[index] == ':')) {
      start = index + 1;
    }
  }
  return start;
}

// A wildcard in the folder part rules the word out: "a*\b?.c" is taken literally.
bool isWildcardWord(std::string_view word, CommandShell shell) {
  const size_t split = lastPartStart(word);
  return shell == CommandShell::windowsCmd && holdsWildcard(word.substr(split)) &&
         !holdsWildcard(word.substr(0, split));
}

// Adds at least one name in every case; true means the names came from a match. With "src\*.c" and
// a found "a.c", the folder is put back to give "src\a.c".
bool appendNamesOfFileWord(std::string_view word, CommandShell shell,
                           std::vector<std::string>& names) {
  const size_t split = lastPartStart(word);
  const std::string_view folder = word.substr(0, split);
  const std::string_view pattern = word.substr(split);
  std::vector<std::string> found;
  if (isWildcardWord(word, shell) && !matchingFiles(folder, pattern, found).failed() &&
      !found.empty()) {
    for (const std::string& name : found) names.push_back(std::string(folder) + name);
    return true;
  }
  // A pattern that matches nothing, or whose search fails, is passed on as typed.
  names.emplace_back(word);
  return false;
}

}  // namespace talven::platform
