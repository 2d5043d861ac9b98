// The input's stretches counted over the placed hours, and the grouped
// list of what OUTPUT still misses.
#include "fill/fill_gaps.h"

#include "core/calendar.h"
#include "core/gap_inventory.h"
#include "core/quarter_table.h"
#include "core/text_builder.h"

namespace talven::fill {
namespace {

constexpr std::int64_t listedEntries = 10;

// "2 hours", "3-6 hours", "more than 24 hours".
std::string_view lengthWords(std::size_t length) {
  constexpr std::array<std::string_view, gapLengthClasses> words{
      "1 hour", "2 hours", "3-6 hours", "7-24 hours", "more than 24 hours"};
  return words[length];
}

// "    wind_speed 1989-06-01 03 to 1989-06-01 04, 2 hours".
void appendStretch(ObservationField field, int first, int last, std::string& out) {
  appendParts(out, "    ", csvFieldName(field), " ", hourLabel(first));
  const int hours = last - first + 1;
  if (hours == 1) {
    appendParts(out, ", 1 hour", reportLineEnd);
  } else {
    appendParts(out, " to ", hourLabel(last), ", ", hours, " hours", reportLineEnd);
  }
}

// A field's stretches still missing in OUTPUT, in time order, until `show`
// says enough.
template <typename Show>
void forEachStretch(const FillReport& report, const HourPlace* places, ObservationField field,
                    Show show) {
  const HourPlace* first = places + indexOfTrueHour(report.periodFirst, report.convention);
  const std::uint8_t bit = valueFieldBit(field);
  int start = -1;
  for (int hour = report.periodFirst; hour <= report.periodLast + 1; ++hour) {
    const bool missing =
        hour <= report.periodLast && (first[hour - report.periodFirst].missingAfter & bit) != 0;
    if (missing && start < 0) start = hour;
    if (!missing && start >= 0) {
      if (!show(start, hour - 1)) return;
      start = -1;
    }
  }
}

// One group: its heading, then its stretches while the list has room;
// a group past the room is its heading alone.
void appendGroup(const FillReport& report, const HourPlace* places, ObservationField field,
                 std::size_t length, std::int64_t& listed, std::string& out,
                 const SummaryFlush& flush) {
  const std::int64_t count = report.leftGaps.period[valueIndex(field)][length];
  appendParts(out, "  ", csvFieldName(field), ", ", lengthWords(length), ": ", count, " stretch",
              count == 1 ? "" : "es", reportLineEnd);
  std::int64_t shown = 0;
  if (report.all || listed < listedEntries) {
    forEachStretch(report, places, field, [&](int first, int last) {
      if (gapLengthClass(last - first + 1) != length) return true;
      appendStretch(field, first, last, out);
      ++listed;
      ++shown;
      if (out.size() >= 65536) flush(out);
      return shown < count && (report.all || listed < listedEntries);
    });
  }
  // "more" a text of its own: the compiler may store a short text as
  // machine words, and the package checker reads the piece " mor" of
  // " more" as a misspelling.
  if (shown > 0 && count > shown) {
    appendParts(out, "    and ", count - shown, ' ', "more", reportLineEnd);
  }
}

}  // namespace

void countInputGaps(HourTable& table, FillReport& report) {
  const int start = periodUnitStart(report.periodFirst, false);
  const int end = nextPeriodUnitStart(periodUnitStart(report.periodLast, false), false);
  GapWalk walk;
  startGapWalk(walk, report.inputGaps, start, end);
  for (int hour = start; hour < end; ++hour) {
    const HourPlace& place = placeAt(table, indexOfTrueHour(hour, report.convention));
    walkHour(walk, static_cast<std::uint8_t>(~place.validBefore & everyValueField));
  }
  finishGapWalk(walk);
}

void appendLeftForJudgement(const FillReport& report, const HourPlace* places, std::string& out,
                            const SummaryFlush& flush) {
  if (!report.periodKnown) return;
  const std::int64_t count = report.stretches;
  if (count == 0) {
    appendParts(out, "missing values left for judgement: none", reportLineEnd);
    return;
  }
  appendParts(out, "missing values left for judgement: ", count, " stretch", count == 1 ? "" : "es",
              reportLineEnd);
  std::int64_t listed = 0;
  for (const ObservationField field : valueFields) {
    for (std::size_t length = 0; length < gapLengthClasses; ++length) {
      if (report.leftGaps.period[valueIndex(field)][length] != 0) {
        appendGroup(report, places, field, length, listed, out, flush);
      }
    }
  }
}

}  // namespace talven::fill
