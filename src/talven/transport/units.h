// Units and the unit table.
//
// All line traffic goes through numbered units: 5 the keyboard, 6 the
// screen, 7 the input file and 8 the output file. Units 5 and 6 are the
// console and are never entered in the table; 7 and 8 are entered when they
// are first used and stay until the end of the run. All unit storage is
// fixed, and records pass through the units with no allocation at all.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/device_name.h"
#include "platform/platform.h"
#include "transport/console.h"
#include "transport/line_reader.h"

namespace talven {

inline constexpr std::int16_t keyboardUnit = 5;
inline constexpr std::int16_t screenUnit = 6;
inline constexpr std::int16_t inputUnit = 7;
inline constexpr std::int16_t outputUnit = 8;
inline constexpr int unitSlotCount = 20;
inline constexpr int outputBufferSize = 1024;
// A file name is used whole. 4,095 bytes is the longest path the system
// opens, so a longer name is refused as too long, as the system would.
inline constexpr int longestUnitName = 4095;

// A file name as given, after trimming; NUL-terminated for the system.
struct UnitName {
  std::array<char, longestUnitName + 1> characters{};  // the name, then a NUL
  int length = 0;                                      // characters in the name
  std::string_view view() const { return {characters.data(), static_cast<size_t>(length)}; }
  const char* terminated() const { return characters.data(); }
};

UnitName makeUnitName(std::string_view text);  // keeps at most longestUnitName bytes

struct Unit {
  std::int16_t number = 0;                       // the unit number
  UnitName name;                                 // used in error reports
  Device device = Device::none;                  // none: a text file; else a console-kind unit
  platform::Handle handle = platform::noHandle;  // none for the console itself
  bool regularFile = false;                      // a plain file, which may be cut off
  bool writing = false;                          // the last operation on the file was a WRITE
  bool atEnd = false;                            // the end of the file has been met
  LineNumber linesRead = 0;                      // lines taken by READs, for error reports
  bool failed = false;                           // a write failed; closing writes no more
  ConsoleState console;                          // line state of a device unit of its own
  int outputLength = 0;                          // bytes waiting in `output`
  int recordsLength = 0;                         // of them, those up to a record's end known
  std::int64_t stored = 0;                       // output bytes the system has stored
  std::int64_t storedRecordsEnd = 0;             // of them, those up to the last whole record
  LineSource reader;                             // input side, reading `block`
  std::array<char, fileBlockSize> block;         // the block in hand
  std::array<char, fileBlockSize> lineRoom;      // the reader's room for a line across blocks
  std::array<char, outputBufferSize> output;     // output side
};

void startUnitTable();

// The connected unit with this number, or null.
Unit* findUnit(std::int16_t number);

// Takes the first free slot; with none free the run stops with 6418.
Unit& enterUnit(std::int16_t number, std::string_view openName);

// For the closing at the end of the run, in slot order.
Unit* unitInSlot(int slot);
void freeSlot(int slot);

// The units the short paths of READ and WRITE work on, kept with the table,
// which clears them: unit 7 once a READ has found it to be a text file, and
// unit 8 once writing a text file has begun. Null otherwise.
struct ShortPathUnits {
  Unit* textInput = nullptr;   // unit 7, a text file being read
  Unit* textOutput = nullptr;  // unit 8, a text file being written
};
extern ShortPathUnits shortPathUnits;

}  // namespace talven
