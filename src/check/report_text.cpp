// Laying out the report: fixed columns for the table, one line a finding.
#include "check/report_text.h"

#include <algorithm>
#include <cstdio>

namespace talven::check {
namespace {

constexpr std::string_view csvFieldsAfterPeriod =
    ",hours,wind_direction,wind_speed,temperature,ceiling,cloud_cover,stability,joint,"
    "meets_threshold";

template <typename... Values>
void put(std::string& out, const char* format, Values... values) {
  char line[512];
  const int length = std::snprintf(line, sizeof line, format, values...);
  if (length > 0)
    out.append(line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

void endLine(std::string& out) { out += reportLineEnd; }

std::string hourLabel(int trueHourNumber, HourConvention convention) {
  std::string label(static_cast<std::size_t>(hourLabelWidth), ' ');
  writeHourLabel(trueHourNumber, convention, label.data());
  return label;
}

std::string indexLabel(const FileCheck& check, int hourIndex) {
  return hourLabel(trueHour(hourIndex, check.convention), check.convention);
}

std::string stationText(std::int32_t station) {
  char text[16];
  std::snprintf(text, sizeof text, station >= 0 && station <= 99999 ? "%05d" : "%d",
                static_cast<int>(station));
  return text;
}

std::string percent(int valid, int hours) { return percentText(percentTenths(valid, hours)); }

// A field's characters quoted, the way talven's reports quote them.
std::string quoted(const char* characters, int width) {
  std::string text = "'";
  for (int index = 0; index < width; ++index) {
    const auto code = static_cast<unsigned char>(characters[index]);
    if (code < 32 || code >= 127 || code == '\\' || code == '\'') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      text += escaped;
    } else {
      text += static_cast<char>(code);
    }
  }
  return text + "'";
}

// Lists end with the number left out when only the first are shown.
template <typename Entry, typename Show>
void appendList(std::string& out, const FindingList<Entry>& list, Show show) {
  for (const Entry& entry : list.kept) {
    out += "  ";
    show(entry);
    endLine(out);
  }
  const auto left = list.count - static_cast<std::int64_t>(list.kept.size());
  if (left > 0) {
    put(out, "  and %lld more", static_cast<long long>(left));
    endLine(out);
  }
}

template <typename Entry>
void appendHeading(std::string& out, const char* heading, const FindingList<Entry>& list) {
  if (list.count == 0) {
    put(out, "%s: none", heading);
  } else {
    put(out, "%s: %lld", heading, static_cast<long long>(list.count));
  }
  endLine(out);
}

std::string dateFieldsText(const DateFinding& date) {
  const int year = fullYear(date.year);
  auto two = [](std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, value >= 0 && value <= 99 ? "%02d" : "%d",
                  static_cast<int>(value));
    return std::string(text);
  };
  std::string text = year != 0 ? std::to_string(year) : "year " + std::to_string(date.year);
  return text + "-" + two(date.month) + "-" + two(date.day) + " " + two(date.hour);
}

void appendTable(const FileCheck& check, const Threshold& threshold, std::string& out) {
  put(out, "%-9s%6s%7s%7s%7s%7s%7s%7s%7s  meets %.*s", check.settings.monthly ? "month" : "quarter",
      "hours", "wdir", "wspd", "temp", "ceil", "cloud", "stab", "joint",
      static_cast<int>(threshold.text.size()), threshold.text.data());
  endLine(out);
  for (const PeriodCounts& counts : check.periods) {
    put(out, "%-9s%6d%7s%7s%7s%7s%7s%7s%7s  %s",
        periodLabel(counts, check.settings.monthly).c_str(), counts.hours,
        percent(counts.windDirection, counts.hours).c_str(),
        percent(counts.windSpeed, counts.hours).c_str(),
        percent(counts.temperature, counts.hours).c_str(),
        percent(counts.ceiling, counts.hours).c_str(),
        percent(counts.cloudCover, counts.hours).c_str(),
        percent(counts.stability, counts.hours).c_str(),
        percent(counts.joint, counts.hours).c_str(), periodMeets(counts, threshold) ? "yes" : "no");
    endLine(out);
  }
}

// "in sequence", or what breaks it: "not in sequence (repeated hours: 2,
// records of another station: 1)".
void appendSequenceVerdict(const FileCheck& check, std::string& out) {
  if (inSequence(check)) {
    out += "in sequence; ";
    return;
  }
  const std::pair<const char*, std::int64_t> breaks[] = {
      {"repeated hours", check.repeats.count},
      {"records out of order", check.outOfOrder.count},
      {"records of another station", check.otherStationRecords},
      {"impossible dates", check.impossibleDates.count}};
  out += "not in sequence (";
  bool first = true;
  for (const auto& [what, count] : breaks) {
    if (count == 0) continue;
    put(out, first ? "%s: %lld" : ", %s: %lld", what, static_cast<long long>(count));
    first = false;
  }
  out += "); ";
}

void appendVerdict(const FileCheck& check, const Threshold& threshold, std::string& out) {
  out += "verdict: ";
  if (expandsCleanly(check)) {
    out += "expands cleanly; ";
  } else {
    put(out, "does not expand (%lld field%s); ", static_cast<long long>(check.stops.count),
        check.stops.count == 1 ? "" : "s");
  }
  appendSequenceVerdict(check, out);
  const char* unit = check.settings.monthly ? "month" : "quarter";
  if (check.periods.empty()) {
    out += "no hour to judge";
  } else if (everyPeriodMeets(check, threshold)) {
    put(out, "every %s meets %.*s", unit, static_cast<int>(threshold.text.size()),
        threshold.text.data());
  } else {
    std::string below;
    for (const PeriodCounts& counts : check.periods) {
      if (periodMeets(counts, threshold)) continue;
      if (!below.empty()) below += ", ";
      below += periodLabel(counts, check.settings.monthly);
    }
    out += "below ";
    out += threshold.text;
    out += ": ";
    out += below;
  }
  endLine(out);
}

void appendSummary(const FileCheck& check, std::string& out) {
  out += "file ";
  out += check.name;
  endLine(out);
  if (check.recordsCounted > 0) {
    put(out, "station %s, %s to %s, %lld lines read, %lld hours counted",
        stationText(check.station).c_str(), indexLabel(check, check.earliestIndex).c_str(),
        indexLabel(check, check.latestIndex).c_str(), static_cast<long long>(check.linesRead),
        static_cast<long long>(check.recordsCounted));
  } else if (check.stationKnown) {
    put(out, "station %s, %lld lines read, no record of it counted",
        stationText(check.station).c_str(), static_cast<long long>(check.linesRead));
  } else {
    put(out, "%lld lines read, no record counted", static_cast<long long>(check.linesRead));
  }
  endLine(out);
  if (check.periods.empty()) return;
  char first[dateLabelWidth + 1] = {};
  char last[dateLabelWidth + 1] = {};
  writeDateLabel(dateOfDay(check.periodStart / 24), first);
  writeDateLabel(dateOfDay((check.periodEnd - 1) / 24), last);
  put(out, "period %s to %s, %d hours, %lld with no record; hours %s", first, last,
      check.periodEnd - check.periodStart, static_cast<long long>(check.missingHours),
      check.convention == HourConvention::oneTo24 ? "1-24" : "0-23");
  if (check.recordsOutsidePeriod > 0) {
    put(out, "; %lld hours counted outside the years %d-%d",
        static_cast<long long>(check.recordsOutsidePeriod), check.settings.firstYear,
        check.settings.lastYear);
  }
  endLine(out);
}

void appendNotes(const FileCheck& check, std::string& out) {
  bool any = false;
  for (int kind = 0; kind < noteKinds; ++kind)
    any = any || check.notes[static_cast<std::size_t>(kind)].count > 0;
  out += any ? "range notes:" : "range notes: none";
  endLine(out);
  for (int kind = 0; kind < noteKinds; ++kind) {
    const FindingList<int>& lines = check.notes[static_cast<std::size_t>(kind)];
    if (lines.count == 0) continue;
    const std::string_view text = noteText(static_cast<NoteKind>(kind));
    put(out, "  %.*s: %lld, line", static_cast<int>(text.size()), text.data(),
        static_cast<long long>(lines.count));
    if (lines.kept.size() > 1) out += 's';
    for (std::size_t index = 0; index < lines.kept.size(); ++index) {
      put(out, index == 0 ? " %d" : ", %d", lines.kept[index]);
    }
    const auto left = lines.count - static_cast<std::int64_t>(lines.kept.size());
    if (left > 0) put(out, " and %lld more", static_cast<long long>(left));
    endLine(out);
  }
}

void appendLists(const FileCheck& check, std::string& out) {
  appendHeading(out, "lines on which the expansion stops", check.stops);
  appendList(out, check.stops, [&](const LineFailure& stop) {
    put(out, "F%d ", stop.failure.errorNumber);
    out += stop.failure.words();
  });
  appendHeading(out, "values whose card field does not read back the same", check.mismatches);
  appendList(out, check.mismatches, [&](const Mismatch& mismatch) {
    const std::string_view field = cardFieldName(mismatch.field);
    put(out, "line %d, %.*s %s reads %d, its card field is %s", mismatch.line,
        static_cast<int>(field.size()), field.data(),
        quoted(mismatch.text.data(), mismatch.textWidth).c_str(), static_cast<int>(mismatch.value),
        quoted(mismatch.card.data(), mismatch.cardWidth).c_str());
  });
  if (check.gaps.count == 0) {
    out += "hours with no record: none";
  } else {
    put(out, "hours with no record: %lld, in %lld stretch%s",
        static_cast<long long>(check.missingHours), static_cast<long long>(check.gaps.count),
        check.gaps.count == 1 ? "" : "es");
  }
  endLine(out);
  appendList(out, check.gaps, [&](const Gap& gap) {
    const int hours = gap.last - gap.first + 1;
    if (hours == 1) {
      put(out, "%s, 1 hour", hourLabel(gap.first, check.convention).c_str());
    } else {
      put(out, "%s to %s, %d hours", hourLabel(gap.first, check.convention).c_str(),
          hourLabel(gap.last, check.convention).c_str(), hours);
    }
  });
  appendHeading(out, "repeated hours", check.repeats);
  appendList(out, check.repeats, [&](const HourFinding& repeat) {
    put(out, "line %d, %s, read before", repeat.line, indexLabel(check, repeat.hourIndex).c_str());
  });
  appendHeading(out, "records out of order", check.outOfOrder);
  appendList(out, check.outOfOrder, [&](const HourFinding& finding) {
    put(out, "line %d, %s, after %s on line %d", finding.line,
        indexLabel(check, finding.hourIndex).c_str(),
        indexLabel(check, finding.previousHourIndex).c_str(), finding.previousLine);
  });
  if (check.otherStations.count == 0) {
    out += "records of another station: none";
  } else {
    put(out, "records of another station: %lld, in %lld stretch%s",
        static_cast<long long>(check.otherStationRecords),
        static_cast<long long>(check.otherStations.count),
        check.otherStations.count == 1 ? "" : "es");
  }
  endLine(out);
  appendList(out, check.otherStations, [&](const StationRun& run) {
    if (run.firstLine == run.lastLine) {
      put(out, "line %d, station %s", run.firstLine, stationText(run.station).c_str());
    } else {
      put(out, "lines %d-%d, station %s", run.firstLine, run.lastLine,
          stationText(run.station).c_str());
    }
  });
  appendHeading(out, "impossible dates", check.impossibleDates);
  appendList(out, check.impossibleDates, [&](const DateFinding& date) {
    put(out, "line %d, %s", date.line, dateFieldsText(date).c_str());
  });
  appendNotes(check, out);
}

// RFC 4180: a field with a comma, a quote or a line end goes in quotes,
// its quotes doubled.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

}  // namespace

bool everyPeriodMeets(const FileCheck& check, const Threshold& threshold) {
  return talven::everyPeriodMeets(check.periods, threshold);
}

std::string periodLabel(const PeriodCounts& counts, bool monthly) {
  const auto date = dateOfDay(counts.start / 24);
  const unsigned month = static_cast<unsigned>(date.month());
  char label[16];
  if (monthly) {
    std::snprintf(label, sizeof label, "%d-%02u", static_cast<int>(date.year()), month);
  } else {
    std::snprintf(label, sizeof label, "%d Q%u", static_cast<int>(date.year()), (month + 2) / 3);
  }
  return label;
}

void appendTextReport(const FileCheck& check, const Threshold& threshold, std::string& out) {
  appendSummary(check, out);
  endLine(out);
  if (!check.periods.empty()) {
    appendTable(check, threshold, out);
    endLine(out);
  }
  appendVerdict(check, threshold, out);
  endLine(out);
  appendLists(check, out);
}

void appendCsvHeader(bool monthly, std::string& out) {
  out += "file,station,year,";
  out += monthly ? "month" : "quarter";
  out += csvFieldsAfterPeriod;
  endLine(out);
}

void appendCsvRowOfNoHours(std::string_view name, std::string_view station, std::string& out) {
  out += csvField(name);
  out += ',';
  out += station;
  out += ",,,0,,,,,,,,no";
  endLine(out);
}

void appendCsvRowOfNoHours(std::string_view name, std::string& out) {
  appendCsvRowOfNoHours(name, "", out);
}

void appendCsvRows(const FileCheck& check, const Threshold& threshold, std::string& out) {
  const std::string station = check.stationKnown ? stationText(check.station) : "";
  if (check.periods.empty()) {
    appendCsvRowOfNoHours(check.name, station, out);
    return;
  }
  const std::string file = csvField(check.name);
  for (const PeriodCounts& counts : check.periods) {
    const auto date = dateOfDay(counts.start / 24);
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned unit = check.settings.monthly ? month : (month + 2) / 3;
    out += file;
    put(out, ",%s,%d,%u,%d", station.c_str(), static_cast<int>(date.year()), unit, counts.hours);
    for (const int valid : {counts.windDirection, counts.windSpeed, counts.temperature,
                            counts.ceiling, counts.cloudCover, counts.stability, counts.joint}) {
      out += ',';
      out += percent(valid, counts.hours);
    }
    out += periodMeets(counts, threshold) ? ",yes" : ",no";
    endLine(out);
  }
}

}  // namespace talven::check
