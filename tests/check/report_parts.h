// Parts of talven-check's report and CSV that tests compare between two
// runs: the CSV's rows, the sequence findings, a number after its words.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace talven::testing {

// The CSV's rows, each cut into its fields.
inline std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cut(line);
    for (std::string field; std::getline(cut, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The report from its gaps to its impossible dates: the findings of time
// and station, which a card keeps as the observation has them.
inline std::string sequenceLists(const std::string& report) {
  const std::size_t first = report.find("hours with no record:");
  const std::size_t end = report.find("blank lines");
  return report.substr(first, end - first);
}

// The number that follows `before` in the report; empty when it is not there.
inline std::string reportNumber(const std::string& report, const std::string& before) {
  const std::size_t at = report.find(before);
  if (at == std::string::npos) return "";
  const std::size_t start = at + before.size();
  return report.substr(start, report.find_first_not_of("0123456789", start) - start);
}

}  // namespace talven::testing
