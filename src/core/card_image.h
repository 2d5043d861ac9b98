// The card-image record: one output line per observation, in the columns
// of cardLayout (record_layouts.h). Its lead, the station, the date and
// the ceiling, holds the observation's record columns (integers that do
// not fit their columns written as asterisks); then come the wind
// direction as it stands and the codes of the wind speed, the
// temperature and the covers (card_codec.h). Every other column is blank.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/card_codec.h"
#include "core/record_layouts.h"
#include "core/surface_record.h"
#include "core/text_field.h"

namespace talven {

using CardImageLine = std::array<char, cardImageWidth>;

// The card's columns of a field, at `card`.
inline char* cardColumns(char* card, ObservationField field) {
  return card + cardPlace(field).offset();
}

// Lays out a card at `card` from a record's record columns and its codes:
// the lead as the record columns hold it, then the wind direction and the
// codes in their columns and blanks between them.
inline void placeCardColumns(char* card, const char* recordColumns, const CardCodes& codes) {
  std::memset(card + cardLeadWidth, ' ', cardImageWidth - cardLeadWidth);
  std::memcpy(card, recordColumns, cardLeadWidth);
  std::memcpy(cardColumns(card, ObservationField::windDirection),
              recordColumns + observationPlace(ObservationField::windDirection).offset(),
              cardPlace(ObservationField::windDirection).size());
  std::memcpy(cardColumns(card, ObservationField::windSpeed), codes.windSpeed.data(),
              codes.windSpeed.size());
  char* temperature = cardColumns(card, ObservationField::temperature);
  temperature[0] = codes.temperature.lead;
  std::memcpy(temperature + 1, codes.temperature.tail.data(), codes.temperature.tail.size());
  *cardColumns(card, ObservationField::totalCover) = codes.totalCover;
  *cardColumns(card, ObservationField::opaqueCover) = codes.opaqueCover;
}

// The whole expansion of one record given by its record columns: its card,
// or the fault that stops it (and leaves `card` as it was).
inline std::optional<FieldFault> encodeCard(const char* recordColumns, CardImageLine& card) {
  CardCodes codes;
  if (const auto fault = encodeCardCodes(recordColumns, codes)) return fault;
  placeCardColumns(card.data(), recordColumns, codes);
  return std::nullopt;
}

// A card read back as a card reader reads it: each number, or none where
// its columns hold no number (blank ones included), and the ceiling as its
// text.
struct CardReading {
  std::optional<std::int32_t> station;        // columns as I5.5 writes them
  std::optional<std::int32_t> year;           // two digits
  std::optional<std::int32_t> month;          // two digits
  std::optional<std::int32_t> day;            // two digits
  std::optional<std::int32_t> hour;           // two digits
  FixedText<3> ceiling{};                     // the text as it stands
  std::optional<std::int32_t> windDirection;  // a number of its columns
  std::optional<std::int32_t> windSpeed;      // its code, an overpunch included
  std::optional<std::int32_t> temperature;    // its code, sign or overpunch included
  std::optional<std::int32_t> totalCover;     // its code, "-" for 10
  std::optional<std::int32_t> opaqueCover;    // its code, "-" for 10
};

// Reads a card line's characters; a line shorter than a card reads as if
// filled with blanks, and columns past a card's have no effect.
CardReading decodeCard(std::string_view characters);

}  // namespace talven
