// Laying out a card-image line. Every column has a fixed place, so the
// fields go straight to their columns of a blank line; the skipped columns
// are the blanks left between them.
#include "expand/card_image.h"

#include <cstring>

#include "records/integer_field.h"

namespace talven {

CardImageLine formatCardImage(const CardImageRecord& record) {
  CardImageLine card;
  card.fill(' ');
  writeIntegerField(record.station, 5, 5, &card[0]);
  writeIntegerField(record.year, 2, 2, &card[5]);
  writeIntegerField(record.month, 2, 2, &card[7]);
  writeIntegerField(record.day, 2, 2, &card[9]);
  writeIntegerField(record.hour, 2, 2, &card[11]);
  std::memcpy(&card[13], record.ceiling.data(), 3);
  std::memcpy(&card[38], record.windDirection.data(), 2);
  std::memcpy(&card[40], record.windSpeedCode.data(), 2);
  card[46] = record.temperatureLead;
  std::memcpy(&card[47], record.temperatureTail.data(), 2);
  card[55] = record.totalCoverCode;
  card[78] = record.opaqueCoverCode;
  return card;
}

}  // namespace talven
