// The table of error numbers and their messages.
#include "transport/error_catalog.h"

#include <array>

namespace talven {
namespace {

// Pairs error numbers with a short message and a longer explanation; errorMessage looks a message
// up by number, and errorCatalog hands out the whole table. The texts repeat limits as plain
// words, so a change to unitSlotCount (20) or keyboardBlockSize (132, which leaves 131 characters
// before the line feed) must be carried over by hand. The catch-all entries for open, write and
// read count on the caller to append the system's reason, as stopOnSystemFailure does. The array
// size must match the entries: one too many does not compile, and one too few leaves a
// value-initialized entry at the end.
constexpr std::array<ErrorEntry, 19> catalog{{
    {ErrorNumber::magnitudeTooLarge, "NUMBER TOO LARGE IN INTEGER FIELD",
     "An integer field holds a number above 2147483647."},
    {ErrorNumber::invalidCharacter, "INVALID CHARACTER IN INTEGER FIELD",
     "An integer field holds a letter, a misplaced sign, a period or another "
     "character that cannot be part of a whole number."},
    {ErrorNumber::secondNumberSign, "SECOND '#' IN INTEGER FIELD",
     "A based integer such as 16#FF holds a second number sign."},
    {ErrorNumber::baseOutOfRange, "BASE OUTSIDE 2 TO 36 IN INTEGER FIELD",
     "A based integer names a base below 2 or above 36."},
    {ErrorNumber::readAfterEnd, "READ OR WRITE AFTER END OF FILE",
     "A unit was used again after its end of file was met."},
    {ErrorNumber::keyboardLineTooLong, "KEYBOARD LINE LONGER THAN 131 CHARACTERS",
     "A line typed at the terminal did not fit the 132-byte keyboard buffer."},
    {ErrorNumber::invalidName, "INVALID FILE NAME",
     "The system rejects the file name, or the name holds a NUL byte."},
    {ErrorNumber::nameInUse, "FILE ALREADY IN USE BY ANOTHER UNIT",
     "The output file has the input file's name (in any letter case), or is "
     "the input file under another path or link, or is the file that "
     "standard output or standard error is redirected to."},
    {ErrorNumber::accessDenied, "ACCESS DENIED",
     "The file cannot be read or written with your permissions, is a "
     "directory, or cannot be created there."},
    {ErrorNumber::fileNotFound, "FILE OR DIRECTORY NOT FOUND",
     "The input file does not exist, or the directory of the output file "
     "does not exist, or the output file is a symbolic link to a file that "
     "does not exist."},
    {ErrorNumber::tooManyOpenFiles, "TOO MANY OPEN FILES",
     "The system's limit on open files was reached."},
    {ErrorNumber::unitTableFull, "NO FREE UNIT SLOT",
     "All 20 slots of the unit table are taken."},
    {ErrorNumber::openFailed, "FILE CANNOT BE OPENED",
     "The system refused to open the file for the reason given after the "
     "message."},
    {ErrorNumber::writeAccessDenied, "WRITE REFUSED: ACCESS DENIED",
     "The system refused a write for lack of access."},
    {ErrorNumber::diskFull, "DISK FULL",
     "A write stored nothing: the disk or device is full. With the CLOSE tag "
     "the failure came when the last buffer was written at the end of the run."},
    {ErrorNumber::writeFailed, "WRITE FAILED",
     "A write failed for the reason given after the message, such as a "
     "screen whose pipe was closed."},
    {ErrorNumber::readFailed, "READ FAILED",
     "The system failed a read for the reason given after the message."},
    {ErrorNumber::endOfKeyboardInput, "END OF KEYBOARD INPUT",
     "The keyboard or standard input ended (Ctrl-Z and Enter, Ctrl-D, or the "
     "end of piped input) while an answer was awaited."},
    {ErrorNumber::outOfMemory, "OUT OF MEMORY",
     "There was no memory for a unit's state or buffer."},
}};

}  // namespace

// The span refers to the constant table itself, which lasts for the whole program, so callers may
// keep it. Entries come in table order.
std::span<const ErrorEntry> errorCatalog() { return catalog; }

std::string_view errorMessage(ErrorNumber number) {
  // The scan stops at the first match, so a number entered twice would give only its earlier
  // message. With 19 entries, an absent number costs 19 comparisons.
  for (const ErrorEntry& entry : catalog) {
    if (entry.number == number) return entry.message;
  }
  // A number without an entry still yields text to print, so callers need no check for an empty
  // message.
  return "ERROR";
}

}  // namespace talven
