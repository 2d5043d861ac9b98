// Laying out the summary.
#include "import/import_summary.h"

#include "core/calendar.h"
#include "core/completeness.h"
#include "core/quarter_table.h"
#include "core/station_choice.h"
#include "core/text_builder.h"
#include "import/report_choice.h"
#include "talven_version.h"

namespace talven::import {
namespace {

// Lays out the summary of an import as text appended to the caller's string. appendSummary fixes
// the order of the sections: files and digests, station and period, counts, quarter table,
// verdict. The small helpers first turn the archive's raw text and the stored numbers into their
// shown forms. The station, reading and written pointers of ImportSummary start as null and are
// followed without a test, so all three must be set before appendSummary is called;
// everyQuarterMeets needs only written and the threshold.
void endLine(std::string& out) { out += reportLineEnd; }

// "  name        count": a name in a column 30 wide, the count right
// aligned in one 9 wide.
void appendCountRow(std::string& out, std::string_view name, std::int64_t count) {
  out += "  ";
  appendLeftAligned(out, name, 30);
  appendRightAligned(out, decimalText(count).view(), 9);
  endLine(out);
}

std::string hourLabel(std::int64_t hour) {
  // The label gets its full width first, because writeHourLabel fills it through a bare pointer
  // and cannot make it grow.
  std::string label(static_cast<std::size_t>(hourLabelWidth), ' ');
  writeHourLabel(static_cast<int>(hour), HourConvention::zeroTo23, label.data());
  return label;
}

// "+41995" as "+41.995": thousandths of a degree.
std::string degreesText(std::string_view text) {
  // A sign and three digits are the least that can be split; anything shorter is shown as it came.
  if (text.size() < 4) return std::string(text);
  // Leading zeros go, but four digits stay so that one is left before the point: "-087900" becomes
  // "-87.900" and "+00512" becomes "+0.512".
  std::string digits(text.substr(1));
  while (digits.size() > 4 && digits[0] == '0') digits.erase(0, 1);
  std::string shown(1, text[0]);
  appendParts(shown, std::string_view(digits).substr(0, digits.size() - 3), '.',
              std::string_view(digits).substr(digits.size() - 3));
  return shown;
}

std::string metresText(std::string_view text) {
  if (text.empty()) return {};
  std::int32_t value = 0;
  // The first character is passed over as the sign, and the rest must be digits since none is
  // tested: "+0199" gives "199 m" and "-0012" gives "-12 m".
  for (const char character : text.substr(1)) value = value * 10 + (character - '0');
  return std::string(decimalText(text[0] == '-' ? -value : value).view()) + " m";
}

std::string callLettersText(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Letters that are all blanks and the filler "99999" both mean that the station has none. The
  // argument is a copy, so trimming it leaves the tally as it was.
  return text.empty() || text == "99999" ? "none" : text;
}

// "2014", "2014-2015", "1999, 2014-2015".
std::string yearsText(const Period& period) {
  std::string text;
  for (int index = 0; index < calendarYears; ++index) {
    if (!period.years[static_cast<std::size_t>(index)]) continue;
    // Carries last to the end of the unbroken run of years that starts at index. For 1999, 2014
    // and 2015 it stays put at 1999, which is written alone, and moves from 2014 to 2015, which
    // gives "2014-2015".
    int last = index;
    while (last + 1 < calendarYears && period.years[static_cast<std::size_t>(last + 1)]) ++last;
    if (!text.empty()) text += ", ";
    appendNumber(text, firstYear + index);
    if (last > index) appendParts(text, '-', firstYear + last);
    // Resumes after the run; without this 2015 would be written a second time as a run of its own.
    index = last;
  }
  return text;
}

void appendFiles(const ImportSummary& summary, std::string& out) {
  appendParts(out, "talven-import ", talvenVersion, reportLineEnd);
  appendParts(out, "options: ", summary.optionsText, reportLineEnd);
  for (const auto& [name, digest] : summary.inputs) {
    appendParts(out, "input ", shownName(name), ", SHA-256 ", digest, reportLineEnd);
  }
  appendParts(out, "output ", shownName(summary.output), ", SHA-256 ", summary.outputDigest,
              reportLineEnd);
  appendParts(out, "log ", shownName(summary.log), reportLineEnd);
  if (!summary.trace.empty()) appendParts(out, "trace ", shownName(summary.trace), reportLineEnd);
}

void appendStation(const ImportSummary& summary, std::string& out) {
  const PairTally& station = *summary.station;
  appendParts(out, "station ", stationText(summary.stationNumber), ": WBAN ", station.wban,
              ", USAF ", station.usaf, ", call letters ",
              callLettersText(station.callLetters.mostFrequent()), reportLineEnd);
  appendParts(out, "  latitude ", degreesText(station.latitude.mostFrequent()), ", longitude ",
              degreesText(station.longitude.mostFrequent()), ", elevation ",
              metresText(station.elevation.mostFrequent()), " (the values most reports give)",
              reportLineEnd);
  const WrittenHours& written = *summary.written;
  appendParts(out, "period ", hourLabel(written.first), " to ", hourLabel(written.last), ", ");
  if (summary.utc) {
    appendParts(out, "UTC", reportLineEnd);
  } else {
    appendParts(out, "local standard time ", zoneText(summary.zoneMinutes), reportLineEnd);
  }
  appendParts(out, "  the local years ", yearsText(summary.period),
              summary.period.chosen ? " (--years)" : " of the reports' own dates",
              "; two-digit years are read 1950-2049", reportLineEnd);
}

void appendReports(const ImportSummary& summary, std::string& out) {
  const PairTally& station = *summary.station;
  const ImportReading& reading = *summary.reading;
  const WrittenHours& written = *summary.written;
  appendParts(out, "reports of the station read, by kind:", reportLineEnd);
  // Walks the kinds by number, so the values of ReportKind must stay without gaps from 0 to
  // reportKinds - 1, and byKind must be indexed the same way.
  for (int kind = 0; kind < reportKinds; ++kind) {
    appendCountRow(out, kindName(static_cast<ReportKind>(kind)),
                   station.byKind[static_cast<std::size_t>(kind)]);
  }
  appendCountRow(out, "all", station.reports);
  appendParts(out, "hours written: ", written.hours, reportLineEnd);
  endLine(out);
  // What is left of the lines once the unreadable ones and the station's own are taken away: 1000
  // read, 10 unreadable and 900 of the station leave 90. A line counted in both of those tallies
  // would make this row too low.
  const std::int64_t otherPairs = reading.linesRead - reading.unreadableLines - station.reports;
  appendParts(out, "lines set aside:", reportLineEnd);
  appendCountRow(out, "unreadable", reading.unreadableLines);
  appendCountRow(out, "another station", otherPairs);
  // The same count as in the list of kinds above, repeated here because these reports stand for no
  // hour.
  appendCountRow(out, "a summary of the day or month",
                 station.byKind[static_cast<std::size_t>(ReportKind::summary)]);
  appendCountRow(out, "a year outside 1950-2049", station.yearsOutside);
  // Two counters feed this row: one kept with the written hours, the other with the reading.
  appendCountRow(out, "outside the period", written.outsidePeriod + reading.outsideCalendar);
  appendCountRow(out, "another report of the hour", written.anotherReport);
  endLine(out);
  appendParts(out, "values, a row of the log each:", reportLineEnd);
  for (int rule = 0; rule < valueRuleCount; ++rule) {
    const auto& fields = written.byRule[static_cast<std::size_t>(rule)];
    std::int64_t total = 0;
    for (const std::int64_t count : fields) total += count;
    // The columns of appendCountRow, written out here because the fields behind the total still
    // have to follow on the same line.
    out += "  ";
    appendLeftAligned(out, ruleName(static_cast<ValueRule>(rule)), 30);
    appendRightAligned(out, decimalText(total).view(), 9);
    // Turns true at the first field with a count. It chooses between the opening bracket and a
    // comma, and whether a closing bracket is due, so a rule that touched nothing ends after its
    // 0.
    bool any = false;
    for (int field = 0; field < valueFieldCount; ++field) {
      const std::int64_t count = fields[static_cast<std::size_t>(field)];
      if (count == 0) continue;
      appendParts(out, any ? ", " : "  (",
                  csvFieldName(valueField(static_cast<std::size_t>(field))), " ", count);
      any = true;
    }
    if (any) out += ')';
    endLine(out);
  }
}

void appendVerdict(const ImportSummary& summary, std::string& out) {
  out += "verdict: ";
  // The failing quarters are gathered before anything more is written, because the wording of the
  // line depends on whether there are any.
  std::string below;
  for (const PeriodCounts& counts : summary.written->quarters) {
    if (periodMeets(counts, summary.threshold)) continue;
    if (!below.empty()) below += ", ";
    below += periodLabel(counts, false);
  }
  if (below.empty()) {
    appendParts(out, "every quarter meets ", summary.threshold.text, reportLineEnd);
  } else {
    appendParts(out, "below ", summary.threshold.text, ": ", below,
                "; the file should not be used for a model run", reportLineEnd);
  }
}

}  // namespace

void appendSummary(const ImportSummary& summary, std::string& out) {
  appendFiles(summary, out);
  appendStation(summary, out);
  endLine(out);
  appendReports(summary, out);
  endLine(out);
  appendParts(out, "OUTPUT, as talven-check judges it:", reportLineEnd);
  // The table and the verdict below it take the same quarters and threshold, so a change to one
  // input must reach both.
  appendQuarterTable(summary.written->quarters, summary.threshold, {}, out);
  endLine(out);
  appendVerdict(summary, out);
}

bool everyQuarterMeets(const ImportSummary& summary) {
  // Answers the verdict's question without building any text, from the same quarters and threshold
  // that appendVerdict goes through.
  return everyPeriodMeets(summary.written->quarters, summary.threshold);
}

}  // namespace talven::import
