// The program's dialogue and its dispatch to the two options: any answer
// but 1 is the edit option, 1 the expansion option.
#include "run/program.h"

#include <array>
#include <string_view>

#include "core/field_fault.h"
#include "core/integer_field.h"
#include "core/output_line.h"
#include "edit/completeness_report.h"
#include "expand/expansion.h"
#include "platform/platform.h"
#include "records/record_input.h"
#include "run/usage.h"
#include "transport/console.h"
#include "transport/end_run.h"
#include "transport/file_connection.h"
#include "transport/record_reader.h"
#include "transport/start_run.h"

namespace talven {
namespace {

// Each line is shown after three blank columns; trailing blanks belong to
// the text.
constexpr std::array<std::string_view, 9> bannerLines{
    "This program reads the KORVA BBS compressed meteorological surface",
    "data file.  The program will (1) edit the file for completeness or",
    "(2) convert the file to National Weather Service CD144 format.  For  ",
    "option (1), a report will be produced on the screen and for option",
    "(2) a file will be created that contains the expanded file.  Also ",
    "for option (2), missing ocurrences of \"opaque cloud cover\" will be ",
    "filled where possible.  For a detailed description of the functions",
    "of this program read the text file TALVEN.RME accompanying this",
    "program.",
};

constexpr std::string_view editChoice = "     * * * TYPE 0 FOR EDIT OPTION        ";
constexpr std::string_view expansionChoice = "           TYPE 1 FOR EXPANSION OPTION:  ";

// 3X and a literal.
void writeIndentedRecord(std::string_view text) {
  OutputLine line;
  skipColumns(line, 3);
  placeText(line, text);
  ConsoleWriter::writeRecord(finishedRecord(line));
}

// --help or --version as the only word answers and ends the run; any other
// word is a file name.
void showInformationIfAsked(std::string_view word) {
  const std::string_view information = informationFor(word);
  if (information.empty()) return;
  putScreenBytes(information);
  endRun(0);
}

void writeBanner() {
  for (const std::string_view text : bannerLines) writeIndentedRecord(text);
}

void writeOptionPrompt() {
  ConsoleWriter::writeRecord("");
  writeIndentedRecord(editChoice);
  writeIndentedRecord(expansionChoice);
}

// The answer line's first column as an integer (I1).
std::int32_t readAnswer() {
  ReadLine read;
  RecordReader::readLine(keyboardUnit, read);
  InputLine line{read.characters, 0};
  const IntegerRead answer = readIntegerField(line, 1);
  if (answer.failure) {
    stopOnField(faultAt(*answer.failure, read.characters, 0, 1, 1), consoleName, 0);
  }
  RecordReader::finishLine(keyboardUnit);
  return answer.value;
}

}  // namespace

void runProgram(int wordCount, const char* const* words) {
  platform::prepareStandardStreams();
  platform::recordInterrupts();
  startRun(wordCount, words, platform::standardInput(), platform::standardOutput(),
           platform::keyboardAndScreenShareConsole());
  if (wordCount == 1) showInformationIfAsked(words[0]);
  noteUnusedDroppedNames();
  writeBanner();
  writeOptionPrompt();
  if (readAnswer() == 1) {
    runExpansion();
  } else {
    runEdit();
  }
  endRun(0);
}

}  // namespace talven
