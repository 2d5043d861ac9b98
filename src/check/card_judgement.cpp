// Reading a card's fields by the card codes, through tables worked out once.
#include "check/card_judgement.h"

#include <optional>

namespace talven::check {
namespace {

// The characters of each class, a class a place of five bits: those the
// card codes read (the digits, a blank, a minus sign, the overpunch
// letters); the last class holds every other character.
constexpr std::string_view classCharacters = "0123456789 -}JKLMNOPQR";
static_assert(classCharacters.ends_with(overpunchLetters));
constexpr std::uint8_t otherClass = 31;
constexpr char otherCharacter = 'X';

constexpr std::array<std::uint8_t, 256> characterClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  classes.fill(otherClass);
  for (std::size_t index = 0; index < classCharacters.size(); ++index) {
    classes[static_cast<unsigned char>(classCharacters[index])] = static_cast<std::uint8_t>(index);
  }
  return classes;
}();

std::size_t classOf(char c) { return characterClasses[static_cast<unsigned char>(c)]; }

char characterOfClass(std::size_t characterClass) {
  return characterClass < classCharacters.size() ? classCharacters[characterClass] : otherCharacter;
}

// The card codec's readings of a field's columns.
std::optional<std::int32_t> cardWindDirection(std::string_view code) {
  return decodeCardNumber(code, false);
}

std::optional<std::int32_t> cardWindSpeed(std::string_view code) {
  return decodeWindSpeed(FixedText<2>{code[0], code[1]});
}

std::optional<std::int32_t> cardTemperature(std::string_view code) {
  return decodeTemperature(TemperatureCode{code[0], {code[1], code[2]}});
}

std::optional<std::int32_t> cardCover(std::string_view code) { return decodeCover(code[0]); }

// A card's speed of 100 kt or more stands in an overpunched column, which
// some card readers take for a missing speed: worth a note of its own.
std::uint8_t cardValueNotes(const FieldKind& kind, std::int32_t value) {
  const bool overpunched = &kind == &windSpeedKind && value >= 100;
  return static_cast<std::uint8_t>(valueNotes(kind, value) |
                                   (overpunched ? noteBit(NoteKind::fastCardWind) : 0));
}

// The answer for a field's text, by its card code.
template <typename Decode>
CardJudge::Answer answerOf(std::string_view text, const FieldKind& kind, Decode decode) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return {};
  const std::optional<std::int32_t> value = decode(text);
  if (!value) return {FieldStanding::listedApart, 0, 0, 0};
  if (!inRange(*value, kind)) {
    return {FieldStanding::invalid, 0, cardValueNotes(kind, *value), 0};
  }
  return {FieldStanding::valid,
          static_cast<std::uint8_t>(kind.validField | calmHalfOf(kind, *value)),
          cardValueNotes(kind, *value), calmNotesOf(kind, *value)};
}

// Every place of `width` characters in `table`, answered by `decode`.
template <std::size_t size, typename Decode>
void prepareTable(std::array<CardJudge::Answer, size>& table, int width, const FieldKind& kind,
                  Decode decode) {
  for (std::size_t place = 0; place < size; ++place) {
    char text[3] = {' ', ' ', ' '};
    for (int column = 0; column < width; ++column) {
      text[column] = characterOfClass(place >> (5 * (width - 1 - column)) & 31);
    }
    table[place] = answerOf(std::string_view(text, static_cast<std::size_t>(width)), kind, decode);
  }
}

// The columns of a field: the line's own, or blanks past a short line's end.
const char* fieldColumns(std::string_view characters, const CardFieldPlace& place,
                         std::array<char, 3>& padded) {
  const auto first = static_cast<std::size_t>(place.firstColumn - 1);
  if (first + static_cast<std::size_t>(place.width) <= characters.size()) {
    return characters.data() + first;
  }
  padded = {' ', ' ', ' '};
  for (std::size_t column = first; column < characters.size(); ++column) {
    padded[column - first] = characters[column];
  }
  return padded.data();
}

std::size_t placeOfTwo(const char* text) { return classOf(text[0]) << 5 | classOf(text[1]); }
std::size_t placeOfThree(const char* text) {
  return classOf(text[0]) << 10 | classOf(text[1]) << 5 | classOf(text[2]);
}

}  // namespace

void prepareCardJudge(CardJudge& judge) {
  prepareTable(judge.directions, 2, windDirectionKind, cardWindDirection);
  prepareTable(judge.windSpeeds, 2, windSpeedKind, cardWindSpeed);
  prepareTable(judge.temperatures, 3, temperatureKind, cardTemperature);
  prepareTable(judge.covers, 1, coverKind, cardCover);
}

void judgeCard(const CardJudge& judge, const FieldJudge& fieldJudge, std::string_view characters,
               bool lateYear, std::int64_t line, CardJudgement& judgement) {
  std::array<std::array<char, 3>, cardFieldCount> padded;
  std::array<const char*, cardFieldCount> columns;
  const bool whole = characters.size() >= static_cast<std::size_t>(cardImageColumns);
  for (std::size_t index = 0; index < columns.size(); ++index) {
    columns[index] = whole ? characters.data() + cardFieldPlaces[index].firstColumn - 1
                           : fieldColumns(characters, cardFieldPlaces[index], padded[index]);
  }
  const auto at = [&columns](CardFieldIndex field) {
    return columns[static_cast<std::size_t>(field)];
  };
  const CardJudge::Answer& direction =
      judge.directions[placeOfTwo(at(CardFieldIndex::windDirection))];
  const CardJudge::Answer& speed = judge.windSpeeds[placeOfTwo(at(CardFieldIndex::windSpeed))];
  const CardJudge::Answer& temperature =
      judge.temperatures[placeOfThree(at(CardFieldIndex::temperature))];
  const CardJudge::Answer& total = judge.covers[classOf(*at(CardFieldIndex::totalCover))];
  const CardJudge::Answer& opaque = judge.covers[classOf(*at(CardFieldIndex::opaqueCover))];
  const std::uint8_t ceilingAnswer =
      fieldJudge.ceilings[fieldJudge.placeOfThree(at(CardFieldIndex::ceiling))];
  const bool ceilingBlank = (ceilingAnswer & coverFromCeiling) == 0;
  const FieldStanding ceiling = ceilingBlank                          ? FieldStanding::blank
                                : (ceilingAnswer & ceilingValid) != 0 ? FieldStanding::valid
                                                                      : FieldStanding::listedApart;
  judgement.standings = {ceiling,        direction.standing, speed.standing, temperature.standing,
                         total.standing, opaque.standing};
  judgement.validFields = static_cast<std::uint8_t>(
      (direction.validBits & windDirectionValid) | (speed.validBits & windSpeedValid) |
      temperature.validBits | ((total.validBits | opaque.validBits) & cloudCoverValid) |
      (ceilingAnswer & ceilingValid) | (direction.validBits & speed.validBits & calmHour));
  judgement.notes = static_cast<std::uint8_t>(direction.notes | speed.notes | temperature.notes |
                                              (direction.calmNotes & speed.calmNotes) |
                                              (lateYear ? noteBit(NoteKind::lateYear) : 0));
  judgement.undecodableCount = 0;
  const bool anyUndecodable =
      ceiling == FieldStanding::listedApart || direction.standing == FieldStanding::listedApart ||
      speed.standing == FieldStanding::listedApart ||
      temperature.standing == FieldStanding::listedApart ||
      total.standing == FieldStanding::listedApart || opaque.standing == FieldStanding::listedApart;
  if (!anyUndecodable) [[likely]]
    return;
  for (std::size_t index = 0; index < judgement.standings.size(); ++index) {
    if (judgement.standings[index] != FieldStanding::listedApart) [[likely]]
      continue;
    UndecodableField& field =
        judgement.undecodable[static_cast<std::size_t>(judgement.undecodableCount++)];
    field = {line, static_cast<CardFieldIndex>(index), {' ', ' ', ' '}};
    for (int column = 0; column < cardFieldPlaces[index].width; ++column) {
      field.text[static_cast<std::size_t>(column)] = columns[index][column];
    }
  }
}

WindValues cardWindValues(std::string_view characters) {
  std::array<char, 3> direction;
  std::array<char, 3> speed;
  const char* directionColumns = fieldColumns(
      characters, cardFieldPlaces[static_cast<std::size_t>(CardFieldIndex::windDirection)],
      direction);
  const char* speedColumns = fieldColumns(
      characters, cardFieldPlaces[static_cast<std::size_t>(CardFieldIndex::windSpeed)], speed);
  return {cardWindDirection(std::string_view(directionColumns, 2)),
          cardWindSpeed(std::string_view(speedColumns, 2))};
}

bool everyFieldReads(const CardJudge& judge, const FieldJudge& fieldJudge,
                     std::string_view characters) {
  if (characters.size() < static_cast<std::size_t>(cardImageColumns)) return false;
  const auto at = [characters](CardFieldIndex field) {
    return characters.data() + cardFieldPlaces[static_cast<std::size_t>(field)].firstColumn - 1;
  };
  const std::uint8_t ceiling =
      fieldJudge.ceilings[fieldJudge.placeOfThree(at(CardFieldIndex::ceiling))];
  const bool ceilingReads = (ceiling & coverFromCeiling) == 0 || (ceiling & ceilingValid) != 0;
  return ceilingReads &&
         judge.directions[placeOfTwo(at(CardFieldIndex::windDirection))].standing !=
             FieldStanding::listedApart &&
         judge.windSpeeds[placeOfTwo(at(CardFieldIndex::windSpeed))].standing !=
             FieldStanding::listedApart &&
         judge.temperatures[placeOfThree(at(CardFieldIndex::temperature))].standing !=
             FieldStanding::listedApart &&
         judge.covers[classOf(*at(CardFieldIndex::totalCover))].standing !=
             FieldStanding::listedApart &&
         judge.covers[classOf(*at(CardFieldIndex::opaqueCover))].standing !=
             FieldStanding::listedApart;
}

bool looksLikeCard(std::string_view characters) {
  const auto nonBlankIn = [characters](std::size_t first, std::size_t last) {
    for (std::size_t column = first; column <= last && column <= characters.size(); ++column) {
      if (characters[column - 1] != ' ') return true;
    }
    return false;
  };
  return nonBlankIn(39, 42) || nonBlankIn(47, 49);
}

bool looksLikeObservationByItsBlanks(std::string_view characters) {
  const std::size_t last = characters.find_last_not_of(' ');
  return last == std::string_view::npos || last < 28;
}

std::string_view cardFieldTitle(CardFieldIndex field) {
  switch (field) {
    case CardFieldIndex::ceiling: return "ceiling";
    case CardFieldIndex::windDirection: return "wind direction";
    case CardFieldIndex::windSpeed: return "wind speed";
    case CardFieldIndex::temperature: return "temperature";
    case CardFieldIndex::totalCover: return "total cover";
    case CardFieldIndex::opaqueCover: return "opaque cover";
  }
  return "";
}

}  // namespace talven::check
