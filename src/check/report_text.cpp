// Laying out the report: fixed columns for the table, one line a finding.
#include "check/report_text.h"

#include "core/text_builder.h"

namespace talven::check {
namespace {

constexpr std::string_view csvFieldsAfterPeriod =
    ",hours,wind_direction,wind_speed,temperature,ceiling,cloud_cover,stability,joint,"
    "meets_threshold";

void endLine(std::string& out) { out += reportLineEnd; }

std::string hourLabel(int trueHourNumber, HourConvention convention) {
  std::string label(static_cast<std::size_t>(hourLabelWidth), ' ');
  writeHourLabel(trueHourNumber, convention, label.data());
  return label;
}

std::string indexLabel(const FileCheck& check, int hourIndex) {
  return hourLabel(trueHour(hourIndex, check.convention), check.convention);
}

std::string percent(int valid, int hours) { return percentText(percentTenths(valid, hours)); }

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
    appendParts(out, "  and ", left, " more");
    endLine(out);
  }
}

template <typename Entry>
void appendHeading(std::string& out, std::string_view heading, const FindingList<Entry>& list) {
  if (list.count == 0) {
    appendParts(out, heading, ": none");
  } else {
    appendParts(out, heading, ": ", list.count);
  }
  endLine(out);
}

// A date field as two digits, or as it is when it has more.
BoundedText<24> twoDigits(std::int32_t value) {
  return decimalText(value, value >= 0 && value <= 99 ? 2 : 1);
}

void appendDateFields(std::string& out, const DateFinding& date) {
  const int year = fullYear(date.year);
  if (year != 0) {
    appendNumber(out, year);
  } else {
    appendParts(out, "year ", date.year);
  }
  appendParts(out, "-", twoDigits(date.month).view(), "-", twoDigits(date.day).view(), " ",
              twoDigits(date.hour).view());
}

// The table's columns: the period, then the hours and the figures right
// aligned.
constexpr std::size_t periodWidth = 9;
constexpr std::size_t hoursWidth = 6;
constexpr std::size_t figureWidth = 7;

void appendTable(const FileCheck& check, const Threshold& threshold, std::string& out) {
  appendLeftAligned(out, check.settings.monthly ? "month" : "quarter", periodWidth);
  appendRightAligned(out, "hours", hoursWidth);
  for (const std::string_view name : {"wdir", "wspd", "temp", "ceil", "cloud", "stab", "joint"}) {
    appendRightAligned(out, name, figureWidth);
  }
  appendParts(out, "  meets ", threshold.text);
  endLine(out);
  for (const PeriodCounts& counts : check.periods) {
    appendLeftAligned(out, periodLabel(counts, check.settings.monthly), periodWidth);
    appendRightAligned(out, decimalText(counts.hours).view(), hoursWidth);
    for (const int valid : {counts.windDirection, counts.windSpeed, counts.temperature,
                            counts.ceiling, counts.cloudCover, counts.stability, counts.joint}) {
      appendRightAligned(out, percent(valid, counts.hours), figureWidth);
    }
    appendParts(out, "  ", periodMeets(counts, threshold) ? "yes" : "no");
    endLine(out);
  }
}

void appendVerdict(const FileCheck& check, const Threshold& threshold, std::string& out) {
  out += "verdict: ";
  if (expandsCleanly(check)) {
    out += "expands cleanly; ";
  } else {
    appendParts(out, "does not expand (", check.stops.count, " field",
                check.stops.count == 1 ? "" : "s", "); ");
  }
  out += inSequence(check) ? "in sequence; " : "not in sequence; ";
  const std::string_view unit = check.settings.monthly ? "month" : "quarter";
  if (check.periods.empty()) {
    out += "no hour to judge";
  } else if (everyPeriodMeets(check, threshold)) {
    appendParts(out, "every ", unit, " meets ", threshold.text);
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
  if (check.recordsCounted == 0) {
    appendParts(out, check.linesRead, " lines read, no record counted");
    endLine(out);
    return;
  }
  out += "station ";
  appendStation(out, check.station);
  appendParts(out, ", ", indexLabel(check, check.earliestIndex), " to ",
              indexLabel(check, check.latestIndex), ", ", check.linesRead, " lines read, ",
              check.recordsCounted, " hours counted");
  endLine(out);
  char first[dateLabelWidth];
  char last[dateLabelWidth];
  writeDateLabel(dateOfDay(check.periodStart / 24), first);
  writeDateLabel(dateOfDay((check.periodEnd - 1) / 24), last);
  appendParts(out, "period ", std::string_view(first, dateLabelWidth), " to ",
              std::string_view(last, dateLabelWidth), ", ", check.periodEnd - check.periodStart,
              " hours, ", check.missingHours, " with no record; hours ",
              check.convention == HourConvention::oneTo24 ? "1-24" : "0-23");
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
    appendParts(out, "  ", noteText(static_cast<NoteKind>(kind)), ": ", lines.count, ", line");
    if (lines.kept.size() > 1) out += 's';
    for (std::size_t index = 0; index < lines.kept.size(); ++index) {
      appendParts(out, index == 0 ? " " : ", ", lines.kept[index]);
    }
    const auto left = lines.count - static_cast<std::int64_t>(lines.kept.size());
    if (left > 0) appendParts(out, " and ", left, " more");
    endLine(out);
  }
}

void appendLists(const FileCheck& check, std::string& out) {
  appendHeading(out, "lines on which the expansion stops", check.stops);
  appendList(out, check.stops, [&](const LineFailure& stop) {
    appendParts(out, "F", stop.failure.errorNumber, " ", stop.failure.words());
  });
  appendHeading(out, "values whose card field does not read back the same", check.mismatches);
  appendList(out, check.mismatches, [&](const Mismatch& mismatch) {
    appendParts(out, "line ", mismatch.line, ", ", observationPlace(mismatch.field).name, " ");
    appendQuoted(out, std::string_view(mismatch.text.data(), mismatch.textWidth));
    appendParts(out, " reads ", mismatch.value, ", its card field is ");
    appendQuoted(out, std::string_view(mismatch.card.data(), mismatch.cardWidth));
  });
  if (check.gaps.count == 0) {
    out += "hours with no record: none";
  } else {
    appendParts(out, "hours with no record: ", check.missingHours, ", in ", check.gaps.count,
                " stretch", check.gaps.count == 1 ? "" : "es");
  }
  endLine(out);
  appendList(out, check.gaps, [&](const Gap& gap) {
    const int hours = gap.last - gap.first + 1;
    if (hours == 1) {
      appendParts(out, hourLabel(gap.first, check.convention), ", 1 hour");
    } else {
      appendParts(out, hourLabel(gap.first, check.convention), " to ",
                  hourLabel(gap.last, check.convention), ", ", hours, " hours");
    }
  });
  appendHeading(out, "repeated hours", check.repeats);
  appendList(out, check.repeats, [&](const HourFinding& repeat) {
    appendParts(out, "line ", repeat.line, ", ", indexLabel(check, repeat.hourIndex),
                ", read before");
  });
  appendHeading(out, "records out of order", check.outOfOrder);
  appendList(out, check.outOfOrder, [&](const HourFinding& finding) {
    appendParts(out, "line ", finding.line, ", ", indexLabel(check, finding.hourIndex), ", after ",
                indexLabel(check, finding.previousHourIndex), " on line ", finding.previousLine);
  });
  if (check.otherStations.count == 0) {
    out += "records of another station: none";
  } else {
    appendParts(out, "records of another station: ", check.otherStationRecords, ", in ",
                check.otherStations.count, " stretch", check.otherStations.count == 1 ? "" : "es");
  }
  endLine(out);
  appendList(out, check.otherStations, [&](const StationRun& run) {
    if (run.firstLine == run.lastLine) {
      appendParts(out, "line ", run.firstLine, ", station ");
    } else {
      appendParts(out, "lines ", run.firstLine, "-", run.lastLine, ", station ");
    }
    appendStation(out, run.station);
  });
  appendHeading(out, "impossible dates", check.impossibleDates);
  appendList(out, check.impossibleDates, [&](const DateFinding& date) {
    appendParts(out, "line ", date.line, ", ");
    appendDateFields(out, date);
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

bool periodMeets(const PeriodCounts& counts, const Threshold& threshold) {
  for (const int valid : {counts.windDirection, counts.windSpeed, counts.temperature,
                          counts.stability, counts.joint}) {
    if (!meetsThreshold(valid, counts.hours, threshold)) return false;
  }
  return true;
}

bool everyPeriodMeets(const FileCheck& check, const Threshold& threshold) {
  if (check.periods.empty()) return false;
  for (const PeriodCounts& counts : check.periods) {
    if (!periodMeets(counts, threshold)) return false;
  }
  return true;
}

std::string periodLabel(const PeriodCounts& counts, bool monthly) {
  const auto date = dateOfDay(counts.start / 24);
  const unsigned month = static_cast<unsigned>(date.month());
  std::string label;
  appendNumber(label, static_cast<int>(date.year()));
  if (monthly) {
    label += '-';
    appendNumber(label, month, 2);
  } else {
    appendParts(label, " Q", (month + 2) / 3);
  }
  return label;
}

void appendStation(std::string& out, std::int32_t station) {
  appendNumber(out, station, station >= 0 && station <= 99999 ? 5 : 1);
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

void appendCsvRows(const FileCheck& check, const Threshold& threshold, std::string& out) {
  const std::string file = csvField(check.name);
  std::string station;
  appendStation(station, check.station);
  for (const PeriodCounts& counts : check.periods) {
    const auto date = dateOfDay(counts.start / 24);
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned unit = check.settings.monthly ? month : (month + 2) / 3;
    appendParts(out, file, ",", station, ",", static_cast<int>(date.year()), ",", unit, ",",
                counts.hours);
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
