// The command that makes talven-check's page of a fill's OUTPUT, as the
// summary names it: the log and the summary of the run, and a page beside
// OUTPUT named after it (out.dat gives out.html).
#pragma once

#include <string>
#include <string_view>

namespace talven::fill {

struct PageFiles {
  std::string_view output;
  std::string_view log;
  std::string_view summary;
  std::string_view threshold = "90";  // the fill's, as given
};

// "page: talven-check --fill-log LOG --fill-summary SUMMARY --html PAGE
// OUTPUT", CR LF after it; a threshold other than the default is given
// too, as talven-check refuses a summary judged by another.
void appendPageCommand(const PageFiles& files, std::string& out);

// The page's name: OUTPUT's with the extension of its last part made
// .html, or .html added where it has none.
std::string pageName(std::string_view output);

}  // namespace talven::fill
