// The screen bytes every run starts with, as a test sees them through a
// pipe: the banner and the option prompt, the cursor after "OPTION:  ".
#pragma once

#include <string>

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

}  // namespace talven::testing
