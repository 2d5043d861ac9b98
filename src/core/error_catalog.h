// The numbered errors a run can stop with, and the message shown for each.
//
// The numbers are part of the program's interface: users and their scripts
// look them up, so a number never changes meaning. The read-me's table of
// errors, which says what each means and what to do about it, is checked
// against this one.
#pragma once

#include <span>
#include <string_view>

namespace talven {

enum class ErrorNumber : int {
  magnitudeTooLarge = 6100,    // decimal integer field above 2147483647
  invalidCharacter = 6101,     // a character an integer field cannot hold
  secondNumberSign = 6302,     // a second "#" in a based integer
  baseOutOfRange = 6303,       // a base outside 2 to 36
  readAfterEnd = 6405,         // a READ or WRITE after the end of file was met
  keyboardLineTooLong = 6407,  // a terminal line filled the 132-byte buffer
  invalidName = 6412,          // the system rejects the name
  nameInUse = 6413,            // another unit holds this file
  accessDenied = 6414,         // read-only, no permission, or a directory
  fileNotFound = 6416,         // no such file, or no such directory
  tooManyOpenFiles = 6417,     // the system's limit on open files
  unitTableFull = 6418,        // all 20 unit slots taken
  openFailed = 6419,           // any other reason an open fails (ours)
  writeAccessDenied = 6421,    // a write refused for lack of access
  diskFull = 6422,             // a write stored no byte: the disk is full
  writeFailed = 6423,          // any other failed write, a closed pipe included (ours)
  readFailed = 6500,           // the system fails a read
  endOfKeyboardInput = 6501,   // the keyboard ended before an answer came
  outOfMemory = 6700,          // no memory for a unit
};

struct ErrorEntry {
  ErrorNumber number;        // the four digits shown after "F"
  std::string_view message;  // the text after "- ", upper case
};

// Every error the program can report, in ascending order of number.
std::span<const ErrorEntry> errorCatalog();

// The message for one number; every ErrorNumber has one.
std::string_view errorMessage(ErrorNumber number);

}  // namespace talven
