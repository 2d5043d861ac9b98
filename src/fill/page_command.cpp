// The summary's command for the page of a fill, each name in it as a
// shell takes it back whole.
#include "fill/page_command.h"

#include "core/quarter_table.h"
#include "core/text_builder.h"
#include "fill/fill_options.h"
#include "platform/platform.h"

namespace talven::fill {
namespace {

void appendWord(std::string_view name, std::string& out) {
  out += ' ';
  // A name that starts with '-' is one an option would take: ./ before it.
  const std::string_view lead =
      name.starts_with('-') && platform::namePartStart(name) == 0 ? "./" : "";
  std::string shown(lead);
  appendShownName(shown, name);
  appendShellWord(out, shown);
}

}  // namespace

std::string pageName(std::string_view output) {
  std::string name(output.substr(0, extensionStart(output)));
  name += ".html";
  return name;
}

void appendPageCommand(const PageFiles& files, std::string& out) {
  out += "page: talven-check";
  if (files.threshold != "90") {
    out += " --threshold";
    appendWord(files.threshold, out);
  }
  out += " --fill-log";
  appendWord(files.log, out);
  out += " --fill-summary";
  appendWord(files.summary, out);
  out += " --html";
  appendWord(pageName(files.output), out);
  appendWord(files.output, out);
  out += reportLineEnd;
}

}  // namespace talven::fill
