// The inventory laid out for a report, a page and a file.
#include "check/gap_report.h"

#include "core/gap_inventory.h"
#include "core/quarter_table.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

void appendPageRow(std::string_view label, const GapCounts& counts, std::string& out) {
  appendParts(out, "<tr><td class=\"period\">", label, "</td>");
  for (const auto& field : counts) {
    for (const std::int64_t count : field) appendParts(out, "<td>", count, "</td>");
  }
  out += "</tr>\n";
}

}  // namespace

void appendGapReport(const FileCheck& check, std::string& out) {
  if (check.periods.empty()) return;
  appendGapTable(check.gapInventory, out);
  out += reportLineEnd;
}

void appendGapSection(const FileCheck& check, std::string& out) {
  if (check.periods.empty()) return;
  out += "<h2>Stretches of missing hours</h2>\n<p>Each field's stretches of consecutive missing "
         "hours by their length in hours, per calendar quarter (a stretch counts in the quarter "
         "of its first hour) and for the period.</p>\n<table class=\"gaps\">\n"
         "<tr><th rowspan=\"2\">quarter</th>";
  for (const std::string_view heading : gapFieldHeadings) {
    appendParts(out, "<th colspan=\"", gapLengthClasses, "\">", heading, "</th>");
  }
  out += "</tr>\n<tr>";
  for (std::size_t field = 0; field < gapFieldHeadings.size(); ++field) {
    for (const std::string_view length : gapLengthNames) appendParts(out, "<th>", length, "</th>");
  }
  out += "</tr>\n";
  for (const QuarterGaps& quarter : check.gapInventory.quarters) {
    appendPageRow(gapQuarterLabel(quarter), quarter.stretches, out);
  }
  appendPageRow("period", check.gapInventory.period, out);
  out += "</table>\n";
}

void appendGapFile(const FileCheck& check, std::string& out) {
  appendGapCsv(check.gapInventory, out);
}

}  // namespace talven::check
