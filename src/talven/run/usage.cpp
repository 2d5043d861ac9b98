// The usage text and the version line.
#include "run/usage.h"

#include <array>

#include "platform/platform.h"
#include "talven_version.h"

namespace talven {
namespace {

// What the program does and the dialogue's first lines, the same in both
// help texts.
constexpr std::string_view whatItDoes =
    "talven reads a compressed hourly surface data file (one 28-column\n"
    "observation a line: \"compressed\" names that format, not a gzip file)\n"
    "and either reports every missing value on the screen (the edit\n"
    "option) or expands every observation into one 79-column line of the\n"
    "CD144 card-image format (the expansion option).\n"
    "\n"
    "It shows a banner and asks for one answer: 1 for the expansion option;\n"
    "0, 2 to 9, a blank or a sign in the first column for the edit option.\n"
    "INPUT names the observation file and OUTPUT the card-image file; a name\n";

// The middle part stops in the middle of a sentence ("a name"), and the last part of each help
// text goes on with "that is not given is asked for". Whoever changes the end of whatItDoes must
// therefore change the start of both continuations.
constexpr std::array<std::string_view, 3> posixUsageParts{
    "Usage: talven [INPUT [OUTPUT]]\n"
    "       talven --help | --version\n"
    "\n",
    whatItDoes,
    "that is not given is asked for. Every word but --help, -h, --version and\n"
    "-V alone is a file name, one that begins with a dash too: talven takes\n"
    "no options, so \"talven obs.dat -o out.cd144\" writes a file named -o.\n"
    "Give the two names alone: talven obs.dat out.cd144\n"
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
    "the Debian package), or beside talven.exe on Windows.\n"};

// The help as cmd users meet it: cmd examples, Windows' own ways with
// names and windows. Its lines end in CR LF there.
constexpr std::array<std::string_view, 3> windowsUsageParts{
    "Usage: talven.exe [INPUT [OUTPUT]]\n"
    "       talven.exe /? | --help | --version\n"
    "\n",
    whatItDoes,
    "that is not given is asked for. Every word but /?, --help, -h,\n"
    "--version and -V alone is a file name, one that begins with a dash or a\n"
    "slash too: talven takes no options, so \"talven.exe obs.dat -o out.cd144\"\n"
    "writes a file named -o. Give the two names alone:\n"
    "talven.exe obs.dat out.cd144\n"
    "\n"
    "Use in cmd and .bat files: the answers are read from standard input one\n"
    "line at a time, so pipe them in (no blank before the |):\n"
    "\n"
    "    echo 1| talven.exe obs.dat out.cd144\n"
    "    echo 0| talven.exe obs.dat > report.txt\n"
    "    echo 1| \"%~dp0\"talven.exe \"%~1\" \"%~dpn1.cd144\"    (in a .bat file)\n"
    "\n"
    "The exit status (%ERRORLEVEL%) is 0 after a normal end and 1 after an\n"
    "error, whose report goes to standard error. Ctrl-C or Ctrl-Break ends a\n"
    "run with its files closed and status -1073741510 (0xC000013A).\n"
    "\n"
    "Windows names: talven's device names (CON, USER, ERR, PRN, LPT1, AUX,\n"
    "COM1, LINE, NUL, alone or before one extension, with no folder) open\n"
    "the devices. Any other name that Windows reserves for a device (CON,\n"
    "PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$, CONOUT$, up to the\n"
    "first dot, in any folder, such as con.x.y or sub\\nul) is refused with\n"
    "error F6412 and never created, and so is a name with a colon anywhere\n"
    "but after a drive letter (out.cd144:x). A name that begins with \\\\?\\\n"
    "or \\\\.\\ goes to Windows as it is.\n"
    "\n"
    "Started by a double-click, or with a file dropped on it, talven.exe\n"
    "asks for the names in its own window and shows \"Press Enter to close\n"
    "this window.\" at the end. Started that way with two names (two files\n"
    "dropped on it), it asks before it replaces the second, an existing\n"
    "file, and so it does for a name typed at its prompt; names past the\n"
    "second are not used, and it says so. convert-all.exe, beside\n"
    "talven.exe, expands every .dat file of the folders or the files\n"
    "dropped on it.\n"
    "\n"
    "TALVEN.RME, beside talven.exe, explains the dialogue, both options and\n"
    "every code, TALVEN.RME, \"10. ERROR MESSAGES\", what each error number\n"
    "means and what to do about it, and TALVEN.RME, \"11. WINDOWS\", where\n"
    "Windows differs; README.txt shows how to start.\n"};

// A text put together from parts at compile time, each LF made CR LF where
// the text is for cmd.
template <std::size_t Size>
struct JoinedText {
  // There is no terminating zero: the array is sized to the text alone, so the bytes must be read
  // together with `length`, not as a C string.
  std::array<char, Size> characters{};  // the text's bytes
  // While join fills the array this is also the index of the next free byte.
  std::size_t length = 0;               // bytes in use

  // The view points into this object and is good only as long as the object lives. The joined
  // texts below are constants with static storage, so views of them stay valid for the whole run.
  constexpr std::string_view view() const { return {characters.data(), length}; }
};

// Counts the bytes that join will write for the same parts and flag. Both must apply the same
// line-end rule: a count too small would make join write past its array, and one too large would
// leave unused zero bytes after the text.
template <std::size_t PartCount>
constexpr std::size_t joinedSize(const std::array<std::string_view, PartCount>& parts, bool crLf) {
  std::size_t size = 0;
  for (const std::string_view part : parts) {
    // The whole condition chooses between 2 and 1, so "a\n" adds 1 + 2 = 3 with `crLf` and 1 + 1 =
    // 2 without it.
    for (const char c : part) size += crLf && c == '\n' ? 2 : 1;
  }
  return size;
}

// Size comes first because it cannot be deduced and the caller must give it, while PartCount
// follows from the argument. The size cannot be worked out in here, since a function parameter is
// not a constant expression.
template <std::size_t Size, std::size_t PartCount>
constexpr JoinedText<Size> join(const std::array<std::string_view, PartCount>& parts, bool crLf) {
  JoinedText<Size> joined;
  for (const std::string_view part : parts) {
    for (const char c : part) {
      // Only the CR is added here; the line below then stores the LF as it does any other
      // character. With `crLf`, "a\n" fills places 0 to 2 with a, CR, LF. The parts must hold bare
      // LFs, as a CR already there would be doubled.
      if (crLf && c == '\n') joined.characters[joined.length++] = '\r';
      joined.characters[joined.length++] = c;
    }
  }
  return joined;
}

// The parts and the flag are given twice, once for the size and once for the joining, and the two
// must agree. As the result is constexpr, a write past the array fails the build instead of the
// run.
constexpr auto posixUsageText = join<joinedSize(posixUsageParts, false)>(posixUsageParts, false);
// Built on every system, not only on Windows, so usageTextFor can return either text wherever it
// runs.
constexpr auto windowsUsageText =
    join<joinedSize(windowsUsageParts, true)>(windowsUsageParts, true);

// "talven " and the version, then a line end.
constexpr std::array<std::string_view, 3> versionParts{"talven ", talvenVersion, "\n"};
// The flag is false for every shell, so this line ends in a bare LF. A version "1.2" would give 7
// + 3 + 1 = 11 bytes.
constexpr auto versionLine = join<joinedSize(versionParts, false)>(versionParts, false);

std::string_view usageForThisSystem() { return usageTextFor(platform::commandShell()); }

}  // namespace

// Any shell but windowsCmd gets the POSIX text. Nothing is copied: the view refers to a constant.
std::string_view usageTextFor(platform::CommandShell shell) {
  return shell == platform::CommandShell::windowsCmd ? windowsUsageText.view()
                                                     : posixUsageText.view();
}

// Sees a single word and cannot tell whether others follow, so the caller has to keep the rule
// that it stands alone. The comparison is exact and minds letter case: "--Help" gives an empty
// result.
std::string_view informationFor(std::string_view word) {
  if (word == "--help" || word == "-h") return usageForThisSystem();
  // cmd's own word for help, where cmd is the shell.
  if (word == "/?" && platform::commandShell() == platform::CommandShell::windowsCmd) {
    // Under any other shell "/?" falls through to the empty result and remains a file name.
    return usageForThisSystem();
  }
  if (word == "--version" || word == "-V") return versionLine.view();
  // Empty can serve as the "not one of these words" answer because neither the usage texts nor the
  // version line is ever empty. An empty `word` ends here too.
  return {};
}

}  // namespace talven
