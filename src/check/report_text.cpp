// Laying out the report: fixed columns for the table, one line a finding.
#include "check/report_text.h"

#include <algorithm>
#include <cstdio>

#include "core/device_name.h"

namespace talven::check {
namespace {

template <typename... Values>
void put(std::string& out, const char* format, Values... values) {
  char line[512];
  const int length = std::snprintf(line, sizeof line, format, values...);
  if (length > 0)
    out.append(line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

void endLine(std::string& out) { out += reportLineEnd; }

std::string_view textFormName(TextForm form) {
  return form == TextForm::utf16 ? "UTF-16 text" : "a UTF-8 byte-order mark";
}

std::string percent(int valid, int hours) { return percentText(percentTenths(valid, hours)); }

// The lists of a report, handed on block by block as they grow, with the
// first spool that could not be read back.
struct ListOutput {
  std::string& out;
  const TextSpill& spill;
  platform::Failure failure;

  void spillIfFull() {
    if (out.size() >= spillSize) spill(out);
  }
};

// The entries shown (every one with --all, else the first ten, kept in
// memory), ending with the number left out.
template <typename Entry, typename Text>
void appendList(ListOutput& lists, const FindingList<Entry>& list, Text text, bool showAll) {
  std::string& out = lists.out;
  const auto show = [&](const Entry& entry) {
    out += "  ";
    out += text(entry);
    endLine(out);
    lists.spillIfFull();
  };
  std::int64_t shown = 0;
  if (showAll) {
    if (!list.forEach(show) && !lists.failure.failed()) lists.failure = list.spooled->failure();
    shown = list.count - list.left();
  } else {
    for (const Entry& entry : list.kept) show(entry);
    shown = static_cast<std::int64_t>(list.kept.size());
  }
  if (list.count > shown) {
    put(out, "  and %lld more", static_cast<long long>(list.count - shown));
    endLine(out);
  }
}

// A figure as the table and the CSV give it: a percentage, or with
// --counts the valid hours.
}  // namespace

std::string figureText(const FileCheck& check, int valid, int hours) {
  return check.settings.counts ? std::to_string(valid) : percent(valid, hours);
}

namespace {

void appendTable(const FileCheck& check, const Threshold& threshold, std::string& out) {
  put(out, "%-9s%6s", check.settings.monthly ? "month" : "quarter", "hours");
  for (const Figure& figure : figuresOf) put(out, "%7s", figure.name);
  put(out, "%7s  meets %.*s", "calm", static_cast<int>(threshold.text.size()),
      threshold.text.data());
  endLine(out);
  for (const PeriodCounts& counts : check.periods) {
    put(out, "%-9s%6d", periodLabel(counts, check.settings.monthly).c_str(), counts.hours);
    for (const Figure& figure : figuresOf) {
      put(out, "%7s", figureText(check, counts.*figure.valid, counts.hours).c_str());
    }
    put(out, "%7d  %s", counts.calms, periodMeets(counts, threshold) ? "yes" : "no");
    endLine(out);
  }
}

// For each quarter below the threshold, the valid hours each failing
// figure still wants: "1988 Q2 below 90: wants 776 more valid hours of
// wdir, 756 of wspd".
}  // namespace

void appendShortfalls(const FileCheck& check, const Threshold& threshold, std::string& out) {
  for (const PeriodCounts& counts : check.periods) {
    if (periodMeets(counts, threshold)) continue;
    put(out, "%s below %.*s: wants ", periodLabel(counts, check.settings.monthly).c_str(),
        static_cast<int>(threshold.text.size()), threshold.text.data());
    bool first = true;
    for (const Figure& figure : figuresOf) {
      const std::int64_t wanted =
          figure.judged ? hoursShortOf(counts.*figure.valid, counts.hours, threshold) : 0;
      if (wanted == 0) continue;
      if (first) {
        put(out, "%lld more valid hour%s of %s", static_cast<long long>(wanted),
            wanted == 1 ? "" : "s", figure.name);
      } else {
        put(out, ", %lld of %s", static_cast<long long>(wanted), figure.name);
      }
      first = false;
    }
    endLine(out);
  }
}

namespace {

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
      {"impossible dates", check.impossibleDates.count},
      {"blank lines", check.blankLines.count}};
  out += "not in sequence (";
  bool first = true;
  for (const auto& [what, count] : breaks) {
    if (count == 0) continue;
    put(out, first ? "%s: %lld" : ", %s: %lld", what, static_cast<long long>(count));
    first = false;
  }
  out += "); ";
}

void appendVerdictText(const FileCheck& check, const Threshold& threshold, std::string& out) {
  if (expandsCleanly(check)) {
    out += "expands cleanly; ";
  } else {
    out += "does not expand (";
    if (check.textForm != TextForm::plain) out += textFormName(check.textForm);
    if (check.textForm != TextForm::plain && check.stops.count > 0) out += ", ";
    if (check.stops.count > 0) {
      put(out, "%lld field%s", static_cast<long long>(check.stops.count),
          check.stops.count == 1 ? "" : "s");
    }
    out += "); ";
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
}

void appendVerdict(const FileCheck& check, const Threshold& threshold, std::string& out) {
  out += "verdict: ";
  out += verdictText(check, threshold);
  endLine(out);
}

void appendTextFormNote(const FileCheck& check, std::string& out) {
  if (check.textForm == TextForm::plain) return;
  out += "the file ";
  out += textFormNote(check.textForm);
  endLine(out);
}

// A name talven would open as a device: talven-check read the file, talven
// would not.
void appendNameNote(const FileCheck& check, std::string& out) {
  const Device device = check.name == "-" ? Device::none : deviceForName(check.name);
  if (device == Device::none) return;
  const std::string_view what = deviceDescription(device);
  put(out,
      "talven would read %.*s for the name %.*s, not this file (TALVEN.RME, 4. DEVICE NAMES); "
      "name the file ./%.*s for talven to read it",
      static_cast<int>(what.size()), what.data(), static_cast<int>(check.name.size()),
      check.name.data(), static_cast<int>(check.name.size()), check.name.data());
  endLine(out);
}

}  // namespace

void appendSummary(const FileCheck& check, std::string& out) {
  out += "file ";
  out += check.name;
  endLine(out);
  appendNameNote(check, out);
  appendTextFormNote(check, out);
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
  if (check.convention == HourConvention::zeroTo23 && check.hour24Records > 0) {
    put(out, ", %lld written as hour 24 of the day before",
        static_cast<long long>(check.hour24Records));
  }
  if (check.recordsOutsidePeriod > 0) {
    put(out, "; %lld hours counted outside the years %d-%d",
        static_cast<long long>(check.recordsOutsidePeriod), check.settings.firstYear,
        check.settings.lastYear);
  }
  endLine(out);
}

namespace {

void appendNotes(const FileCheck& check, ListOutput& lists) {
  std::string& out = lists.out;
  bool any = false;
  for (int kind = 0; kind < noteKinds; ++kind)
    any = any || check.notes[static_cast<std::size_t>(kind)].count > 0;
  out += any ? "range notes:" : "range notes: none";
  endLine(out);
  for (int kind = 0; kind < noteKinds; ++kind) {
    const FindingList<std::int64_t>& lines = check.notes[static_cast<std::size_t>(kind)];
    if (lines.count == 0) continue;
    const std::string_view text = noteText(static_cast<NoteKind>(kind));
    put(out, "  %.*s: %lld, line", static_cast<int>(text.size()), text.data(),
        static_cast<long long>(lines.count));
    if (lines.kept.size() > 1) out += 's';
    bool first = true;
    const auto show = [&](std::int64_t line) {
      put(out, first ? " %lld" : ", %lld", static_cast<long long>(line));
      first = false;
      lists.spillIfFull();
    };
    std::int64_t shown = static_cast<std::int64_t>(lines.kept.size());
    if (check.settings.showAll) {
      if (!lines.forEach(show) && !lists.failure.failed()) lists.failure = lines.spooled->failure();
      shown = lines.count - lines.left();
    } else {
      for (const std::int64_t line : lines.kept) show(line);
    }
    if (lines.count > shown)
      put(out, " and %lld more", static_cast<long long>(lines.count - shown));
    endLine(out);
  }
}

void appendLists(const FileCheck& check, ListOutput& lists) {
  forEachList(check, [&](const std::string& heading, const auto& list, auto text) {
    lists.out += heading;
    endLine(lists.out);
    appendList(lists, list, text, check.settings.showAll);
  });
  appendNotes(check, lists);
}

}  // namespace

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

namespace {

void appendEscaped(std::string& text, unsigned char code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
  text += escaped;
}

}  // namespace

// A field's characters quoted, the way talven's reports quote them.
std::string quoted(const char* characters, int width) {
  std::string text = "'";
  for (int index = 0; index < width; ++index) {
    const auto code = static_cast<unsigned char>(characters[index]);
    if (code < 32 || code >= 127 || code == '\\' || code == '\'') {
      appendEscaped(text, code);
    } else {
      text += static_cast<char>(code);
    }
  }
  return text + "'";
}

std::string shownName(std::string_view name) {
  std::string text;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) {
      appendEscaped(text, code);
    } else {
      text += c;
    }
  }
  return text;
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

std::string verdictText(const FileCheck& check, const Threshold& threshold) {
  std::string text;
  appendVerdictText(check, threshold, text);
  return text;
}

std::string_view textFormNote(TextForm form) {
  switch (form) {
    case TextForm::plain: return "";
    case TextForm::utf8ByteOrderMark:
      return "starts with a UTF-8 byte-order mark, which talven reads as data and stops on: save "
             "it as plain text, without the mark";
    case TextForm::utf16:
      return "is UTF-16 text, two bytes a character, which talven reads a byte at a time and "
             "stops on: save it as plain text (ANSI, or UTF-8 without a byte-order mark)";
  }
  return "";
}

std::string countHeading(std::string_view what, std::int64_t count) {
  std::string heading(what);
  heading += ": ";
  heading += count == 0 ? "none" : std::to_string(count);
  return heading;
}

std::string gapsHeading(const FileCheck& check) {
  if (check.gaps.count == 0) return "hours with no record: none";
  std::string heading;
  put(heading, "hours with no record: %lld, in %lld stretch%s",
      static_cast<long long>(check.missingHours), static_cast<long long>(check.gaps.count),
      check.gaps.count == 1 ? "" : "es");
  return heading;
}

std::string otherStationsHeading(const FileCheck& check) {
  if (check.otherStations.count == 0) return "records of another station: none";
  std::string heading;
  put(heading, "records of another station: %lld, in %lld stretch%s",
      static_cast<long long>(check.otherStationRecords),
      static_cast<long long>(check.otherStations.count),
      check.otherStations.count == 1 ? "" : "es");
  return heading;
}

std::string gapText(const FileCheck& check, const Gap& gap) {
  const int hours = gap.last - gap.first + 1;
  std::string text = hourLabel(gap.first, check.convention);
  if (hours == 1) return text + ", 1 hour";
  text += " to ";
  text += hourLabel(gap.last, check.convention);
  put(text, ", %d hours", hours);
  return text;
}

std::string repeatText(const FileCheck& check, const HourFinding& repeat) {
  std::string text;
  put(text, "line %lld, %s, read before", static_cast<long long>(repeat.line),
      indexLabel(check, repeat.hourIndex).c_str());
  return text;
}

std::string outOfOrderText(const FileCheck& check, const HourFinding& finding) {
  std::string text;
  put(text, "line %lld, %s, after %s on line %lld", static_cast<long long>(finding.line),
      indexLabel(check, finding.hourIndex).c_str(),
      indexLabel(check, finding.previousHourIndex).c_str(),
      static_cast<long long>(finding.previousLine));
  return text;
}

std::string stationRunText(const StationRun& run) {
  std::string text;
  if (run.firstLine == run.lastLine) {
    put(text, "line %lld, station %s", static_cast<long long>(run.firstLine),
        stationText(run.station).c_str());
  } else {
    put(text, "lines %lld-%lld, station %s", static_cast<long long>(run.firstLine),
        static_cast<long long>(run.lastLine), stationText(run.station).c_str());
  }
  return text;
}

std::string stopText(const LineFailure& stop) {
  std::string text;
  put(text, "F%d ", stop.failure.errorNumber);
  text += stop.failure.words();
  return text;
}

std::string mismatchText(const Mismatch& mismatch) {
  std::string text(cardFieldName(mismatch.field));
  text += ' ';
  text += quoted(mismatch.text.data(), mismatch.textWidth);
  text += " reads ";
  text += std::to_string(mismatch.value);
  text += ", its card field is ";
  text += quoted(mismatch.card.data(), mismatch.cardWidth);
  return text;
}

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

platform::Failure appendTextReport(const FileCheck& check, const Threshold& threshold,
                                   std::string& out, const TextSpill& spill) {
  appendSummary(check, out);
  endLine(out);
  if (!check.periods.empty()) {
    appendTable(check, threshold, out);
    appendShortfalls(check, threshold, out);
    endLine(out);
  }
  appendVerdict(check, threshold, out);
  endLine(out);
  ListOutput lists{out, spill, {}};
  appendLists(check, lists);
  return lists.failure;
}

void appendCsvHeader(const CheckSettings& settings, std::string& out) {
  out += "file,station,year,";
  out += settings.monthly ? "month" : "quarter";
  out += ",hours";
  for (const Figure& figure : figuresOf) {
    out += ',';
    out += figure.csvName;
    if (settings.counts) out += "_hours";
  }
  out += ",meets_threshold";
  endLine(out);
}

namespace {

void appendCsvRowOfNoHours(std::string_view name, std::string_view station, std::string& out) {
  out += csvField(name);
  out += ',';
  out += station;
  out += ",,,0,,,,,,,,no";
  endLine(out);
}

}  // namespace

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
    for (const Figure& figure : figuresOf) {
      out += ',';
      out += figureText(check, counts.*figure.valid, counts.hours);
    }
    out += periodMeets(counts, threshold) ? ",yes" : ",no";
    endLine(out);
  }
}

}  // namespace talven::check
