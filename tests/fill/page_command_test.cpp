// The summary's command for the page of OUTPUT: the page named after
// OUTPUT, and each name as a shell gives it back whole.
#include "fill/page_command.h"

#include <gtest/gtest.h>

#include <string>

namespace talven::fill {
namespace {

TEST(PageCommand, NamesThePageAfterOutputAndQuotesWhatAShellWouldRead) {
  const struct {
    PageFiles files;
    std::string line;
  } cases[] = {
      {{"out.dat", "out.dat.log.csv", "s.txt"},
       "page: talven-check --fill-log out.dat.log.csv --fill-summary s.txt --html out.html "
       "out.dat\r\n"},
      {{"obs/five-filled", "C:\\obs\\five.log", "my summary.txt"},
       "page: talven-check --fill-log C:\\obs\\five.log --fill-summary \"my summary.txt\" --html "
       "obs/five-filled.html obs/five-filled\r\n"},
      {{".obs", "it's $HOME.csv", "-s"},
       "page: talven-check --fill-log 'it'\\''s $HOME.csv' --fill-summary ./-s --html .obs.html "
       ".obs\r\n"},
      {{"out.dat", "out.dat.log.csv", "s.txt", "92.5"},
       "page: talven-check --threshold 92.5 --fill-log out.dat.log.csv --fill-summary s.txt "
       "--html out.html out.dat\r\n"},
  };
  for (const auto& c : cases) {
    std::string line;
    appendPageCommand(c.files, line);
    EXPECT_EQ(line, c.line);
  }
}

}  // namespace
}  // namespace talven::fill
