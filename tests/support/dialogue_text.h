// The screen texts the tests share, as a test sees them through a pipe:
// the banner and the option prompt every run starts with, the report
// header, the progress line and the file-name prompt, the whole screen of
// a run; and the error report as standard error shows it.
#pragma once

#include <string>
#include <string_view>

namespace talven::testing {

inline std::string bannerAndPrompt() {
    return "  This program reads the KORVA BBS compressed meteorological surface\r\n"
           "  data file.  The program will (1) edit the file for completeness or\r\n"
           "  (2) convert the file to National Weather Service CD144 format.  For  \r\n"
           "  option (1), a report will be produced on the screen and for option\r\n"
           "  (2) a file will be created that contains the expanded file.  Also \r\n"
           "  for option (2), missing ocurrences of \"opaque cloud cover\" will be \r\n"
           "  filled where possible.  For a detailed description of the functions\r\n"
           "  of this program read the text file TALVEN.RME accompanying this\r\n"
           "  program.\r\n"
           "\r\n"
           "       * * * TYPE 0 FOR EDIT OPTION        \r\n"
           "             TYPE 1 FOR EXPANSION OPTION:  ";
}

// The report header as a record (its first column carriage control), and
// as the screen shows it after the option prompt: its line begun, then its
// columns from the second on.
inline constexpr std::string_view reportHeaderRecord = "    STN  YR MO DA HR";

inline std::string reportHeaderShown() {
    return "\r\n" + std::string(reportHeaderRecord.substr(1));
}

// The file-name prompt's first line and CR LF, as the terminal shows it
// before the unit.
inline constexpr std::string_view fileNamePromptLead =
    "File name missing or blank - please enter file name\r\n";

// The whole file-name prompt for a unit, the cursor after "? ".
inline std::string fileNamePrompt(int unit) {
    return std::string(fileNamePromptLead) + "UNIT " + std::to_string(unit) + "? ";
}

// The screen of a run: the banner and the prompt, what the run showed after
// them, and the line end the end of the run gives the last record.
inline std::string screen(std::string_view afterDialogue) {
    return bannerAndPrompt() + std::string(afterDialogue) + "\r\n";
}

// The progress line as the screen shows it after the prompt: its line
// begun, then its columns from the second on, the station and the year as
// the record columns hold them ("00007 05").
inline std::string progressShown(std::string_view stationAndYear) {
    return "\r\n   * * * EXPANDING - STATION/YEAR: " + std::string(stationAndYear);
}

// The report of the error stop: the number ("6416"), the operation's tag
// ("OPEN"), the unit's name and the message with its detail.
inline std::string errorReport(std::string_view number, std::string_view tag, std::string_view name,
                               std::string_view message) {
    return "\r\nrun-time error F" + std::string(number) + ": " + std::string(tag) + "(" +
           std::string(name) + ")\r\n- " + std::string(message) + "\r\n";
}

}  // namespace talven::testing
