// Laying out the summary.
#include "fill/fill_report.h"

#include <cstdio>

#include "fill/fill_log.h"
#include "talven_version.h"

namespace talven::fill {
namespace {

constexpr int listedEntries = 10;

template <typename... Values>
void put(std::string& out, const char* format, Values... values) {
  char line[512];
  const int length = std::snprintf(line, sizeof line, format, values...);
  if (length > 0)
    out.append(line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

std::string hourLabel(int trueHourNumber) {
  std::string label(static_cast<std::size_t>(hourLabelWidth), ' ');
  writeHourLabel(trueHourNumber, HourConvention::zeroTo23, label.data());
  return label;
}

std::string stationText(std::int32_t station) {
  char text[16];
  std::snprintf(text, sizeof text, station >= 0 && station <= 99999 ? "%05d" : "%d",
                static_cast<int>(station));
  return text;
}

std::string percent(int valid, int hours) { return percentText(percentTenths(valid, hours)); }

std::string quarterLabel(const PeriodCounts& counts) {
  const auto date = dateOfDay(counts.start / 24);
  const unsigned month = static_cast<unsigned>(date.month());
  char label[16];
  std::snprintf(label, sizeof label, "%d Q%u", static_cast<int>(date.year()), (month + 2) / 3);
  return label;
}

// The quarters' figures in the columns of talven-check's table.
void appendQuarterTable(const std::vector<PeriodCounts>& quarters, const Threshold& threshold,
                        std::string& out) {
  put(out, "%-9s%6s%7s%7s%7s%7s%7s%7s%7s  meets %.*s\r\n", "quarter", "hours", "wdir", "wspd",
      "temp", "ceil", "cloud", "stab", "joint", static_cast<int>(threshold.text.size()),
      threshold.text.data());
  for (const PeriodCounts& counts : quarters) {
    put(out, "%-9s%6d%7s%7s%7s%7s%7s%7s%7s  %s\r\n", quarterLabel(counts).c_str(), counts.hours,
        percent(counts.windDirection, counts.hours).c_str(),
        percent(counts.windSpeed, counts.hours).c_str(),
        percent(counts.temperature, counts.hours).c_str(),
        percent(counts.ceiling, counts.hours).c_str(),
        percent(counts.cloudCover, counts.hours).c_str(),
        percent(counts.stability, counts.hours).c_str(),
        percent(counts.joint, counts.hours).c_str(), periodMeets(counts, threshold) ? "yes" : "no");
  }
}

void appendFiles(const FillReport& report, std::string& out) {
  out += "talven-fill " + std::string(talvenVersion) + "\r\n";
  out += "options: " + report.optionsText + "\r\n";
  out += "input " + shownName(report.input) + ", SHA-256 " + report.inputDigest + "\r\n";
  out += "output " + shownName(report.output) + ", SHA-256 " + report.outputDigest + "\r\n";
  out += "log " + shownName(report.log) + "\r\n";
}

void appendPeriod(const FillReport& report, std::string& out) {
  if (!report.stationKnown) {
    put(out, "no record of any station in %lld lines read\r\n",
        static_cast<long long>(report.linesRead));
    return;
  }
  put(out, "station %s%s, %lld of %lld lines read\r\n", stationText(report.station).c_str(),
      report.stationChosen ? " (the station with the most records)" : "",
      static_cast<long long>(report.stationRecords), static_cast<long long>(report.linesRead));
  if (!report.periodKnown) {
    out += "no hour of the period: nothing to write\r\n";
    return;
  }
  put(out, "period %s to %s, %d hours; the input's hours %s\r\n",
      hourLabel(report.periodFirst).c_str(), hourLabel(report.periodLast).c_str(),
      report.periodLast - report.periodFirst + 1,
      report.convention == HourConvention::oneTo24 ? "1-24" : "0-23");
}

void appendVerdict(const FillReport& report, std::string& out) {
  out += "verdict before substitution: ";
  if (report.before.empty()) {
    out += "no hour to judge; the file should not be used for a model run\r\n";
    return;
  }
  std::string below;
  for (const PeriodCounts& counts : report.before) {
    if (periodMeets(counts, report.threshold)) continue;
    if (!below.empty()) below += ", ";
    below += quarterLabel(counts);
  }
  if (below.empty()) {
    put(out, "every quarter meets %.*s\r\n", static_cast<int>(report.threshold.text.size()),
        report.threshold.text.data());
  } else {
    put(out, "below %.*s: %s; the file should not be used for a model run\r\n",
        static_cast<int>(report.threshold.text.size()), report.threshold.text.data(),
        below.c_str());
  }
}

void appendChanges(const FillReport& report, std::string& out) {
  out += "changes, a row of the log each:\r\n";
  for (int kind = 0; kind < changeKinds; ++kind) {
    const auto& columns = report.changes[static_cast<std::size_t>(kind)];
    std::int64_t total = 0;
    for (const std::int64_t count : columns) total += count;
    const std::string_view name = changeName(static_cast<Change>(kind));
    put(out, "  %-22.*s%9lld", static_cast<int>(name.size()), name.data(),
        static_cast<long long>(total));
    std::string parts;
    for (int field = 0; field < fieldCount && total > 0; ++field) {
      const std::int64_t count = columns[static_cast<std::size_t>(field + 1)];
      if (count == 0) continue;
      if (!parts.empty()) parts += ", ";
      parts += std::string(placeOf(static_cast<Field>(field)).name) + " " + std::to_string(count);
    }
    if (!parts.empty() && columns[0] == 0) put(out, "  (%s)", parts.c_str());
    out += "\r\n";
  }
  const UnloggedChanges& unlogged = report.unlogged;
  out += "changes not in the log:\r\n";
  const auto row = [&out](const char* what, long long count) {
    put(out, "  %-45s%8lld\r\n", what, count);
  };
  row("line ends written as CR LF", unlogged.lineEndsWritten);
  row("columns past 28 dropped", unlogged.columnsDropped);
  row("short lines filled with blanks to 28 columns", unlogged.linesFilled);
  put(out, "  %-45s%8s\r\n", "final Ctrl-Z dropped", unlogged.endFillerDropped ? "yes" : "no");
}

struct Stretch {
  Field field;
  int first;
  int last;
};

// Each field's stretches of hours still missing in OUTPUT, field by field
// in the order of their columns, each in time order.
// Each field's stretches of hours still missing in OUTPUT, field by field
// in the order of their columns, each in time order, until `show` says
// enough.
template <typename Show>
void forEachStretch(const FillReport& report, const HourPlace* places, Show show) {
  const HourPlace* first = places + indexOfTrueHour(report.periodFirst, report.convention);
  for (int index = 0; index < fieldCount; ++index) {
    const auto bit = static_cast<std::uint8_t>(1u << index);
    int start = -1;
    for (int hour = report.periodFirst; hour <= report.periodLast + 1; ++hour) {
      const bool missing =
          hour <= report.periodLast && (first[hour - report.periodFirst].missingAfter & bit) != 0;
      if (missing && start < 0) start = hour;
      if (!missing && start >= 0) {
        if (!show(Stretch{static_cast<Field>(index), start, hour - 1})) return;
        start = -1;
      }
    }
  }
}

// The list goes out as it is made, so that every entry of a century's
// list (--all) takes no more memory than the first ten.
void appendStretches(const FillReport& report, const HourPlace* places, std::string& out,
                     const SummaryFlush& flush) {
  if (!report.periodKnown) return;
  const std::int64_t count = report.stretches;
  if (count == 0) {
    out += "missing values left for judgement: none\r\n";
    return;
  }
  put(out, "missing values left for judgement: %lld stretch%s\r\n", static_cast<long long>(count),
      count == 1 ? "" : "es");
  std::int64_t listed = 0;
  forEachStretch(report, places, [&](const Stretch& stretch) {
    if (!report.all && listed == listedEntries) return false;
    ++listed;
    const std::string_view name = placeOf(stretch.field).name;
    const int hours = stretch.last - stretch.first + 1;
    if (hours == 1) {
      put(out, "  %.*s %s, 1 hour\r\n", static_cast<int>(name.size()), name.data(),
          hourLabel(stretch.first).c_str());
    } else {
      put(out, "  %.*s %s to %s, %d hours\r\n", static_cast<int>(name.size()), name.data(),
          hourLabel(stretch.first).c_str(), hourLabel(stretch.last).c_str(), hours);
    }
    if (out.size() >= 65536) flush(out);
    return true;
  });
  if (count > listed) put(out, "  and %lld more\r\n", static_cast<long long>(count - listed));
}

}  // namespace

std::string_view changeName(Change change) {
  switch (change) {
    case Change::impossibleDate: return "impossible-date";
    case Change::otherStation: return "other-station";
    case Change::outsidePeriod: return "outside-period";
    case Change::hour24: return "hour-24";
    case Change::hours1To24: return "hours-1-24";
    case Change::repeat: return "repeat";
    case Change::moved: return "moved";
    case Change::rewritten: return "rewritten";
    case Change::unreadable: return "unreadable";
    case Change::outOfRange: return "out-of-range";
    case Change::absent: return "absent";
    case Change::mean: return "mean";
    case Change::calm: return "calm";
    case Change::shorterArc: return "shorter-arc";
    case Change::persistence: return "persistence";
    case Change::derivedByExpansion: return "derived-by-expansion";
  }
  return "";
}

bool fitBeforeSubstitution(const FillReport& report) {
  return everyPeriodMeets(report.before, report.threshold);
}

void writeSummary(const FillReport& report, const HourTable& table, const SummaryFlush& flush) {
  std::string out;
  appendFiles(report, out);
  appendPeriod(report, out);
  out += "\r\n";
  if (!report.before.empty()) {
    out += "before substitution (the input, as talven-check judges it):\r\n";
    appendQuarterTable(report.before, report.threshold, out);
    out += "\r\nafter substitution (OUTPUT):\r\n";
    appendQuarterTable(report.after, report.threshold, out);
    out += "\r\n";
  }
  appendVerdict(report, out);
  out += "\r\n";
  appendChanges(report, out);
  out += "\r\n";
  appendStretches(report, table.places.get(), out, flush);
  flush(out);
}

}  // namespace talven::fill
