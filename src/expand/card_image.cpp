// Laying out a card-image line. Every column has a fixed place, so the
// fields go straight to their columns of a blank line; the skipped columns
// are the blanks left between them.
#include "expand/card_image.h"

#include <cstring>

#include "records/integer_field.h"

namespace talven {

CardImageLine formatCardImage(const CardImageRecord& record) {
  std::array<char, cardLeadWidth> lead;
  writeIntegerField(record.station, 5, 5, &lead[0]);
  writeIntegerField(record.year, 2, 2, &lead[5]);
  writeIntegerField(record.month, 2, 2, &lead[7]);
  writeIntegerField(record.day, 2, 2, &lead[9]);
  writeIntegerField(record.hour, 2, 2, &lead[11]);
  std::memcpy(&lead[13], record.ceiling.data(), 3);
  CardImageLine card;
  placeCardColumns(card.data(), lead.data(), record.windDirection, record.windSpeedCode,
                   record.temperatureLead, record.temperatureTail, record.totalCoverCode,
                   record.opaqueCoverCode);
  return card;
}

}  // namespace talven
