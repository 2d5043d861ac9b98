// A page held to libxml2's HTML parser, which knows no SVG element nor the
// folding of a long list and says so of every one: the parser's other
// messages, which a page must not get.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace talven::testing {

inline std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    ::pclose(pipe);
  }
  return output;
}

inline bool xmllintInstalled() { return std::system("xmllint --version > /dev/null 2>&1") == 0; }

// The error lines of `xmllint --html` on the page at `path` but those of the
// tags it does not know.
inline std::string htmlParserComplaints(const std::string& path) {
  const std::string parsed = commandOutput("xmllint --html --noout '" + path + "' 2>&1");
  constexpr std::array<std::string_view, 6> unknownTags{"svg",    "rect", "text",
                                                        "circle", "g",    "path"};
  std::string others;
  for (std::size_t at = parsed.find("error"); at != std::string::npos;
       at = parsed.find("error", at + 1)) {
    const std::string line = parsed.substr(at, parsed.find('\n', at) - at);
    const bool unknownTag =
        std::any_of(unknownTags.begin(), unknownTags.end(), [&](std::string_view tag) {
          return line.find("Tag " + std::string(tag) + " invalid") != std::string::npos;
        });
    if (!unknownTag) others += line + "\n";
  }
  return others;
}

}  // namespace talven::testing
