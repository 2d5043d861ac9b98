// Laying out a card-image line.
#include "expand/card_image.h"

#include "records/output_line.h"

namespace talven {

CardImageLine formatCardImage(const CardImageRecord& record) {
  OutputLine line;
  placeInteger(line, record.station, 5, 5);
  for (const std::int32_t value : {record.year, record.month, record.day, record.hour}) {
    placeInteger(line, value, 2, 2);
  }
  placeText(line, asView(record.ceiling));
  skipColumns(line, 22);
  placeText(line, asView(record.windDirection));
  placeText(line, std::string_view(&record.windSpeedCode[0], 1));
  placeText(line, std::string_view(&record.windSpeedCode[1], 1));
  skipColumns(line, 4);
  placeText(line, std::string_view(&record.temperatureLead, 1));
  placeText(line, asView(record.temperatureTail));
  skipColumns(line, 6);
  placeText(line, std::string_view(&record.totalCoverCode, 1));
  skipColumns(line, 22);
  placeText(line, std::string_view(&record.opaqueCoverCode, 1));
  CardImageLine card;
  std::copy_n(line.characters.data(), cardImageWidth, card.data());
  return card;
}

}  // namespace talven
