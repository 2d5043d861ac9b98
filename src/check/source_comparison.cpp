// The cards and the observations, compared in the card layout's columns,
// so that a field is the same field on both sides whatever its code.
#include "check/source_comparison.h"

#include <algorithm>
#include <cstring>

#include "check/file_check.h"
#include "check/report_text.h"
#include "companion/block_relay.h"
#include "companion/input_passes.h"
#include "companion/run.h"
#include "core/file_kind.h"
#include "core/record_layouts.h"
#include "core/rule_failure.h"
#include "core/station_choice.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

using companion::passed;

// The largest size_t, which no place in `expanded` can have. It ends each chain in nextOfHour, and
// observationOfHour returns it when an hour has no observation left for a card.
constexpr std::size_t noObservation = static_cast<std::size_t>(-1);

// The station and date columns, as the expansion lays them out: a card
// and an observation alike there are of one hour.
std::string_view hourKey(const CardImageLine& card) {
  // The view points into the card's own characters and copies nothing, so it holds only as long as
  // that card stays where it is.
  return {card.data(), static_cast<std::size_t>(dateColumns)};
}

// A short line is padded with blanks and a long one cut, so that the fixed column offsets used
// later are always within the card.
CardImageLine cardOf(std::string_view characters) {
  CardImageLine card;
  card.fill(' ');
  std::memcpy(card.data(), characters.data(), std::min(characters.size(), card.size()));
  return card;
}

// "12345 1989-01-01 06", or the date columns quoted when they hold no date.
std::string hourText(const CardImageLine& card) {
  // All five parts must have been read before any is dereferenced below; one missing is enough to
  // fall back on the raw columns.
  const CardReading reading = decodeCard(std::string_view(card.data(), card.size()));
  std::string text;
  if (!reading.station || !reading.year || !reading.month || !reading.day || !reading.hour) {
    appendQuoted(text, hourKey(card));
    return text;
  }
  DateFinding date;
  date.year = *reading.year;
  date.month = *reading.month;
  date.day = *reading.day;
  date.hour = *reading.hour;
  appendParts(text, stationText(*reading.station), " ", dateFieldsText(date));
  return text;
}

// `kind` is one of the comparison's own counters, passed by reference, so each kind and the total
// rise together. The count may exceed one while the entry is still one: a stretch of 5 hours adds
// 5 to its kind and to `differences`, 1 to `entries`.
void noteDifferences(SourceComparison& comparison, std::int64_t& kind, std::int64_t count,
                     std::string text) {
  kind += count;
  comparison.differences += count;
  ++comparison.entries;
  // Counting goes on when the list is full; only the text is dropped. appendSourceLines finds from
  // `entries` how many were left out.
  if (comparison.listed.size() < static_cast<std::size_t>(listedEntries)) {
    comparison.listed.push_back(std::move(text));
  }
}

void noteDifference(SourceComparison& comparison, std::int64_t& kind, std::string text) {
  noteDifferences(comparison, kind, 1, std::move(text));
}

// No hours means that no stretch is open, so the first card sets both ends and each later one
// moves only the last.
void extendStretch(HourStretch& stretch, const CardImageLine& card, std::int64_t line) {
  if (stretch.hours == 0) {
    stretch.firstLine = line;
    stretch.first = card;
  }
  stretch.lastLine = line;
  stretch.last = card;
  ++stretch.hours;
}

// "card line 5, 14735 1989-01-01 04: no observation of this hour", or of
// a stretch "card lines 5-9, 14735 1989-01-01 04 to 14735 1989-01-01 08:
// no observation of these 5 hours".
void noteStretch(SourceComparison& comparison, HourStretch& stretch, std::string_view lines,
                 std::string_view other, std::int64_t& kind) {
  // Callers close a stretch without asking whether one is open, so an empty one must add neither
  // an entry nor a count.
  if (stretch.hours == 0) return;
  std::string text;
  if (stretch.hours == 1) {
    appendParts(text, lines, " line ", stretch.firstLine, ", ", hourText(stretch.first), ": no ",
                other, " of this hour");
  } else {
    appendParts(text, lines, " lines ", stretch.firstLine, "-", stretch.lastLine, ", ",
                hourText(stretch.first), " to ", hourText(stretch.last), ": no ", other,
                " of these ", stretch.hours, " hours");
  }
  noteDifferences(comparison, kind, stretch.hours, std::move(text));
  // Back to no hours, so that the next extendStretch opens a new stretch with its own first line.
  stretch = {};
}

// The kind is judged before any line is expanded, so a wrong file gets one message in place of a
// stop for each of its lines.
bool isObservationFile(const SourceComparison& comparison, const companion::PassInput& input) {
  FileJudgement judgement;
  if (!passed(comparison.name, companion::judgeInputKind(input, judgement))) return false;
  if (judgement.kind == FileKind::gzip || judgement.kind == FileKind::surfaceArchive) {
    companion::complain(comparison.name,
                        companion::kindRefusal(judgement, comparison.name,
                                               "talven-check does not compare with cards"));
    return false;
  }
  if (judgement.kind == FileKind::cards) {
    companion::complain(comparison.name,
                        "holds card images: --source names the 28-column file the cards were "
                        "expanded from");
    return false;
  }
  return true;
}

void expandObservation(SourceComparison& comparison, std::string_view characters,
                       std::int64_t line) {
  ++comparison.observationLines;
  ExpandedObservation observation;
  observation.line = line;
  RuleFailure failure;
  if (!expandLine(characters, line, observation.card, failure)) {
    std::string text;
    appendParts(text, "observation line ", line, ": the expansion stops here: F",
                failure.errorNumber, " ", failure.words());
    noteDifference(comparison, comparison.stops, std::move(text));
    return;
  }
  comparison.expanded.push_back(observation);
}

// The observations of each hour, in their order.
void indexHours(SourceComparison& comparison) {
  // One entry for each expansion, each at first the end of its chain.
  comparison.nextOfHour.assign(comparison.expanded.size(), noObservation);
  comparison.firstOfHour.reserve(comparison.expanded.size());
  std::unordered_map<std::string_view, std::size_t> lastOfHour;
  for (std::size_t index = 0; index < comparison.expanded.size(); ++index) {
    // The keys of firstOfHour are views into the cards held in `expanded`. That vector must not
    // grow once they are made, or they would point at characters that have moved.
    const std::string_view key = hourKey(comparison.expanded[index].card);
    // Holds the end of each hour's chain, so that a repeat is linked without walking it. With
    // observations 0, 3 and 7 of one hour, firstOfHour gives 0, nextOfHour[0] is 3, nextOfHour[3]
    // is 7 and nextOfHour[7] stays noObservation.
    const auto [last, isNew] = lastOfHour.try_emplace(key, index);
    if (isNew) {
      comparison.firstOfHour.emplace(key, index);
    } else {
      comparison.nextOfHour[last->second] = index;
      last->second = index;
    }
  }
}

// The first observation of the card's hour that no card has matched yet.
std::size_t observationOfHour(SourceComparison& comparison, const CardImageLine& card) {
  const auto found = comparison.firstOfHour.find(hourKey(card));
  if (found == comparison.firstOfHour.end()) return noObservation;
  std::size_t index = found->second;
  // Matched observations are passed over, so the second card of a repeated hour gets the second
  // observation. A third card of an hour with two observations runs off the chain and counts as a
  // card alone.
  while (index != noObservation && comparison.expanded[index].matched) {
    index = comparison.nextOfHour[index];
  }
  return index;
}

// Characters are compared, not decoded values, so a number padded differently is a difference.
// Each field that differs is an entry of its own.
void compareFields(SourceComparison& comparison, const CardImageLine& card,
                   const ExpandedObservation& observation, std::int64_t line) {
  for (const FieldPlace& place : cardLayout) {
    const std::string_view given(card.data() + place.offset(), place.size());
    const std::string_view expected(observation.card.data() + place.offset(), place.size());
    if (given == expected) continue;
    std::string text;
    appendParts(text, "card line ", line, " (observation line ", observation.line, "), ",
                hourText(card), ": ", place.name, ": the card ");
    appendQuoted(text, given);
    text += ", the expansion ";
    appendQuoted(text, expected);
    noteDifference(comparison, comparison.fields, std::move(text));
  }
}

}  // namespace

// Must succeed before the first compareCard, which looks cards up in the index built here.
bool readSourceObservations(SourceComparison& comparison) {
  companion::PassInput input;
  const companion::PassInputClosed closed{input};
  if (!companion::openedPassInput(input, comparison.name) || !companion::preparedForPasses(input) ||
      !isObservationFile(comparison, input)) {
    return false;
  }
  companion::BlockRelay digest;
  companion::InputPass pass;
  // The pass that cuts the lines also feeds the digest, so the SHA-256 and the expansions come
  // from one reading of the file.
  if (!passed(comparison.name, companion::startPass(pass, input, &digest))) return false;
  const NextLine last =
      companion::scanLines(pass, surfaceRecordWidth, [&](const companion::ScannedLine& line) {
        expandObservation(comparison, line.characters, line.number);
      });
  comparison.sha256 = digest.finishAsHex();
  if (last.outcome == LineOutcome::failed && !passed(comparison.name, last.failure)) return false;
  // Only now, when the scan has added its last expansion, may the index take views of the cards.
  indexHours(comparison);
  return true;
}

void compareCard(SourceComparison& comparison, std::string_view characters, std::int64_t line) {
  ++comparison.cards;
  const CardImageLine card = cardOf(characters);
  const std::size_t index = observationOfHour(comparison, card);
  if (index == noObservation) {
    // Nothing is noted yet: the stretch may go on with the next card. The next matched card closes
    // it, or finishComparison does.
    extendStretch(comparison.cardsAlone, card, line);
    return;
  }
  // Closed before this card's own differences are noted, so that the entries stay in the order of
  // the card file.
  noteStretch(comparison, comparison.cardsAlone, "card", "observation", comparison.noObservation);
  ExpandedObservation& observation = comparison.expanded[index];
  observation.matched = true;
  // latestMatched is an index plus one, so 0 means no match yet. If cards match observations 0, 2
  // and 1 in turn, it is 3 after the second card, and the third, with 2 against 3, is out of
  // order. It then stays at 3, so later cards are still held to the furthest observation reached.
  if (index + 1 < comparison.latestMatched) {
    std::string text;
    appendParts(text, "card line ", line, ", ", hourText(card), " (observation line ",
                observation.line, "): after card line ", comparison.latestMatchedLine,
                ", the card of observation line ",
                comparison.expanded[comparison.latestMatched - 1].line);
    noteDifference(comparison, comparison.outOfOrder, std::move(text));
  } else {
    comparison.latestMatched = index + 1;
    comparison.latestMatchedLine = line;
  }
  compareFields(comparison, card, observation, line);
}

// To be called once, after the last card. Cards alone at the end of the file have no matched card
// after them to close their stretch.
void finishComparison(SourceComparison& comparison) {
  noteStretch(comparison, comparison.cardsAlone, "card", "observation", comparison.noObservation);
  HourStretch alone;
  // Stopped lines are not in `expanded`, so a stretch runs on across them and may span more lines
  // than it has hours.
  for (const ExpandedObservation& observation : comparison.expanded) {
    if (observation.matched) {
      noteStretch(comparison, alone, "observation", "card", comparison.noCard);
    } else {
      extendStretch(alone, observation.card, observation.line);
    }
  }
  noteStretch(comparison, alone, "observation", "card", comparison.noCard);
  // Emptied together, as the index refers to places in `expanded`. The counts and the listed texts
  // stay for the report.
  comparison.expanded = {};
  comparison.firstOfHour = {};
  comparison.nextOfHour = {};
}

// Right only after finishComparison, which adds the last stretches. The five kinds in brackets add
// up to the total, as noteDifferences raises both at once.
std::string sourceSummaryText(const SourceComparison& comparison) {
  std::string text;
  appendParts(text, "cards against the expansion of ", shownName(comparison.name), ": ",
              comparison.cards, comparison.cards == 1 ? " card, " : " cards, ",
              comparison.observationLines,
              comparison.observationLines == 1 ? " observation line; " : " observation lines; ");
  if (comparison.differences == 0) {
    text += "the same hours in the same sequence, every field alike";
    return text;
  }
  appendParts(text, comparison.differences,
              comparison.differences == 1 ? " difference" : " differences",
              " (lines the expansion stops on: ", comparison.stops,
              ", observations with no card: ", comparison.noCard,
              ", cards with no observation: ", comparison.noObservation,
              ", cards out of the observations' sequence: ", comparison.outOfOrder,
              ", fields: ", comparison.fields, ")");
  return text;
}

void appendSourceLines(const SourceComparison& comparison, std::string& out) {
  appendParts(out, "source ", shownName(comparison.name), ", SHA-256 ", comparison.sha256,
              reportLineEnd);
  appendParts(out, sourceSummaryText(comparison), reportLineEnd);
  for (const std::string& text : comparison.listed) appendParts(out, "  ", text, reportLineEnd);
  const auto shown = static_cast<std::int64_t>(comparison.listed.size());
  // The remainder is of entries, not differences: an unlisted stretch of 5 hours adds 1 here.
  if (comparison.entries > shown) {
    // "more" a text of its own, as the compiler may store " more" as a
    // machine word whose " mor" the package checker reads as a misspelling.
    appendParts(out, "  and ", comparison.entries - shown, ' ', "more", reportLineEnd);
  }
}

}  // namespace talven::check
