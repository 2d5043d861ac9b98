// The inventory laid out for a report, a page and a file.
#include "check/gap_report.h"

#include "core/gap_inventory.h"
#include "core/quarter_table.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

// Each field's five counts in a cell of its own, as the text gives them.
void appendPageRow(std::string_view label, const GapCounts& counts, std::string& out) {
  appendParts(out, "<tr><td class=\"period\">", label, "</td>");
  for (const auto& field : counts) appendParts(out, "<td>", gapCellText(field), "</td>");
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
         "hours, of 1/2/3-6/7-24/25+ hours, per calendar quarter (a stretch counts in the "
         "quarter of its first hour) and for the period.</p>\n<table class=\"gaps\">\n"
         "<tr><th>quarter</th>";
  for (const std::string_view heading : gapFieldHeadings) {
    appendParts(out, "<th>", heading, "</th>");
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
