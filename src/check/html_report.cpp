// The page: plain HTML and CSS, the chart as inline SVG, every text
// escaped for markup.
#include "check/html_report.h"

#include "check/gap_report.h"
#include "check/page_lists.h"
#include "check/report_text.h"
#include "check/rose_drawing.h"
#include "check/substitutions.h"
#include "check/svg_chart.h"
#include "talven_version.h"

namespace talven::check {

using companion::OutputFile;

namespace {

// Writes one checked file as a web page, from the doctype to the closing tag, in a single pass.
// The entry function at the end calls the section functions in page order, and they append to the
// buffer of one shared OutputFile, which is written out as it fills, so that long lists need not
// stand in memory. Sections that other modules build as strings go through the same buffer. A
// spooled list that cannot be read back does not stop the page: its failure is carried along and
// returned once the page is complete.
constexpr std::string_view style =
    "body { font-family: sans-serif; margin: 1.5em; color: #000000; background: #ffffff; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0; }\n"
    "th, td { border: 1px solid #999999; padding: 2px 8px; }\n"
    "table.quarters td, table.frequency td { text-align: right; }\n"
    // A cell of counts may break anywhere, so that the table fits a narrow
    // window or a sheet.
    "table.gaps td { text-align: right; overflow-wrap: anywhere; }\n"
    "table.gaps td.period { text-align: left; }\n"
    "td.below { background: #f9d3cc; color: #a50026; font-weight: bold; }\n"
    "tr.fails td.period, .fails-text { color: #a50026; }\n"
    ".verdict { font-size: 1.2em; font-weight: bold; }\n"
    ".fit { color: #1a6b36; }\n"
    ".unfit { color: #a50026; }\n"
    "code { font-size: 0.95em; }\n"
    "li { font-family: monospace; }\n";

// The text joins the buffer first and the buffer is offered for writing afterwards. Code that
// appends to page.buffer directly has to call writeIfFull itself, as the list functions do after
// each item, or a long list would pile up in memory.
void add(OutputFile& page, std::string_view text) {
  page.buffer += text;
  writeIfFull(page);
}

// For words that are not the page's own markup, such as a file name: a < or & in them must show as
// a character and not start a tag or an entity. add takes its text as markup.
void addEscaped(OutputFile& page, std::string_view text) { add(page, markupText(text)); }

// The lines of a report text (each ending in CR LF), one item each.
void addLinesAsItems(OutputFile& page, std::string_view lines) {
  while (!lines.empty()) {
    const std::size_t end = lines.find(reportLineEnd);
    appendListItem(lines.substr(0, end), page.buffer);
    writeIfFull(page);
    // A last line without a line end is still an item: substr takes all that is left and the whole
    // view is removed, which ends the loop. Adding to npos instead would wrap round to a small
    // number and cut the same line again. From "ab" CR LF "cd" the first pass takes 2 characters
    // and removes 4, the second takes and removes 2.
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + reportLineEnd.size());
  }
}

void addFacts(const FileCheck& check, const Threshold& threshold, std::string_view sha256,
              OutputFile& page) {
  add(page, "<table class=\"facts\">\n<tr><th>file</th><td>");
  addEscaped(page, check.name);
  add(page, "</td></tr>\n<tr><th>SHA-256</th><td><code>");
  add(page, sha256);
  add(page, "</code></td></tr>\n<tr><th>station</th><td>");
  add(page, check.stationKnown ? stationText(check.station) : std::string("none"));
  add(page, "</td></tr>\n</table>\n<ul class=\"summary\">\n");
  std::string summary;
  appendSummary(check, summary);
  // The summary is cut after its first line end, so its first line stays off the page and the
  // items start with the second.
  addLinesAsItems(page, summary.substr(summary.find(reportLineEnd) + reportLineEnd.size()));
  add(page, "</ul>\n");
  // These three conditions only choose the colour of the verdict; its words come from verdictText.
  // A change to what makes a file fit has to reach both, or a green line could carry an
  // unfavourable verdict.
  const bool fit = readsCleanly(check) && inSequence(check) && everyPeriodMeets(check, threshold);
  add(page, fit ? "<p class=\"verdict fit\">verdict: " : "<p class=\"verdict unfit\">verdict: ");
  addEscaped(page, verdictText(check, threshold));
  add(page, "</p>\n");
}

void addQuarterTable(const FileCheck& check, const Threshold& threshold, OutputFile& page) {
  // With no period to judge, the heading, the table and the shortfall notes below it are all left
  // out.
  if (check.periods.empty()) return;
  // A string is made here because the headings below join it to literals with +, which a
  // string_view does not offer.
  const std::string threshold_(threshold.text);
  add(page, check.settings.monthly ? "<h2>Completeness by month</h2>\n"
                                   : "<h2>Completeness by calendar quarter</h2>\n");
  add(page, check.settings.counts ? "<p>Valid hours of each figure.</p>\n"
                                  : "<p>Per cent of the hours valid for each figure.</p>\n");
  add(page, "<table class=\"quarters\">\n<tr><th>");
  add(page, check.settings.monthly ? "month" : "quarter");
  add(page, "</th><th>hours</th>");
  for (const Figure& figure : figuresOf) {
    add(page, "<th>");
    add(page, figure.name);
    add(page, "</th>");
  }
  add(page, "<th>calm</th><th>meets " + threshold_ + "</th><th>below " + threshold_ + "</th>");
  // The heading and the cell of this column hang on the same test, here and in the row loop; if
  // one changed alone, the rows and the headings would no longer line up.
  if (check.substitutions != nullptr)
    add(page, "<th>" + std::string(substitutionColumnName) + "</th>");
  add(page, "</tr>\n");
  for (const PeriodCounts& counts : check.periods) {
    const bool meets = periodMeets(counts, threshold);
    add(page, meets ? "<tr><td class=\"period\">" : "<tr class=\"fails\"><td class=\"period\">");
    add(page, periodLabel(counts, check.settings.monthly));
    add(page, "</td><td>" + std::to_string(counts.hours) + "</td>");
    for (const Figure& figure : figuresOf) {
      // Each figure names its count by a pointer to member, and the headings and the cells both
      // walk figuresOf, so a column's place follows from that table alone.
      const int valid = counts.*figure.valid;
      // A figure that is not judged is never marked, however low it is. The test is on the counts
      // and not on the percentage shown: at a threshold of 90, a quarter of 2160 hours needs 1944
      // valid ones, since 1944 x 100 equals 90 x 2160, and 1943 is below even where rounding would
      // show the same figure.
      const bool below = figure.judged && !meetsThreshold(valid, counts.hours, threshold);
      add(page, below ? "<td class=\"below\">" : "<td>");
      add(page, figureText(valid, counts.hours, check.settings.counts));
      add(page, "</td>");
    }
    add(page, "<td>" + std::to_string(counts.calms) + "</td><td>" + (meets ? "yes" : "no") +
                  "</td><td class=\"fails-text\">" + failingFigureNames(counts, threshold) +
                  "</td>");
    if (check.substitutions != nullptr) {
      // The period's index is its distance from the start of the vector, so counts must stay a
      // reference into check.periods; a copy in the loop would make the subtraction meaningless.
      const auto period = static_cast<std::size_t>(&counts - check.periods.data());
      add(page, "<td>" + std::to_string(substitutionsIn(check, period)) + "</td>");
    }
    add(page, "</tr>\n");
  }
  add(page, "</table>\n");
  std::string notes;
  appendShortfalls(check, threshold, notes);
  // Each note is closed with a line end because addLinesAsItems splits on it; without one, two
  // notes would run together in one item.
  notes += coverNote(check);
  notes += reportLineEnd;
  notes += judgedColumnsNote();
  notes += reportLineEnd;
  add(page, "<ul class=\"shortfalls\">\n");
  addLinesAsItems(page, notes);
  add(page, "</ul>\n");
}

// A list's entries, every one of them.
template <typename Entry, typename Text>
void addListEntries(const FindingList<Entry>& list, Text text, OutputFile& page,
                    platform::Failure& failure) {
  // The buffer is offered for writing after each entry, so a list read back from its spool passes
  // through without being gathered first.
  const auto item = [&](const Entry& entry) {
    appendListItem(text(entry), page.buffer);
    writeIfFull(page);
  };
  appendListStart(list.count, page.buffer);
  // Only the first failure is kept, so a later list cannot overwrite the cause. The list is closed
  // below even after a failure, which keeps the markup whole around the entries that were read.
  if (!list.forEach(item) && !failure.failed()) failure = list.spooled->failure();
  appendListEnd(page.buffer);
}

void addNotes(const FileCheck& check, OutputFile& page, platform::Failure& failure) {
  for (int kind = 0; kind < noteKinds; ++kind) {
    const FindingList<NotedValue>& notes = check.notes[static_cast<std::size_t>(kind)];
    // Observations carry no card columns to be overpunched.
    const bool cardNote = kind == static_cast<int>(NoteKind::fastCardWind);
    if (cardNote && check.reading.reading != FileReading::cards) continue;
    // The late years get no heading of their own here; addLists says how the years are read in one
    // paragraph after the notes.
    if (kind == static_cast<int>(NoteKind::lateYear)) continue;
    add(page, "<h3>");
    addEscaped(page, countHeading(noteText(static_cast<NoteKind>(kind)), notes.count));
    add(page, "</h3>\n");
    // A kind with no notes keeps its heading, with the count, and has no list under it.
    if (notes.count > 0) addListEntries(notes, notedValueText, page, failure);
  }
}

// What the fill substituted, by rule, before the findings of its OUTPUT.
void addSubstitutions(const FileCheck& check, OutputFile& page, platform::Failure& failure) {
  if (check.substitutions == nullptr) return;
  add(page, "<h2>Substitutions</h2>\n<p>");
  addEscaped(page, substitutionsHeading(*check.substitutions));
  add(page, "</p>\n");
  forEachSubstitutionList(check, [&](const std::string& heading, const auto& list, auto text) {
    add(page, "<h3>");
    addEscaped(page, heading);
    add(page, "</h3>\n");
    addListEntries(list, text, page, failure);
  });
}

void addLists(const FileCheck& check, OutputFile& page, platform::Failure& failure) {
  add(page, "<h2>Findings</h2>\n");
  // The lambda is generic because the lists hold different entry types; each comes with the
  // function that turns its own entries into text.
  forEachList(check, [&](const std::string& heading, const auto& list, auto text) {
    add(page, "<h3>");
    addEscaped(page, heading);
    add(page, "</h3>\n");
    if (list.count > 0) addListEntries(list, text, page, failure);
  });
  add(page, "<h2>Range notes</h2>\n<p>Warnings on the values of the station's records; they do "
            "not decide the verdict.</p>\n");
  addNotes(check, page, failure);
  const std::string years = yearsReadingText(check);
  if (years.empty()) return;
  add(page, "<p>");
  addEscaped(page, years);
  add(page, "</p>\n");
}

// Apart from the threshold and the version this is fixed prose, not drawn from the code that
// judges. A change to a valid range, a note's limit, a speed class or the choice of station has to
// be made here by hand as well, or the page will describe rules that no longer hold.
void addJudgedBy(const Threshold& threshold, OutputFile& page) {
  add(page, "<h2>What it was judged by</h2>\n<ul class=\"judged\">\n<li>threshold: ");
  addEscaped(page, threshold.text);
  add(page,
      " per cent of each calendar quarter's hours (each month's with --monthly), for wind "
      "direction, wind speed, temperature, stability (wind speed, ceiling and cloud cover) "
      "and joint (stability and wind direction), on the exact counts: valid hours &#215; 100 "
      "at least the threshold &#215; the hours</li>\n"
      "<li>valid: a value the card carries and a card reader reads back as that value: a wind "
      "direction 0-36, a wind speed 0-199, a temperature as the expansion writes it, a "
      "ceiling --- or three digits, a cloud cover 0-10 (opaque, or total where the opaque is "
      "missing); a calm is a valid direction 0 with a valid speed 0; an hour with no record "
      "is missing for every field</li>\n"
      "<li>range notes: a temperature at or below -22 &#176;F or at or above 104 &#176;F, a "
      "wind speed above 97 kt, on cards a wind speed of 100 kt or more (an overpunched "
      "column), a wind direction above 36 (not valid), a direction 0 with a speed above 0 or "
      "the other way round; a date after 1995 is no range note: the report says once that "
      "two-digit years are read as 1950-2049</li>\n"
      "<li>the wind: an hour's direction and speed as its first record gives them, the "
      "direction in tens of degrees where the wind blows from; sectors of 30 degrees centred "
      "on north hold three directions each (360: 35, 36 and 01), of 10 degrees one; the speed "
      "classes 1-3, 4-6, 7-10, 11-16, 17-21 and 22 kt or more; a calm as above; left out, an "
      "hour with a direction or speed missing or not valid, a direction above 36, a direction "
      "0 with a speed above 0, or a speed 0 with a direction above 0</li>\n"
      "<li>the station: the one with the most records, the first of them on a tie, unless "
      "--station names one; years 50-99 are 1950-1999 and 00-49 are 2000-2049; hour 24 is "
      "hour 0 of the next day unless the station's hours are 1-24</li>\n"
      "<li>");
  addEscaped(page, "talven-check " + std::string(talvenVersion));
  add(page, "</li>\n</ul>\n");
}

}  // namespace

platform::Failure writeHtmlReport(const FileCheck& check, const Threshold& threshold,
                                  std::string_view sha256, const PageMaking& making,
                                  OutputFile& page) {
  add(page, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
  addEscaped(page, "talven-check: " + std::string(check.name));
  add(page, "</title>\n<style>\n");
  add(page, style);
  add(page, pageListStyle);
  add(page, "</style>\n</head>\n<body>\n<h1>");
  addEscaped(page, "talven-check: " + std::string(check.name));
  if (check.substitutions != nullptr) add(page, ", after substitution");
  add(page, "</h1>\n");
  addFacts(check, threshold, sha256, page);
  std::string made;
  appendSourceSection(check.source, made);
  add(page, made);
  addQuarterTable(check, threshold, page);
  std::string gaps;
  appendGapSection(check, gaps);
  add(page, gaps);
  // One failure is shared by the substitutions and the findings, in that order, so the one
  // returned belongs to the first list on the page that could not be read.
  platform::Failure failure;
  addSubstitutions(check, page, failure);
  addLists(check, page, failure);
  add(page, "<h2>Chart</h2>\n");
  std::string chart;
  appendChartElement(check, threshold, chart);
  add(page, chart);
  std::string wind;
  appendWindSection(check, wind);
  add(page, wind);
  addJudgedBy(threshold, page);
  // The string still holds the source section; without clearing it that section would be printed a
  // second time here.
  made.clear();
  appendMadeSection(making, made);
  add(page, made);
  add(page, "</body>\n</html>\n");
  return failure;
}

}  // namespace talven::check
