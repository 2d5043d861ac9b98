// Each option's row says its value and whether the command gave it, so a
// default that a later version changes cannot pass for the one in force.
#include "check/page_provenance.h"

#include "check/svg_chart.h"
#include "core/text_builder.h"
#include "talven_version.h"

namespace talven::check {
namespace {

// The value goes through markupText because it can hold text from the command line. The option
// name is written as it stands, so callers must pass a literal with no markup characters in it.
void addRow(std::string& out, std::string_view option, std::string_view value, bool given) {
  appendParts(out, "<tr><td>", option, "</td><td>", markupText(value), "</td><td>",
              given ? "given" : "default", "</td></tr>\n");
}

void addOptionRows(const CheckOptions& options, std::string& out) {
  addRow(out, "--threshold", std::string(options.threshold.text) + " per cent",
         options.thresholdGiven);
  addRow(out, "--station",
         options.stationGiven ? options.stationText : "the station with the most records",
         options.stationGiven);
  // CheckOptions has no flag for --years as it has for --threshold and --station, so a text that
  // is not empty is what marks the option as given.
  const bool yearsGiven = !options.yearsText.empty();
  addRow(
      out, "--years",
      yearsGiven ? options.yearsText : "the quarters from the station's first record to its last",
      yearsGiven);
  addRow(out, "--monthly", options.monthly ? "months" : "calendar quarters", options.monthly);
  addRow(out, "--counts", options.counts ? "valid hours" : "per cent of the hours", options.counts);
  // The two flags share one row. With neither set the wording for a guessed reading stays, and the
  // row's last column says default; a later assignment replaces an earlier one.
  std::string_view reading = "as most of its first 100 lines look";
  if (options.cards) reading = "as CD144 card images";
  if (options.observations) reading = "as 28-column observations";
  addRow(out, "--cards, --observations", reading, options.cards || options.observations);
  addRow(out, "--all",
         options.all ? "every entry in the report"
                     : "the first 10 entries in the report, every entry on the page",
         options.all);
  // sectorsText starts as "12", so the row has a value to show even when the option was not given.
  addRow(out, "--sectors", options.sectorsText, options.sectorsGiven);
  addRow(out, "--source", options.source.empty() ? "none" : shownName(options.source),
         !options.source.empty());
}

// Each word is quoted for a shell first and the whole line is escaped for HTML after. The other
// way round, the quoting would work on markup entities and not on the word itself. The program's
// name is added here because options.words starts after it.
void addCommand(const CheckOptions& options, std::string& out) {
  std::string command = "talven-check";
  for (const std::string& word : options.words) {
    command += ' ';
    appendShellWord(command, shownName(word));
  }
  appendParts(out, "<p>command: <code>", markupText(command), "</code></p>\n");
}

}  // namespace

// PageMaking holds the options by reference, so they must still be alive when this runs.
void appendMadeSection(const PageMaking& making, std::string& out) {
  appendParts(out,
              "<h2>What made the page</h2>\n<table class=\"facts\">\n"
              "<tr><th>program</th><td>talven-check ",
              talvenVersion, "</td></tr>\n<tr><th>made</th><td>",
              companion::utcTimeText(making.made.seconds),
              making.made.fixed ? " (SOURCE_DATE_EPOCH)" : " (the system clock)",
              "</td></tr>\n</table>\n<table class=\"options\">\n"
              "<tr><th>option</th><th>in force</th><th>given</th></tr>\n");
  addOptionRows(making.options, out);
  out += "</table>\n";
  addCommand(making.options, out);
}

void appendSourceSection(const SourceComparison* comparison, std::string& out) {
  if (comparison == nullptr) return;
  const SourceComparison& source = *comparison;
  appendParts(out,
              "<h2>The 28-column file the cards came from</h2>\n<table class=\"facts\">\n"
              "<tr><th>file</th><td>",
              markupText(shownName(source.name)), "</td></tr>\n<tr><th>SHA-256</th><td><code>",
              source.sha256, "</code></td></tr>\n</table>\n<p class=\"source\">",
              markupText(sourceSummaryText(source)), "</p>\n");
  // Without this return, a comparison that has no listed text would leave an empty list on the
  // page.
  if (source.listed.empty()) return;
  out += "<ul class=\"source\">\n";
  for (const std::string& text : source.listed) {
    appendParts(out, "<li>", markupText(text), "</li>\n");
  }
  const auto shown = static_cast<std::int64_t>(source.listed.size());
  // entries is the full count and listed only the texts that were kept: 14 entries with 10 listed
  // end in "and 4 more".
  if (source.entries > shown) {
    appendParts(out, "<li>and ", source.entries - shown, " more</li>\n");
  }
  out += "</ul>\n";
}

}  // namespace talven::check
