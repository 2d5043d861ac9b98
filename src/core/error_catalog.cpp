// The table of error numbers and their messages.
#include "core/error_catalog.h"

#include <array>

namespace talven {
namespace {

// Holds the error messages in one constant table, which errorCatalog hands out as a view and
// errorMessage searches from the top by number. The array's size is written out: an entry beyond
// it does not compile, while a missing one leaves a last element with number 0 and an empty
// message. The table has static storage, so spans and messages taken from it stay valid for the
// whole run.
constexpr std::array<ErrorEntry, 19> catalog{{
    {ErrorNumber::magnitudeTooLarge, "NUMBER TOO LARGE IN INTEGER FIELD"},
    {ErrorNumber::invalidCharacter, "INVALID CHARACTER IN INTEGER FIELD"},
    {ErrorNumber::secondNumberSign, "SECOND '#' IN INTEGER FIELD"},
    {ErrorNumber::baseOutOfRange, "BASE OUTSIDE 2 TO 36 IN INTEGER FIELD"},
    {ErrorNumber::readAfterEnd, "READ OR WRITE AFTER END OF FILE"},
    {ErrorNumber::keyboardLineTooLong, "KEYBOARD LINE LONGER THAN 131 CHARACTERS"},
    {ErrorNumber::invalidName, "INVALID FILE NAME"},
    {ErrorNumber::nameInUse, "FILE ALREADY IN USE BY ANOTHER UNIT"},
    {ErrorNumber::accessDenied, "ACCESS DENIED"},
    {ErrorNumber::fileNotFound, "FILE OR DIRECTORY NOT FOUND"},
    {ErrorNumber::tooManyOpenFiles, "TOO MANY OPEN FILES"},
    {ErrorNumber::unitTableFull, "NO FREE UNIT SLOT"},
    {ErrorNumber::openFailed, "FILE CANNOT BE OPENED"},
    {ErrorNumber::writeAccessDenied, "WRITE REFUSED: ACCESS DENIED"},
    {ErrorNumber::diskFull, "DISK FULL"},
    {ErrorNumber::writeFailed, "WRITE FAILED"},
    {ErrorNumber::readFailed, "READ FAILED"},
    {ErrorNumber::endOfKeyboardInput, "END OF KEYBOARD INPUT"},
    {ErrorNumber::outOfMemory, "OUT OF MEMORY"},
}};

}  // namespace

std::span<const ErrorEntry> errorCatalog() { return catalog; }

std::string_view errorMessage(ErrorNumber number) {
  for (const ErrorEntry& entry : catalog) {
    if (entry.number == number) return entry.message;
  }
  // Reached only for a number without an entry, so a caller still has a word to print.
  return "ERROR";
}

}  // namespace talven
