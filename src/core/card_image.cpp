// Reading a card back, field by field.
#include "core/card_image.h"

#include <algorithm>

namespace talven {
namespace {

using Field = ObservationField;

// The view points into `card`, so it holds only while that card stands. Place and width both come
// from cardPlace, which placeCardColumns uses too, so reading and writing share one layout.
std::string_view columnsOf(const CardImageLine& card, Field field) {
  return {card.data() + cardPlace(field).offset(), cardPlace(field).size()};
}

std::optional<std::int32_t> unsignedNumber(const CardImageLine& card, Field field) {
  return decodeCardNumber(columnsOf(card, field), false);
}

}  // namespace

CardReading decodeCard(std::string_view characters) {
  CardImageLine card;
  card.fill(' ');
  // The smaller size keeps the copy inside both the line and the card; the columns a short line
  // does not reach keep the blanks filled in above.
  std::copy_n(characters.data(), std::min(characters.size(), card.size()), card.data());
  CardReading reading;
  reading.station = unsignedNumber(card, Field::station);
  reading.year = unsignedNumber(card, Field::year);
  reading.month = unsignedNumber(card, Field::month);
  reading.day = unsignedNumber(card, Field::day);
  reading.hour = unsignedNumber(card, Field::hour);
  reading.ceiling = textAt<3>(columnsOf(card, Field::ceiling).data());
  reading.windDirection = unsignedNumber(card, Field::windDirection);
  reading.windSpeed = decodeWindSpeed(textAt<2>(columnsOf(card, Field::windSpeed).data()));
  const std::string_view temperature = columnsOf(card, Field::temperature);
  // The first column is the code's lead and the other two its tail, the same split
  // placeCardColumns writes.
  reading.temperature = decodeTemperature({temperature[0], {temperature[1], temperature[2]}});
  reading.totalCover = decodeCover(columnsOf(card, Field::totalCover)[0]);
  reading.opaqueCover = decodeCover(columnsOf(card, Field::opaqueCover)[0]);
  return reading;
}

}  // namespace talven
