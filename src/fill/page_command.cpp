// A name goes into the command as a shell takes it back whole: as it is
// when it holds nothing a shell reads, in double quotes (which cmd and a
// POSIX shell both take) when it holds blanks, else in single quotes.
#include "fill/page_command.h"

#include "core/quarter_table.h"
#include "core/text_builder.h"
#include "fill/fill_options.h"
#include "platform/platform.h"

namespace talven::fill {
namespace {

bool plainInCommand(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') ||
         std::string_view("._/\\:+,=@%-").find(byte) != std::string_view::npos || code >= 128;
}

// What a POSIX shell still reads inside double quotes.
bool readInDoubleQuotes(char byte) {
  return std::string_view("\"$`!").find(byte) != std::string_view::npos;
}

void appendWord(std::string_view name, std::string& out) {
  out += ' ';
  bool plain = !name.empty();
  bool doubleQuotes = true;
  for (const char byte : name) {
    plain = plain && plainInCommand(byte);
    doubleQuotes = doubleQuotes && !readInDoubleQuotes(byte);
  }
  // A name that starts with '-' is one an option would take: ./ before it.
  const std::string_view lead =
      name.starts_with('-') && platform::namePartStart(name) == 0 ? "./" : "";
  const std::string shown = shownName(name);
  if (plain) {
    appendParts(out, lead, shown);
  } else if (doubleQuotes) {
    appendParts(out, "\"", lead, shown, "\"");
  } else {
    out += '\'';
    out += lead;
    for (const char byte : shown) {
      if (byte == '\'') {
        out += "'\\''";
      } else {
        out += byte;
      }
    }
    out += '\'';
  }
}

}  // namespace

std::string pageName(std::string_view output) {
  std::string name(output.substr(0, extensionStart(output)));
  name += ".html";
  return name;
}

void appendPageCommand(const PageFiles& files, std::string& out) {
  out += "page: talven-check --fill-log";
  appendWord(files.log, out);
  out += " --fill-summary";
  appendWord(files.summary, out);
  out += " --html";
  appendWord(pageName(files.output), out);
  appendWord(files.output, out);
  out += reportLineEnd;
}

}  // namespace talven::fill
