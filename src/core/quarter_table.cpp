// Laying out the quarter table: fixed columns, the period at the left and
// the hours and figures right aligned.
#include "core/quarter_table.h"

#include "core/calendar.h"
#include "core/text_builder.h"

namespace talven {
namespace {

// The header and the rows pad to these same widths, so a change here moves both. A quarter's label
// such as "1989 Q1" takes seven of the nine period columns and leaves two blanks before the hours.
constexpr std::size_t periodWidth = 9;
constexpr std::size_t hoursWidth = 6;
constexpr std::size_t figureWidth = 7;

void appendHeader(const Threshold& threshold, TableForm form, std::string& out) {
  appendLeftAligned(out, form.monthly ? "month" : "quarter", periodWidth);
  appendRightAligned(out, "hours", hoursWidth);
  // Names are taken from figuresOf in the same order as appendRow takes the values, which keeps
  // each name above its own numbers.
  for (const Figure& figure : figuresOf) appendRightAligned(out, figure.name, figureWidth);
  appendRightAligned(out, "calm", figureWidth);
  appendParts(out, "  meets ", threshold.text, reportLineEnd);
}

void appendRow(const PeriodCounts& counts, const Threshold& threshold, TableForm form,
               std::string& out) {
  appendLeftAligned(out, periodLabel(counts, form.monthly), periodWidth);
  appendRightAligned(out, decimalText(counts.hours).view(), hoursWidth);
  for (const Figure& figure : figuresOf) {
    appendRightAligned(out, figureText(counts.*figure.valid, counts.hours, form.counts),
                       figureWidth);
  }
  // Calm hours stay a plain count, even when the figures are shown as percentages.
  appendRightAligned(out, decimalText(counts.calms).view(), figureWidth);
  appendParts(out, "  ", periodMeets(counts, threshold) ? "yes" : "no", reportLineEnd);
}

}  // namespace

// The start is counted in hours, so dividing by 24 gives the day whose date supplies the year and
// month.
std::string periodLabel(const PeriodCounts& counts, bool monthly) {
  const auto date = dateOfDay(counts.start / 24);
  const unsigned month = static_cast<unsigned>(date.month());
  std::string label;
  appendNumber(label, static_cast<int>(date.year()));
  if (monthly) {
    label += '-';
    appendNumber(label, month, 2);
  } else {
    // Integer division groups the months in threes: March gives (3 + 2) / 3 = 1, April (4 + 2) / 3
    // = 2 and December 14 / 3 = 4.
    appendParts(label, " Q", (month + 2) / 3);
  }
  return label;
}

std::string figureText(int valid, int hours, bool counts) {
  return counts ? std::string(decimalText(valid).view()) : percentText(percentTenths(valid, hours));
}

void appendQuarterTable(const std::vector<PeriodCounts>& periods, const Threshold& threshold,
                        TableForm form, std::string& out) {
  appendHeader(threshold, form, out);
  for (const PeriodCounts& counts : periods) appendRow(counts, threshold, form, out);
}

}  // namespace talven
