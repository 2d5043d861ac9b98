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

#include "records/text_field.h"

namespace talven {

inline constexpr int cardImageWidth = 79;

struct CardImageRecord {
  std::int32_t station = 0;       // station number
  std::int32_t year = 0;          // two-digit year
  std::int32_t month = 0;         // 1-based month
  std::int32_t day = 0;           // 1-based day
  std::int32_t hour = 0;          // hour
  FixedText<3> ceiling{};         // as read
  FixedText<2> windDirection{};   // as read
  FixedText<2> windSpeedCode{};   // overpunched wind speed
  char temperatureLead = ' ';     // sign column of the temperature
  FixedText<2> temperatureTail{}; // last two columns of the temperature
  char totalCoverCode = ' ';      // encoded total cloud cover
  char opaqueCoverCode = ' ';     // encoded opaque cloud cover, filled when missing
};

using CardImageLine = std::array<char, cardImageWidth>;

CardImageLine formatCardImage(const CardImageRecord& record);

// The card's columns 1-16 as they stand: the date columns laid out (I5.5,
// 4I2.2), then the ceiling.
inline constexpr int cardLeadWidth = 16;

// Lays out a card at `card` (79 columns): its first 16 columns as they
// stand, then the coded fields in their columns and blanks between them.
// The common line's first 16 columns are its own (see digitDateColumns), so
// its card goes straight from the line to the output file's buffer.
inline void placeCardColumns(char* card, const char* leadColumns, FixedText<2> windDirection,
                             FixedText<2> windSpeedCode, char temperatureLead,
                             FixedText<2> temperatureTail, char totalCoverCode,
                             char opaqueCoverCode) {
  std::memset(card + cardLeadWidth, ' ', cardImageWidth - cardLeadWidth);
  std::memcpy(card, leadColumns, cardLeadWidth);
  std::memcpy(&card[38], windDirection.data(), 2);
  std::memcpy(&card[40], windSpeedCode.data(), 2);
  card[46] = temperatureLead;
  std::memcpy(&card[47], temperatureTail.data(), 2);
  card[55] = totalCoverCode;
  card[78] = opaqueCoverCode;
}

}  // namespace talven
