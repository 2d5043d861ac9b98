// Laying out the report: fixed columns for the table, one line a finding.
#include "check/report_text.h"

#include "check/gap_report.h"
#include "check/source_comparison.h"
#include "check/substitutions.h"
#include "core/device_name.h"
#include "core/quarter_run.h"
#include "core/quarter_table.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

void endLine(std::string& out) { out += reportLineEnd; }

// Meant for a form other than plain: whatever is not UTF-16 is named a byte-order mark, so callers
// test for TextForm::plain first.
std::string_view textFormName(TextForm form) {
  return form == TextForm::utf16 ? "UTF-16 text" : "a UTF-8 byte-order mark";
}

// The lists of a report, handed on block by block as they grow, with the
// first spool that could not be read back.
struct ListOutput {
  // Both references belong to the caller of appendTextReport and must outlive this object.
  std::string& out;
  const TextSpill& spill;
  platform::Failure failure;

  // spillSize is a trigger and not a cap. The test comes after an entry has been added, so the
  // buffer can pass the size by the length of that entry before it is handed on.
  void spillIfFull() {
    if (out.size() >= spillSize) spill(out);
  }
};

// The entries shown (every one with --all, else the first ten, kept in
// memory), ending with the number left out.
template <typename Entry, typename Text>
void appendList(ListOutput& lists, const FindingList<Entry>& list, Text text, bool showAll,
                std::string_view indent = "  ") {
  std::string& out = lists.out;
  // Both branches below write through this one step, so the lists spill in the same way whether
  // their entries come from memory or from the spool.
  const auto show = [&](const Entry& entry) {
    out += indent;
    out += text(entry);
    endLine(out);
    lists.spillIfFull();
  };
  std::int64_t shown = 0;
  if (showAll) {
    // A list that cannot be read back does not stop the report: the lists after it are still
    // written, and the failure is returned at the end. The second test keeps an earlier list's
    // failure from being replaced by a later one. The spool is asked for its failure only once
    // forEach has returned false.
    if (!list.forEach(show) && !lists.failure.failed()) lists.failure = list.spooled->failure();
    shown = list.count - list.left();
  } else {
    for (const Entry& entry : list.kept) show(entry);
    shown = static_cast<std::int64_t>(list.kept.size());
  }
  // One rule serves both branches: 37 entries with 10 kept in memory end in "and 27 more". With
  // showAll the line appears only when some entries were left unread.
  if (list.count > shown) {
    appendParts(out, indent, "and ", list.count - shown, " more");
    endLine(out);
  }
}

}  // namespace

// For each quarter below the threshold, the valid hours each failing
// figure still wants: "1988 Q2 below 90: wants 776 more valid hours of
// wdir, 756 of wspd".
void appendShortfalls(const FileCheck& check, const Threshold& threshold, std::string& out) {
  // Periods that meet the threshold are skipped, so a file that passes throughout adds no text
  // here.
  for (const PeriodCounts& counts : check.periods) {
    if (periodMeets(counts, threshold)) continue;
    appendParts(out, periodLabel(counts, check.settings.monthly), " below ", threshold.text,
                ": wants ");
    bool first = true;
    // Each row of figuresOf carries a pointer to its member of PeriodCounts, so a single loop
    // serves all figures. A figure that is not judged counts as 0 hours short and is passed over,
    // since it cannot be the reason a period fails.
    for (const Figure& figure : figuresOf) {
      const std::int64_t wanted =
          figure.judged ? hoursShortOf(counts.*figure.valid, counts.hours, threshold) : 0;
      if (wanted == 0) continue;
      // Only the first figure spells out "more valid hours of"; those after it give the number and
      // the name. The singular is for exactly one hour: "1 more valid hour of wdir, 3 of wspd".
      if (first) {
        appendParts(out, wanted, " more valid hour", wanted == 1 ? "" : "s", " of ", figure.name);
      } else {
        appendParts(out, ", ", wanted, " of ", figure.name);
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
  // Anything inSequence tests needs a row here, or a file could be called out of sequence with
  // nothing between the brackets. Rows with a count of zero are left out.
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
    appendParts(out, first ? "" : ", ", what, ": ", count);
    first = false;
  }
  out += "); ";
}

// What stands in the way of reading the file as its reading takes it.
void appendReadingVerdict(const FileCheck& check, std::string& out) {
  // Cards and observations get separate wording, because a card field is decoded where an
  // observation is expanded. Both branches end in "; ", as the sequence verdict is appended
  // straight after.
  if (check.reading.reading == FileReading::cards) {
    out += "judged on cards; ";
    if (readsCleanly(check)) {
      out += "every card field reads; ";
      return;
    }
    out += "does not read (";
    bool first = true;
    // Puts the comma before every part but the first, so that the tests below can each be true or
    // false on their own.
    const auto part = [&](std::string_view text) {
      if (!first) out += ", ";
      out += text;
      first = false;
    };
    if (check.textForm != TextForm::plain) part(textFormName(check.textForm));
    if (check.stops.count > 0) part(countHeading("date columns", check.stops.count));
    if (check.undecodable.count > 0) {
      part(countHeading("fields no code reads", check.undecodable.count));
    }
    if (check.otherKindLines.count > 0) {
      part(countHeading("observation lines", check.otherKindLines.count));
    }
    out += "); ";
    return;
  }
  if (readsCleanly(check)) {
    out += "expands cleanly; ";
  } else {
    out += "does not expand (";
    if (check.textForm != TextForm::plain) out += textFormName(check.textForm);
    // Here the commas are placed by hand: one is written only when a part stands on both sides of
    // it. A UTF-16 file with two stops gives "does not expand (UTF-16 text, 2 fields); ".
    if (check.textForm != TextForm::plain && check.stops.count > 0) out += ", ";
    if (check.stops.count > 0) {
      appendParts(out, check.stops.count, " field", check.stops.count == 1 ? "" : "s");
    }
    if (check.otherKindLines.count > 0) {
      // This part comes third, so it needs a comma if either of the two before it was written.
      if (check.textForm != TextForm::plain || check.stops.count > 0) out += ", ";
      out += countHeading("card lines", check.otherKindLines.count);
    }
    out += "); ";
  }
}

void appendVerdictText(const FileCheck& check, const Threshold& threshold, std::string& out) {
  appendReadingVerdict(check, out);
  appendSequenceVerdict(check, out);
  // For a fill's OUTPUT this verdict takes the place of the threshold verdict and of the quarter
  // run, which is why the function ends here. everyPeriodMeets makes the same choice, and the two
  // must stay in step.
  if (check.substitutions != nullptr) {
    out += substitutedVerdict(*check.substitutions);
    return;
  }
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
  // The quarter run is added whether the periods pass or fail. The test is repeated so that
  // nothing follows "no hour to judge".
  if (!check.periods.empty()) {
    const bool monthly = check.settings.monthly;
    appendParts(
        out, "; ",
        quarterRunText(firstQuarterRun(check.periods, monthly, threshold), monthly, threshold));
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
  // "-" stands for standard input, so it is not looked up as a device name.
  const Device device = check.name == "-" ? Device::none : deviceForName(check.name);
  if (device == Device::none) return;
  appendParts(out, "talven would read ", deviceDescription(device), " for the name ", check.name,
              ", not this file (TALVEN.RME, 4. DEVICE NAMES); name the file ./", check.name,
              " for talven to read it");
  endLine(out);
}

}  // namespace

// The lines go from the file as a whole to its hours: name, reading, notes on name and encoding,
// station, then period. The period line needs at least one period, so a file without any returns
// before it.
void appendSummary(const FileCheck& check, std::string& out) {
  out += "file ";
  out += check.name;
  endLine(out);
  if (check.substitutions != nullptr) out += substitutionLines(*check.substitutions);
  out += readingText(check.reading);
  endLine(out);
  appendNameNote(check, out);
  appendTextFormNote(check, out);
  // The three cases are hours counted, a known station none of whose records counted, and no
  // record counted at all. The index labels are used only in the first, where there is an earliest
  // and a latest hour to name.
  if (check.recordsCounted > 0) {
    appendParts(out, "station ", stationText(check.station), ", ",
                indexLabel(check, check.earliestIndex), " to ",
                indexLabel(check, check.latestIndex), ", ", check.linesRead, " lines read, ",
                check.recordsCounted, " hours counted");
  } else if (check.stationKnown) {
    appendParts(out, "station ", stationText(check.station), ", ", check.linesRead,
                " lines read, no record of it counted");
  } else {
    appendParts(out, check.linesRead, " lines read, no record counted");
  }
  endLine(out);
  if (check.periods.empty()) {
    // A card file gets its line on blank columns even with no period to report, so it is written
    // here as well as at the end of the function.
    if (check.reading.reading == FileReading::cards) {
      out += blankColumnsText(check);
      endLine(out);
    }
    return;
  }
  char first[dateLabelWidth];
  char last[dateLabelWidth];
  // periodStart and periodEnd are counted in hours, and the end is exclusive. Taking one hour off
  // before dividing keeps the last label on the last day of the period: a span from 0 to 2184 runs
  // from day 0 to day 90, where 2184 / 24 would name day 91.
  writeDateLabel(dateOfDay(check.periodStart / 24), first);
  writeDateLabel(dateOfDay((check.periodEnd - 1) / 24), last);
  // The label arrays are passed on with their width, so nothing here depends on a terminating
  // null. The length in hours is the plain difference, because the end is exclusive.
  appendParts(out, "period ", std::string_view(first, dateLabelWidth), " to ",
              std::string_view(last, dateLabelWidth), ", ", check.periodEnd - check.periodStart,
              " hours, ", check.missingHours, " with no record; hours ",
              check.convention == HourConvention::oneTo24 ? "1-24" : "0-23");
  // Hour 24 is worth a remark only when the file as a whole is taken as 0-23; under 1-24 it is an
  // ordinary hour.
  if (check.convention == HourConvention::zeroTo23 && check.hour24Records > 0) {
    appendParts(out, ", ", check.hour24Records, " written as hour 24 of the day before");
  }
  if (check.recordsOutsidePeriod > 0) {
    appendParts(out, "; ", check.recordsOutsidePeriod, " hours counted outside the years ",
                check.settings.firstYear, "-", check.settings.lastYear);
  }
  endLine(out);
  if (check.reading.reading == FileReading::cards) {
    out += blankColumnsText(check);
    endLine(out);
  }
}

namespace {

// A date after 1995 is how two-digit years are read, not a warning on a
// value: it is said once, apart from the range notes.
bool isRangeNote(int kind) { return kind != static_cast<int>(NoteKind::lateYear); }

void appendNotes(const FileCheck& check, ListOutput& lists) {
  std::string& out = lists.out;
  bool any = false;
  // The heading comes before the entries and says whether there are any, so the counts are looked
  // through once ahead of the loop that writes them.
  for (int kind = 0; kind < noteKinds; ++kind)
    any = any || (isRangeNote(kind) && check.notes[static_cast<std::size_t>(kind)].count > 0);
  out += any ? "range notes:" : "range notes: none";
  endLine(out);
  for (int kind = 0; kind < noteKinds; ++kind) {
    const FindingList<NotedValue>& notes = check.notes[static_cast<std::size_t>(kind)];
    if (notes.count == 0 || !isRangeNote(kind)) continue;
    appendParts(out, "  ", noteText(static_cast<NoteKind>(kind)), ": ", notes.count);
    endLine(out);
    // The entries are indented by four, under their own kind's heading at two; the closing "and
    // ... more" line takes the same indent.
    appendList(lists, notes, notedValueText, check.settings.showAll, "    ");
  }
}

void appendYearsReading(const FileCheck& check, std::string& out) {
  const std::string text = yearsReadingText(check);
  if (text.empty()) return;
  out += text;
  endLine(out);
}

void appendLists(const FileCheck& check, ListOutput& lists) {
  // forEachSubstitutionList and forEachList choose the lists, their headings and their order, and
  // this lambda only lays them out. Because every list goes through the same ListOutput, a failure
  // in any of them is kept for appendTextReport to return.
  const auto listed = [&](const std::string& heading, const auto& list, auto text) {
    lists.out += heading;
    endLine(lists.out);
    appendList(lists, list, text, check.settings.showAll);
  };
  if (check.substitutions != nullptr) {
    lists.out += substitutionsHeading(*check.substitutions);
    endLine(lists.out);
  }
  forEachSubstitutionList(check, listed);
  forEachList(check, listed);
  appendNotes(check, lists);
  appendYearsReading(check, lists.out);
}

}  // namespace

std::string yearsReadingText(const FileCheck& check) {
  const FindingList<NotedValue>& late = check.notes[static_cast<std::size_t>(NoteKind::lateYear)];
  if (late.count == 0) return {};
  std::string text;
  appendParts(text, "two-digit years: read as 1950-2049; ", late.count,
              late.count == 1 ? " record after 1995, line " : " records after 1995, from line ",
              late.kept.front().line);
  return text;
}

std::string hourLabel(int trueHourNumber, HourConvention convention) {
  // The string gets its full width first, because writeHourLabel writes straight into its
  // characters and cannot make it longer.
  std::string label(static_cast<std::size_t>(hourLabelWidth), ' ');
  writeHourLabel(trueHourNumber, convention, label.data());
  return label;
}

// For findings that store an hour index. The index is first turned into a true hour under the
// file's convention; a value that already is a true hour, such as the ends of a Gap, goes to
// hourLabel directly.
std::string indexLabel(const FileCheck& check, int hourIndex) {
  return hourLabel(trueHour(hourIndex, check.convention), check.convention);
}

// The width sets the length, so the characters need no terminating null and trailing blanks stay
// inside the quotes.
std::string quoted(const char* characters, int width) {
  std::string text;
  appendQuoted(text, std::string_view(characters, static_cast<std::size_t>(width)));
  return text;
}

// Writes the fields one by one and not through a date type, since the date may be one that does
// not exist: month 13, day 5, hour 7 of 1988 comes out as "1988-13-05 07".
std::string dateFieldsText(const DateFinding& date) {
  // A date field as two digits, or as it is when it has more.
  const auto two = [](std::int32_t value) {
    // 5 becomes "05", while 123 and -1 keep all their characters, so a faulty field is shown as it
    // was read.
    return decimalText(value, value >= 0 && value <= 99 ? 2 : 1);
  };
  std::string text;
  const int year = fullYear(date.year);
  // Zero from fullYear means there is no full year to show, so the field's own number is written
  // after the word "year".
  if (year != 0) {
    appendNumber(text, year);
  } else {
    appendParts(text, "year ", date.year);
  }
  // Each two(...) result lives until the end of this statement, so its view may be used here but
  // must not be kept in a variable.
  appendParts(text, "-", two(date.month).view(), "-", two(date.day).view(), " ",
              two(date.hour).view());
  return text;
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
  // The switch has no default, so a compiler that checks switches can point out a TextForm added
  // without a note. This return covers a value that matches no case.
  return "";
}

std::string countHeading(std::string_view what, std::int64_t count) {
  std::string heading(what);
  heading += ": ";
  if (count == 0) {
    heading += "none";
  } else {
    appendNumber(heading, count);
  }
  return heading;
}

std::string gapsHeading(const FileCheck& check) {
  if (check.gaps.count == 0) return "hours with no record: none";
  std::string heading;
  // missingHours counts hours and gaps.count counts runs of them: 30 hours in two runs read "hours
  // with no record: 30, in 2 stretches".
  appendParts(heading, "hours with no record: ", check.missingHours, ", in ", check.gaps.count,
              " stretch", check.gaps.count == 1 ? "" : "es");
  return heading;
}

std::string otherStationsHeading(const FileCheck& check) {
  if (check.otherStations.count == 0) return "records of another station: none";
  std::string heading;
  // The same two measures as in gapsHeading: the records themselves, and the runs of lines they
  // stand in.
  appendParts(heading, "records of another station: ", check.otherStationRecords, ", in ",
              check.otherStations.count, " stretch", check.otherStations.count == 1 ? "" : "es");
  return heading;
}

std::string gapText(const FileCheck& check, const Gap& gap) {
  // Both ends of a gap belong to it, hence the 1: from hour 10 to hour 12 is 3 hours, and a gap
  // with equal ends is 1 hour and is shown with a single label.
  const int hours = gap.last - gap.first + 1;
  std::string text = hourLabel(gap.first, check.convention);
  if (hours == 1) return text + ", 1 hour";
  text += " to ";
  text += hourLabel(gap.last, check.convention);
  appendParts(text, ", ", hours, " hours");
  return text;
}

std::string repeatText(const FileCheck& check, const HourFinding& repeat) {
  std::string text;
  appendParts(text, "line ", repeat.line, ", ", indexLabel(check, repeat.hourIndex),
              ", read before");
  return text;
}

std::string outOfOrderText(const FileCheck& check, const HourFinding& finding) {
  std::string text;
  appendParts(text, "line ", finding.line, ", ", indexLabel(check, finding.hourIndex), ", after ",
              indexLabel(check, finding.previousHourIndex), " on line ", finding.previousLine);
  return text;
}

std::string stationRunText(const StationRun& run) {
  std::string text;
  if (run.firstLine == run.lastLine) {
    appendParts(text, "line ", run.firstLine, ", station ", stationText(run.station));
  } else {
    appendParts(text, "lines ", run.firstLine, "-", run.lastLine, ", station ",
                stationText(run.station));
  }
  return text;
}

std::string_view readingText(const ReadingChoice& reading) {
  if (reading.reading == FileReading::cards) {
    return reading.forced ? "read as CD144 card images (--cards)"
                          : "read as CD144 card images: most of its first lines have fields past "
                            "column 28 (--observations reads it as observations)";
  }
  return reading.forced ? "read as 28-column observations (--observations)"
                        : "read as 28-column observations (--cards reads it as card images)";
}

// Walks the columns from 1, stepping over used ones and joining neighbouring blank ones into a
// range. With a widest line of 5, a width of 8 and columns 1, 2 and 5 used, the ranges are "3-4,
// 6-8".
std::string blankColumnsText(const FileCheck& check) {
  std::string ranges;
  // The walk covers at least a full card image. Columns past the widest line count as blank,
  // because no card reached them.
  const int width = std::max(check.widestLine, cardImageColumns);
  for (int column = 1; column <= width;) {
    // Columns count from 1 and usedColumns from 0. The comparison with widestLine comes first so
    // that the array is not read for columns beyond the widest line.
    if (column <= check.widestLine &&
        check.usedColumns[static_cast<std::size_t>(column - 1)] != 0) {
      ++column;
      continue;
    }
    int last = column;
    // last is the 1-based number of the column reached, so usedColumns[last] is the entry of the
    // column after it. The loop looks one ahead and stops on the last blank column.
    while (last < width &&
           (last >= check.widestLine || check.usedColumns[static_cast<std::size_t>(last)] == 0)) {
      ++last;
    }
    if (!ranges.empty()) ranges += ", ";
    appendNumber(ranges, column);
    if (last != column) appendParts(ranges, "-", last);
    column = last + 1;
  }
  std::string text = "columns blank on every card: ";
  if (ranges.empty()) return text + "none";
  appendParts(text, ranges,
              " (a card reader finds no visibility, weather, pressure, dew point or humidity "
              "there, so a preprocessor reports those as missing)");
  return text;
}

// On cards a derived cover looks like any other, so there is no number to give and the note says
// what that means for the figures. For observations the covers are added up over the periods
// reported.
std::string coverNote(const FileCheck& check) {
  if (check.reading.reading == FileReading::cards) {
    return "a card does not mark an opaque cover an expansion derived from the ceiling: the "
           "cloud, stab and joint figures may count such covers, so the verdict for a model run "
           "is the 28-column file's";
  }
  std::int64_t covers = 0;
  for (const PeriodCounts& counts : check.periods) covers += counts.coversFromCeiling;
  std::string note = "opaque covers the expansion derives from the ceiling: ";
  appendParts(note, covers, " (missing cloud cover here, a valid cover on the cards)");
  return note;
}

std::string undecodableText(const UndecodableField& field) {
  // cardPlace gives the field's columns, its name and its width. The width picks "column" or
  // "columns" and also sets how much of the stored text is quoted, so blanks within the field
  // still show.
  const FieldPlace& place = cardPlace(field.field);
  std::string text;
  appendParts(text, "line ", field.line, ", column");
  if (place.width == 1) {
    appendParts(text, " ", place.firstColumn, ", ");
  } else {
    appendParts(text, "s ", place.firstColumn, "-", place.end(), ", ");
  }
  text += place.name;
  text += ' ';
  text += quoted(field.text.data(), place.width);
  return text;
}

std::string stopText(const LineFailure& stop) {
  std::string text;
  appendParts(text, "F", stop.failure.errorNumber, " ", stop.failure.words());
  return text;
}

std::string mismatchText(const Mismatch& mismatch) {
  std::string text;
  appendParts(text, observationPlace(mismatch.field).name, " ");
  // The text and the card field are quoted by their stored widths, not up to a null, so blanks at
  // the end of either stay visible in the comparison.
  appendQuoted(text, std::string_view(mismatch.text.data(), mismatch.textWidth));
  appendParts(text, " reads ", mismatch.value, ", its card field is ");
  appendQuoted(text, std::string_view(mismatch.card.data(), mismatch.cardWidth));
  return text;
}

bool everyPeriodMeets(const FileCheck& check, const Threshold& threshold) {
  // A fill's OUTPUT is judged as its input was before substitution.
  if (check.substitutions != nullptr)
    return companion::fitBeforeSubstitution(check.substitutions->summary);
  // The qualifier names the core's function of the same name, which judges the periods alone and
  // knows nothing of substitutions.
  return talven::everyPeriodMeets(check.periods, threshold);
}

// Everything before the lists is built up in memory, and only the lists hand text on through
// spill. Text added after the last hand-on is still in out on return, so the caller has to write
// it. The failure returned is about reading the lists back, not about writing the report.
platform::Failure appendTextReport(const FileCheck& check, const Threshold& threshold,
                                   std::string& out, const TextSpill& spill) {
  appendSummary(check, out);
  endLine(out);
  if (!check.periods.empty()) {
    // Remembers where the table starts, so that appendSubstitutionColumn can find it again.
    // Nothing between here and that call may hand the buffer on, or the offset would no longer
    // point at the table.
    const std::size_t table = out.size();
    appendQuarterTable(check.periods, threshold, {check.settings.monthly, check.settings.counts},
                       out);
    appendSubstitutionColumn(check, table, out);
    appendShortfalls(check, threshold, out);
    out += coverNote(check);
    endLine(out);
    out += judgedColumnsNote();
    endLine(out);
    endLine(out);
  }
  appendVerdict(check, threshold, out);
  if (check.source != nullptr) appendSourceLines(*check.source, out);
  endLine(out);
  appendGapReport(check, out);
  ListOutput lists{out, spill, {}};
  appendLists(check, lists);
  return lists.failure;
}

// The columns must match appendCsvRows and appendCsvRowOfNoHours in number and order. The figures
// come from figuresOf here and in appendCsvRows, so those two change together.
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
  out += csvText(name);
  out += ',';
  out += station;
  // Year and period are empty, the hours are 0, and each figure is an empty field. The commas are
  // written out by hand, so a figure added to figuresOf needs one more here to keep the last field
  // under meets_threshold.
  out += ",,,0,,,,,,,,no";
  endLine(out);
}

}  // namespace

// For a caller that has only a name and no FileCheck; the station field stays empty.
void appendCsvRowOfNoHours(std::string_view name, std::string& out) {
  appendCsvRowOfNoHours(name, "", out);
}

void appendCsvRows(const FileCheck& check, const Threshold& threshold, std::string& out) {
  const std::string station = check.stationKnown ? stationText(check.station) : "";
  // A file without periods still gets one row, so it does not drop out of the table unnoticed.
  if (check.periods.empty()) {
    appendCsvRowOfNoHours(check.name, station, out);
    return;
  }
  // The name is made into a CSV field once, as it is the same on every row of the file.
  const std::string file = csvText(check.name);
  for (const PeriodCounts& counts : check.periods) {
    const auto date = dateOfDay(counts.start / 24);
    const unsigned month = static_cast<unsigned>(date.month());
    // Integer division turns the month into its quarter: 3 gives 5 / 3 = 1, 4 gives 6 / 3 = 2 and
    // 12 gives 14 / 3 = 4.
    const unsigned unit = check.settings.monthly ? month : (month + 2) / 3;
    appendParts(out, file, ",", station, ",", static_cast<int>(date.year()), ",", unit, ",",
                counts.hours);
    for (const Figure& figure : figuresOf) {
      out += ',';
      out += figureText(counts.*figure.valid, counts.hours, check.settings.counts);
    }
    // Each row is judged by the counts of its own period, also for a fill's OUTPUT, where
    // everyPeriodMeets goes by the substitution summary.
    out += periodMeets(counts, threshold) ? ",yes" : ",no";
    endLine(out);
  }
}

}  // namespace talven::check
