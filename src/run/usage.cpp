// The usage text and the version line.
#include "run/usage.h"

#include <array>

#include "talven_version.h"

namespace talven {
namespace {

// Supplies the texts that answer the help and version options, chosen by an exact, case-sensitive
// match of one command-line word. Both texts are constants fixed when the program is built: the
// usage text is a literal, and the version line is put together from talvenVersion by
// makeVersionLine. informationFor hands out views into them, so a caller owns nothing and the
// views stay valid for the whole run.
constexpr std::string_view usageText =
    "Usage: talven [INPUT [OUTPUT]]\n"
    "       talven --help | --version\n"
    "\n"
    "talven reads a compressed hourly surface data file (one 28-column\n"
    "observation a line) and either reports every missing value on the\n"
    "screen (the edit option) or expands every observation into one\n"
    "79-column line of the CD144 card-image format (the expansion option).\n"
    "\n"
    "It shows a banner and asks for one answer: 1 for the expansion option;\n"
    "0, 2 to 9, a blank or a sign in the first column for the edit option.\n"
    "INPUT names the observation file and OUTPUT the card-image file; a name\n"
    "that is not given is asked for. Every word but --help, -h, --version and\n"
    "-V alone is a file name.\n"
    "\n"
    "Scripted use: the answers are read from standard input one line at a\n"
    "time, so a script pipes them in:\n"
    "\n"
    "    printf '1\\n' | talven obs.dat out.cd144\n"
    "    printf '0\\n' | talven obs.dat > report.txt\n"
    "\n"
    "The exit status is 0 after a normal end and 1 after an error, whose\n"
    "report goes to standard error.\n"
    "\n"
    "TALVEN.RME explains the dialogue, both options and every code, and\n"
    "TALVEN.RME, \"10. ERROR MESSAGES\", what each error number means and\n"
    "what to do about it. It is installed with the program: share/doc/talven/\n"
    "under the installation prefix (/usr/share/doc/talven/TALVEN.RME from\n"
    "the Debian package), or beside talven.exe on Windows.\n";

// "talven " and the version, then a line end.
struct VersionLine {
  // "talven " takes 7 bytes and the line end 1, which leaves 56 for talvenVersion. Because
  // versionLine is constexpr, a longer version would stop the build instead of writing past the
  // array.
  std::array<char, 64> characters{};  // the line's bytes
  std::size_t length = 0;             // bytes in use
};

constexpr VersionLine makeVersionLine() {
  VersionLine line;
  for (const std::string_view part : {std::string_view("talven "), talvenVersion,
                                      std::string_view("\n")}) {
    // `length` carries on from part to part, so a version of 5 characters ends with it at 7 + 5 +
    // 1 = 13.
    for (const char c : part) line.characters[line.length++] = c;
  }
  return line;
}

constexpr VersionLine versionLine = makeVersionLine();

}  // namespace

std::string_view informationFor(std::string_view word) {
  if (word == "--help" || word == "-h") return usageText;
  // The length goes along because the array's unused tail is zero bytes, which must not become
  // part of the text.
  if (word == "--version" || word == "-V") return {versionLine.characters.data(), versionLine.length};
  // An empty view tells the caller that the word is none of these four options.
  return {};
}

}  // namespace talven
