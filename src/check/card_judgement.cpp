// Reading a card's fields by the card codes, through tables worked out once.
#include "check/card_judgement.h"

#include <algorithm>
#include <optional>

namespace talven::check {
namespace {

// The characters of each class, a class a place of five bits: those the
// card codes read (the digits, a blank, a minus sign, the overpunch
// letters); the last class holds every other character.
constexpr std::string_view classCharacters = "0123456789 -}JKLMNOPQR";
// The overpunch letters must be the tail of the string, so a change to the codec's own set stops
// the build here instead of sending a letter it reads to the class of unread characters.
static_assert(classCharacters.ends_with(overpunchLetters));
// The 22 characters above take classes 0 to 21. 31 is the highest value five bits hold, so it
// can't meet one of them, and classOf never gives 22 to 30.
constexpr std::uint8_t otherClass = 31;
// Stands in for the whole last class while the tables are made, so it must be a character that no
// card code reads and that is missing from the string above.
constexpr char otherCharacter = 'X';

constexpr std::array<std::uint8_t, 256> characterClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  classes.fill(otherClass);
  for (std::size_t index = 0; index < classCharacters.size(); ++index) {
    // The cast keeps a byte above 127 from becoming a negative index where char is signed.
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
  // The kind is known by its address, so callers must pass windSpeedKind itself; a copy of it
  // would lose the note. A speed of 99 gets no note here, one of 100 does.
  const bool overpunched = &kind == &windSpeedKind && value >= 100;
  return static_cast<std::uint8_t>(valueNotes(kind, value) |
                                   (overpunched ? noteBit(NoteKind::fastCardWind) : 0));
}

// The answer for a field's text, by its card code.
template <typename Decode>
CardJudge::Answer answerOf(std::string_view text, const FieldKind& kind, Decode decode) {
  // Blank is settled before decoding, since a code that gives no value for blanks would otherwise
  // have a missing field listed as undecodable.
  if (text.find_first_not_of(' ') == std::string_view::npos) return {};
  const std::optional<std::int32_t> value = decode(text);
  if (!value) return {FieldStanding::listedApart, 0, 0, 0};
  // A number that reads but is out of range keeps its range notes, yet gets no valid bit and no
  // share in a calm hour.
  if (!inRange(*value, kind)) {
    return {FieldStanding::invalid, 0, cardValueNotes(kind, *value), 0};
  }
  // Each wind field carries only its half of the calm hour; judgeCard joins the halves.
  return {FieldStanding::valid,
          static_cast<std::uint8_t>(kind.validField | calmHalfOf(kind, *value)),
          cardValueNotes(kind, *value), calmNotesOf(kind, *value)};
}

// Every place of the field's card columns in `table`, answered by `decode`.
template <std::size_t size, typename Decode>
void prepareTable(std::array<CardJudge::Answer, size>& table, ObservationField field,
                  const FieldKind& kind, Decode decode) {
  const int width = cardPlace(field).width;
  for (std::size_t place = 0; place < size; ++place) {
    char text[3] = {' ', ' ', ' '};
    for (int column = 0; column < width; ++column) {
      // The first column sits in the highest five bits, as placeOfTwo and placeOfThree pack it;
      // the two must change together. With two columns, place 109 gives 109 >> 5 = 3, the
      // character 3, then 109 & 31 = 13, the letter J.
      text[column] = characterOfClass(place >> (5 * (width - 1 - column)) & 31);
    }
    table[place] = answerOf(std::string_view(text, static_cast<std::size_t>(width)), kind, decode);
  }
}

// The columns of a field: the line's own, or blanks past a short line's end.
const char* cardColumnsOf(std::string_view characters, const FieldPlace& place,
                          std::array<char, 3>& padded) {
  // The result points into the line or into `padded`, so both must outlive its use. Only the
  // field's width of columns may be read from it, as no terminator follows.
  const auto first = static_cast<std::size_t>(place.offset());
  if (first + place.size() <= characters.size()) {
    return characters.data() + first;
  }
  padded = {' ', ' ', ' '};
  // Copies what the line still has of the field: with an offset of 10, a width of 3 and 12
  // characters, two are copied and the third stays blank. A field wholly past the end copies
  // nothing.
  for (std::size_t column = first; column < characters.size(); ++column) {
    padded[column - first] = characters[column];
  }
  return padded.data();
}

// The text 3J has classes 3 and 13, so its place is 3 * 32 + 13 = 109.
std::size_t placeOfTwo(const char* text) { return classOf(text[0]) << 5 | classOf(text[1]); }
std::size_t placeOfThree(const char* text) {
  return classOf(text[0]) << 10 | classOf(text[1]) << 5 | classOf(text[2]);
}

}  // namespace

// Must run before a judge is used: the answers start out as blank, so an unprepared judge would
// call every field it holds missing.
void prepareCardJudge(CardJudge& judge) {
  prepareTable(judge.directions, ObservationField::windDirection, windDirectionKind,
               cardWindDirection);
  prepareTable(judge.windSpeeds, ObservationField::windSpeed, windSpeedKind, cardWindSpeed);
  prepareTable(judge.temperatures, ObservationField::temperature, temperatureKind, cardTemperature);
  prepareTable(judge.covers, ObservationField::totalCover, coverKind, cardCover);
}

void judgeCard(const CardJudge& judge, const FieldJudge& fieldJudge, std::string_view characters,
               bool lateYear, std::int64_t line, CardJudgement& judgement) {
  // Left unset, as cardColumnsOf fills a buffer before pointing to it. Each field has its own
  // because several can run past the end of one short line.
  std::array<std::array<char, 3>, valueFieldCount> padded;
  std::array<const char*, valueFieldCount> columns;
  // One length test serves all the fields of a full card, which then need no padding.
  const bool whole = characters.size() >= static_cast<std::size_t>(cardImageColumns);
  for (std::size_t index = 0; index < columns.size(); ++index) {
    const FieldPlace& place = cardPlace(valueField(index));
    columns[index] = whole ? characters.data() + place.offset()
                           : cardColumnsOf(characters, place, padded[index]);
  }
  const auto at = [&columns](ObservationField field) { return columns[valueIndex(field)]; };
  const CardJudge::Answer& direction =
      judge.directions[placeOfTwo(at(ObservationField::windDirection))];
  const CardJudge::Answer& speed = judge.windSpeeds[placeOfTwo(at(ObservationField::windSpeed))];
  const CardJudge::Answer& temperature =
      judge.temperatures[placeOfThree(at(ObservationField::temperature))];
  const CardJudge::Answer& total = judge.covers[classOf(*at(ObservationField::totalCover))];
  const CardJudge::Answer& opaque = judge.covers[classOf(*at(ObservationField::opaqueCover))];
  const std::uint8_t ceilingAnswer =
      fieldJudge.ceilings[fieldJudge.placeOfThree(at(ObservationField::ceiling))];
  // The ceiling's answer is a set of bits: without coverFromCeiling it is blank, with ceilingValid
  // too it is valid, and with the first alone it is undecodable. It is never merely invalid.
  const bool ceilingBlank = (ceilingAnswer & coverFromCeiling) == 0;
  const FieldStanding ceiling = ceilingBlank                          ? FieldStanding::blank
                                : (ceilingAnswer & ceilingValid) != 0 ? FieldStanding::valid
                                                                      : FieldStanding::listedApart;
  // The order must be that of valueField, because the loop below turns an index here back into its
  // field and columns.
  judgement.standings = {ceiling,        direction.standing, speed.standing, temperature.standing,
                         total.standing, opaque.standing};
  // The masks strip the calm half from each wind field's own bits. calmHour survives only the last
  // term, where both fields must carry it: direction 0 with speed 5 gives none.
  judgement.validFields = static_cast<std::uint8_t>(
      (direction.validBits & windDirectionValid) | (speed.validBits & windSpeedValid) |
      temperature.validBits | ((total.validBits | opaque.validBits) & cloudCoverValid) |
      (ceilingAnswer & ceilingValid) | (direction.validBits & speed.validBits & calmHour));
  judgement.notes = static_cast<std::uint8_t>(direction.notes | speed.notes | temperature.notes |
                                              (direction.calmNotes & speed.calmNotes) |
                                              (lateYear ? noteBit(NoteKind::lateYear) : 0));
  // The caller may reuse the judgement, so the count starts again; entries of `undecodable` at or
  // past it are left over and mean nothing.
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
    // The text is blanked first, so a one-column cover leaves two blanks after its character.
    field = {line, valueField(index), {' ', ' ', ' '}};
    for (int column = 0; column < cardPlace(field.field).width; ++column) {
      field.text[static_cast<std::size_t>(column)] = columns[index][column];
    }
  }
}

// Decodes directly, without the tables or a range check, so a number that judgeCard would call
// invalid is still returned.
WindValues cardWindValues(std::string_view characters) {
  std::array<char, 3> direction;
  std::array<char, 3> speed;
  const char* directionColumns =
      cardColumnsOf(characters, cardPlace(ObservationField::windDirection), direction);
  const char* speedColumns =
      cardColumnsOf(characters, cardPlace(ObservationField::windSpeed), speed);
  return {cardWindDirection(std::string_view(directionColumns, 2)),
          cardWindSpeed(std::string_view(speedColumns, 2))};
}

bool everyFieldReads(const CardJudge& judge, const FieldJudge& fieldJudge,
                     std::string_view characters) {
  // A shorter card is refused even if its padded fields would read; the lookups below take columns
  // straight from the line and rely on this length.
  if (characters.size() < static_cast<std::size_t>(cardImageColumns)) return false;
  const auto at = [characters](ObservationField field) {
    return characters.data() + cardPlace(field).offset();
  };
  const std::uint8_t ceiling =
      fieldJudge.ceilings[fieldJudge.placeOfThree(at(ObservationField::ceiling))];
  const bool ceilingReads = (ceiling & coverFromCeiling) == 0 || (ceiling & ceilingValid) != 0;
  // Blank and out-of-range fields pass; only an undecodable one fails. The test must stay in step
  // with anyUndecodable in judgeCard.
  return ceilingReads &&
         judge.directions[placeOfTwo(at(ObservationField::windDirection))].standing !=
             FieldStanding::listedApart &&
         judge.windSpeeds[placeOfTwo(at(ObservationField::windSpeed))].standing !=
             FieldStanding::listedApart &&
         judge.temperatures[placeOfThree(at(ObservationField::temperature))].standing !=
             FieldStanding::listedApart &&
         judge.covers[classOf(*at(ObservationField::totalCover))].standing !=
             FieldStanding::listedApart &&
         judge.covers[classOf(*at(ObservationField::opaqueCover))].standing !=
             FieldStanding::listedApart;
}

}  // namespace talven::check
