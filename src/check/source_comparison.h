// A card file held to the 28-column file it was expanded from (--source
// OBS): each observation expanded as talven's expansion writes it, and the
// cards matched with those expansions by their hour (the station and date
// columns, the first of a repeated hour with the first card of it). Every
// hour of one with no card of the other is a difference, and so is a card
// after the card of a later observation, and each field a card carries
// whose columns are not the expansion's. The columns no field takes are not
// compared: a card file from elsewhere may hold more than the expansion
// writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/card_image.h"

namespace talven::check {

// An observation's expansion and where it stands.
struct ExpandedObservation {
  CardImageLine card{};   // the card the expansion writes of it
  std::int64_t line = 0;  // its line in OBS
  bool matched = false;   // a card of its hour was found
};

// Hours in a row of one file that the other lacks: a difference an hour,
// listed as one entry.
struct HourStretch {
  std::int64_t firstLine = 0;  // of its first hour
  std::int64_t lastLine = 0;   // of its last
  std::int64_t hours = 0;      // none: no stretch is open
  CardImageLine first{};       // the first hour's card
  CardImageLine last{};        // the last hour's card
};

struct SourceComparison {
  std::string name;                           // OBS as given
  std::string sha256;                         // of its bytes
  std::int64_t observationLines = 0;          // every line of OBS
  std::int64_t cards = 0;                     // every line of the card file
  std::int64_t stops = 0;                     // observation lines the expansion stops on
  std::int64_t noCard = 0;                    // observations whose hour has no card
  std::int64_t noObservation = 0;             // cards whose hour has no observation
  std::int64_t outOfOrder = 0;                // cards after the card of a later observation
  std::int64_t fields = 0;                    // fields whose card columns are not the expansion's
  std::int64_t differences = 0;               // all of them
  std::int64_t entries = 0;                   // their entries, a stretch of hours one entry
  std::vector<std::string> listed;            // the first entries' texts
  std::vector<ExpandedObservation> expanded;  // OBS's lines, until the comparison ends
  std::unordered_map<std::string_view, std::size_t> firstOfHour;  // by the card's date columns
  std::vector<std::size_t> nextOfHour;  // the next observation of the same hour, or none
  std::size_t latestMatched = 0;        // the latest observation a card has matched, plus one
  std::int64_t latestMatchedLine = 0;   // that card's line
  HourStretch cardsAlone;               // the cards of no observation since the last matched
};

// Reads OBS, named in `comparison`, whole: its SHA-256 and the expansion of
// every line; false, with the message written, when it cannot be read or
// is no 28-column file.
bool readSourceObservations(SourceComparison& comparison);

// One line of the card file, in order.
void compareCard(SourceComparison& comparison, std::string_view characters, std::int64_t line);

// The observations no card matched; the comparison's state given back.
void finishComparison(SourceComparison& comparison);

// The lines of the report: the file, its SHA-256, the counts and the first
// differences, each line ending in CR LF.
void appendSourceLines(const SourceComparison& comparison, std::string& out);

// "cards against the expansion of obs.dat: 3 cards, 3 observation lines; the same hours ...".
std::string sourceSummaryText(const SourceComparison& comparison);

}  // namespace talven::check
