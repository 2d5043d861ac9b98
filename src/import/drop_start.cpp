// The drop's words and its question.
#include "import/drop_start.h"

#include <cstdint>

#include "import/report_choice.h"
#include "platform/windows_habits.h"

namespace talven::import {

// Tells a drop from a typed command, asks for the one thing a drop lacks, the time zone, and
// builds the full list of words from both. An empty word, or one starting with '-', even "-"
// alone, makes it no drop.
bool isDropOfFiles(const std::vector<std::string_view>& words) {
  if (words.empty()) return false;
  for (const std::string_view word : words) {
    if (word.empty() || word[0] == '-' || word == "/?") return false;
  }
  return true;
}

std::string outputBesideInput(std::string_view input) {
  const std::size_t start = platform::namePartStart(input);
  std::string_view name = input.substr(start);
  const std::size_t dot = name.rfind('.');
  // Only the last part of the name counts, in either case: "2014.GZ" becomes "2014.dat", while
  // "a.txt" becomes "a.txt.dat". A file named just ".gz" keeps its name, which would otherwise be
  // empty.
  if (dot != std::string_view::npos && dot > 0) {
    std::string extension(name.substr(dot));
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (extension == ".gz") name = name.substr(0, dot);
  }
  return std::string(input.substr(0, start)) + std::string(name) + ".dat";
}

// Joined by appending: GCC 12's optimiser takes a text added to a short
// one for an overlapping copy.
std::string notATimeZone(std::string_view answer) {
  std::string text = "'";
  text += answer;
  text += "' is not hours from UTC from -12 to +14.\r\n";
  return text;
}

std::optional<std::string> askForTimeZone(platform::Handle keyboard, platform::Handle screen) {
  for (;;) {
    platform::writeAll(screen, timeZoneQuestion.data(), static_cast<long>(timeZoneQuestion.size()));
    std::string answer;
    if (!platform::readAnswerLine(keyboard, answer)) return std::nullopt;
    while (!answer.empty() && answer.back() == ' ') answer.pop_back();
    while (!answer.empty() && answer.front() == ' ') answer.erase(0, 1);
    std::int32_t minutes = 0;
    // The minutes serve only as a test; the answer's text is returned, to stand after --time-zone
    // as if typed.
    if (parseTimeZone(answer, minutes)) return answer;
    const std::string note = notATimeZone(answer);
    platform::writeAll(screen, note.data(), static_cast<long>(note.size()));
  }
}

// Needs at least one file, since front() names the output; isDropOfFiles refuses an empty list.
std::vector<std::string> dropWords(const std::vector<std::string_view>& files,
                                   const std::string& zone) {
  std::vector<std::string> words{"--time-zone", zone};
  for (const std::string_view file : files) words.emplace_back(file);
  words.push_back(outputBesideInput(files.front()));
  return words;
}

}  // namespace talven::import
