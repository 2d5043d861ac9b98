// The names Windows keeps for its devices and its file streams, which
// talven.exe refuses rather than create files no Windows tool can remove.
// Plain rules on the name, checked on every build.
#include "platform/windows_names.h"

#include <gtest/gtest.h>

#include <string>

namespace talven {
namespace {

using platform::windowsRefusesName;

// What counts is the last part of the name up to its first dot, without trailing blanks and with
// letter case ignored: "nul. .txt" is cut to nul. The last part begins after a slash, a backslash
// or a drive colon. COM and LPT need one digit after them, and the UTF-8 bytes C2 B9, C2 B2 and C2
// B3, the superscripts 1, 2 and 3, count as digits too.
TEST(WindowsNames, ReservedLastPartsAreRefused) {
  for (const std::string name : {"CON",
                                 "con",
                                 "con.x.y",
                                 "Con.txt",
                                 "PRN",
                                 "aux.dat",
                                 "NUL",
                                 "nul .txt",
                                 "nul. .txt",
                                 "con ",
                                 "con.",
                                 "COM0",
                                 "COM2",
                                 "com9.dat",
                                 "LPT0",
                                 "lpt2.txt",
                                 "LPT9",
                                 "COM\xC2\xB9",
                                 "lpt\xC2\xB2.txt",
                                 "com\xC2\xB3",
                                 "CONIN$",
                                 "conout$.log",
                                 "sub\\con",
                                 "sub/con",
                                 "C:\\temp\\nul",
                                 "..\\dir\\com3.dat",
                                 "C:con",
                                 "C:aux.x"}) {
    EXPECT_TRUE(platform::hasReservedLastPart(name)) << name;
    EXPECT_TRUE(windowsRefusesName(name)) << name;
  }
}

// Near misses: COM with no digit or with two, a reserved word after the first dot as in "x.con",
// or as a folder as in "con\\obs.dat". The bytes C2 B4 are an accent, not a superscript digit. An
// empty last part is not reserved.
TEST(WindowsNames, NamesThatOnlyLookReservedAreFiles) {
  for (const std::string name :
       {"obs.dat", "console",   "con1",       "conx.dat",     "COM",          "COM10",
        "lpt",     "LPT12.txt", "comA",       "COM\xC2\xB4",  "com\xC2\xB9x", "nulx.dat",
        "x.con",   "data.nul",  "my con.dat", "con\\obs.dat", "aux\\obs.dat", "conin",
        "CONIN$x", "",          "sub\\"}) {
    EXPECT_FALSE(windowsRefusesName(name)) << name;
  }
}

// A colon passes only as the second character after a single letter. "1:x" has no letter, "CC:\\x"
// has it too late, and "C:x:y" fails on its second colon.
TEST(WindowsNames, AColonOnlyAfterADriveLetter) {
  for (const std::string name : {"out.144:x", "out.144:", ":x", "C:\\obs\\out:stream", "1:x",
                                 "C:x:y", "sub\\a:b", "CC:\\x"}) {
    EXPECT_TRUE(windowsRefusesName(name)) << name;
  }
  for (const std::string name : {"C:out.144", "c:\\obs\\out.144", "z:x"}) {
    EXPECT_FALSE(windowsRefusesName(name)) << name;
  }
}

TEST(WindowsNames, SystemFormNamesPassAsGiven) {
  for (const std::string name : {"\\\\?\\C:\\obs\\con", "\\\\?\\C:\\obs\\out:x", "\\\\.\\COM2",
                                 "\\\\.\\pipe\\talven", "\\\\?\\UNC\\server\\share\\nul.txt"}) {
    EXPECT_TRUE(platform::isSystemFormName(name)) << name;
    EXPECT_FALSE(windowsRefusesName(name)) << name;
  }
  // Only the exact forms: a share or a mistyped prefix is an ordinary name.
  for (const std::string name : {"\\\\server\\share\\con", "//?/C:/con", "\\\\?C:\\con"}) {
    EXPECT_FALSE(platform::isSystemFormName(name)) << name;
    // Without the exact prefix the ordinary rules apply again, and the last part, con, is refused.
    EXPECT_TRUE(windowsRefusesName(name)) << name;
  }
}

}  // namespace
}  // namespace talven
