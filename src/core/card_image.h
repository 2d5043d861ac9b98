// The card-image record: one 79-column output line per observation.
//
//   columns  1-5   station            I5.5
//            6-13  year month day hour 4I2.2
//           14-16  ceiling            A3
//           17-38  blank              22X
//           39-40  wind direction     A2
//           41-42  wind speed code    2A1
//           43-46  blank              4X
//           47     temperature lead   A1  ("-" for a negative temperature)
//           48-49  temperature tail   A2
//           50-55  blank              6X
//           56     total cover code   A1
//           57-78  blank              22X
//           79     opaque cover code  A1
//
// Integers that do not fit their columns are written as asterisks.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "core/field_codes.h"
#include "core/text_field.h"

namespace talven {

inline constexpr int cardImageWidth = 79;

using CardImageLine = std::array<char, cardImageWidth>;

// The card's columns 1-16: the date columns laid out (I5.5, 4I2.2), then
// the ceiling, just as the record columns hold them.
inline constexpr int cardLeadWidth = 16;

// Lays out a card at `card` (79 columns): its first 16 columns as they
// stand, then the wind direction and the codes in their columns and blanks
// between them.
inline void placeCardColumns(char* card, const char* leadColumns, FixedText<2> windDirection,
                             const CardCodes& codes) {
  std::memset(card + cardLeadWidth, ' ', cardImageWidth - cardLeadWidth);
  std::memcpy(card, leadColumns, cardLeadWidth);
  std::memcpy(&card[38], windDirection.data(), 2);
  std::memcpy(&card[40], codes.windSpeed.data(), 2);
  card[46] = codes.temperature.lead;
  std::memcpy(&card[47], codes.temperature.tail.data(), 2);
  card[55] = codes.totalCover;
  card[78] = codes.opaqueCover;
}

}  // namespace talven
