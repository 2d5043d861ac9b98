// Judging the fields of a record: through the tables for the usual texts,
// through talven's rules for the others.
#include "check/field_judgement.h"

#include <algorithm>

#include "check/calendar.h"

namespace talven::check {
namespace {

// Judges one record at a time by asking, for each field, what value the rules read from it and
// whether a card reader would get that value back from the card columns. The prepare functions run
// the rules over table places ahead of time and store an answer for each. judgeRecord first tries
// judgeByTables, which needs a final answer for all five looked-up fields. Failing that, it takes
// each field from its table or, where the answer is slow, from the rules with the real line
// number. The slow state exists in the tables alone, and the two paths must give the same flags
// and notes for the same record.
enum class FieldState : std::uint8_t { missing, readsBack, mismatch, notNumber, stops, slow };

// The letter's position is the tens digit above 100: "K5" has K at 2, so it reads as 100 + 20 + 5
// = 125.
constexpr std::string_view overpunch = "}JKLMNOPQR";

// A card reader's number: leading blanks, a minus sign if one may stand
// there, then digits to the end of the columns. False for blank columns
// and for anything else.
bool cardNumber(std::string_view columns, bool signAllowed, std::int32_t& value) {
  std::size_t at = 0;
  while (at < columns.size() && columns[at] == ' ') ++at;
  bool negative = false;
  if (signAllowed && at < columns.size() && columns[at] == '-') {
    negative = true;
    ++at;
  }
  // Blank columns and a lone minus sign both end here, so neither is taken for zero.
  if (at == columns.size()) return false;
  std::int32_t magnitude = 0;
  for (; at < columns.size(); ++at) {
    if (columns[at] < '0' || columns[at] > '9') return false;
    // Callers pass two or three columns, so the magnitude stays at 999 or below and cannot
    // overflow.
    magnitude = magnitude * 10 + (columns[at] - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// A letter followed by a non-digit falls through to cardNumber, which refuses it because a letter
// is no digit. Two plain columns give 0-99 and take no sign.
bool cardWindSpeed(const FixedText<2>& code, std::int32_t& value) {
  const std::size_t letter = overpunch.find(code[0]);
  if (letter != std::string_view::npos && code[1] >= '0' && code[1] <= '9') {
    value = 100 + static_cast<std::int32_t>(letter) * 10 + (code[1] - '0');
    return true;
  }
  return cardNumber(asView(code), false, value);
}

bool cardCover(char code, std::int32_t& value) {
  if (code == '-') {
    value = 10;
    return true;
  }
  if (code < '0' || code > '9') return false;
  value = code - '0';
  return true;
}

// The defaults describe a blank field: missing, value 0 and no card columns. Since a missing field
// also holds 0, the state has to be tested before the value is used.
struct Reading {
  FieldState state = FieldState::missing;
  std::int32_t value = 0;
  std::array<char, 3> card{};
  std::int8_t cardWidth = 0;
};

// `decode` reads the card field into its argument; true when it is a number.
template <typename Decode>
FieldState compared(Decode decode, std::int32_t value) {
  std::int32_t cardValue = 0;
  const bool decoded = decode(cardValue);
  // Columns that do not decode and columns that decode to another number are both a mismatch;
  // callers do not learn which it was.
  return decoded && cardValue == value ? FieldState::readsBack : FieldState::mismatch;
}

Reading readWindSpeed(const FixedText<3>& text, int line, RuleFailure& failure) {
  Reading reading;
  if (isBlank(text)) return reading;
  FixedText<2> code{};
  if (!windSpeedCode(text, line, reading.value, code, failure)) {
    reading.state = FieldState::stops;
    return reading;
  }
  reading.state =
      compared([&](std::int32_t& cardValue) { return cardWindSpeed(code, cardValue); }, reading.value);
  reading.card = {code[0], code[1], ' '};
  reading.cardWidth = 2;
  return reading;
}

Reading readTemperature(const FixedText<3>& text, int line, RuleFailure& failure) {
  Reading reading;
  if (isBlank(text)) return reading;
  TemperatureCode code{};
  if (!temperatureCode(text, line, reading.value, code, failure)) {
    reading.state = FieldState::stops;
    return reading;
  }
  // The card columns must be filled before the comparison, because its lambda decodes them from
  // reading.card.
  reading.card = {code.lead, code.tail[0], code.tail[1]};
  reading.cardWidth = 3;
  reading.state = compared(
      [&](std::int32_t& cardValue) {
        return cardNumber(std::string_view(reading.card.data(), 3), true, cardValue);
      },
      reading.value);
  return reading;
}

// The wind direction goes to the card as it stands.
Reading readWindDirection(const FixedText<2>& text) {
  Reading reading;
  if (isBlank(text)) return reading;
  if (!readAsNumber(asView(text), reading.value)) {
    reading.state = FieldState::notNumber;
    return reading;
  }
  reading.card = {text[0], text[1], ' '};
  reading.cardWidth = 2;
  // The card reader is stricter than a plain look at the text suggests: in "5 " the blank after
  // the digit makes cardNumber fail, so if the rules read a number there, the field is a mismatch.
  reading.state = compared(
      [&](std::int32_t& cardValue) { return cardNumber(asView(text), false, cardValue); },
      reading.value);
  return reading;
}

// Two columns of text go to a single card column, so the value the rules read is compared with
// what that one character decodes to, "-" standing for 10. Both the total and the opaque cover are
// read this way.
Reading readCover(const FixedText<2>& text) {
  Reading reading;
  if (isBlank(text)) return reading;
  if (!readAsNumber(asView(text), reading.value)) {
    reading.state = FieldState::notNumber;
    return reading;
  }
  const char code = coverCode(text);
  reading.card = {code, ' ', ' '};
  reading.cardWidth = 1;
  reading.state =
      compared([&](std::int32_t& cardValue) { return cardCover(code, cardValue); }, reading.value);
  return reading;
}

constexpr bool isPlainClass(std::uint8_t characterClass) {
  return characterClass < plainNumberCharacters.size();
}

// Packs two character classes into a table index, four bits each with the first character high:
// classes 3 and 5 give 3 * 16 + 5 = 53. The casts keep a character above 127 from becoming a
// negative index.
int placeOfTwo(const FixedText<2>& text) {
  return numberCharacterClass[static_cast<unsigned char>(text[0])] << 4 |
         numberCharacterClass[static_cast<unsigned char>(text[1])];
}

// The range of valid values of each kind of field.
struct ValidRange {
  std::int32_t lowest;
  std::int32_t highest;
};
constexpr ValidRange windSpeedRange{0, 199};
constexpr ValidRange temperatureRange{-99, 999};
// This is the one range that turns away values that read back: two card columns can carry 37-99.
// The other three ranges cover all that their card decoders can return, for instance -99 to 999
// from three columns with a sign.
constexpr ValidRange windDirectionRange{0, 36};
constexpr ValidRange coverRange{0, 10};

bool isValid(const Reading& reading, ValidRange range) {
  return reading.state == FieldState::readsBack && reading.value >= range.lowest &&
         reading.value <= range.highest;
}

// Only the states that need no line number to report are final.
FieldJudge::Answer answerOf(const Reading& reading, ValidRange range) {
  // A mismatch or a stop is stored as slow, since its report needs the record's own line, card
  // columns or failure, which an answer does not hold.
  const bool final = reading.state == FieldState::missing ||
                     reading.state == FieldState::readsBack ||
                     reading.state == FieldState::notNumber;
  std::uint8_t traits = 0;
  if (final) traits |= answerIsFinal;
  const bool valid = isValid(reading, range);
  if (valid) traits |= answerIsValid;
  if (valid && reading.value == 0) traits |= answerIsZero;
  if (valid && reading.value > 0) traits |= answerIsPositive;
  const bool number = reading.state == FieldState::readsBack;
  // The three limits are tested whatever the field, so a wind speed of 120 gets the hot bit as
  // well as the strong one. Readers must therefore take cold and hot from temperatures and strong
  // from wind speeds. The same limits stand in judgeRecord and have to change together with these.
  if (number && reading.value < -22) traits |= answerIsCold;
  if (number && reading.value > 104) traits |= answerIsHot;
  if (number && reading.value > 97) traits |= answerIsStrong;
  return {static_cast<std::int16_t>(reading.value),
          static_cast<std::uint8_t>(final ? reading.state : FieldState::slow), traits};
}

// Turns a table index back into the text it stands for, the first column from the highest four
// bits: with three columns, place 291 is classes 1, 2 and 3. False as soon as one class has no
// plain character, which leaves `text` partly filled. The layout must match the one used for
// lookups, or answers would land under the wrong texts.
template <std::size_t width>
bool textOfPlace(int place, FixedText<width>& text) {
  for (std::size_t column = 0; column < width; ++column) {
    const auto characterClass =
        static_cast<std::uint8_t>(place >> (4 * (width - 1 - column)) & 15);
    if (!isPlainClass(characterClass)) return false;
    text[column] = plainNumberCharacters[characterClass];
  }
  return true;
}

FieldJudge::Answer slowAnswer() { return {0, static_cast<std::uint8_t>(FieldState::slow), 0}; }

// A blank or partly blank ceiling is not valid. No rule or table is involved, so both judging
// paths call this directly.
bool ceilingIsValid(const FixedText<3>& ceiling) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return asView(ceiling) == "---" || (digit(ceiling[0]) && digit(ceiling[1]) && digit(ceiling[2]));
}

std::uint8_t noteBit(NoteKind kind) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
}

// A record whose every field has a final answer in the tables: judged by
// the answers' bits, with no mismatch or stop possible.
bool judgeByTables(const FieldJudge& judge, const SurfaceRecord& record,
                   RecordJudgement& judgement) {
  const std::uint8_t speed =
      judge.windSpeeds[static_cast<std::size_t>(plainNumberPlace(record.windSpeed))].traits;
  const std::uint8_t temperature =
      judge.temperatures[static_cast<std::size_t>(plainNumberPlace(record.temperature))].traits;
  const std::uint8_t direction =
      judge.directions[static_cast<std::size_t>(placeOfTwo(record.windDirection))].traits;
  const std::uint8_t total =
      judge.covers[static_cast<std::size_t>(placeOfTwo(record.totalCover))].traits;
  const std::uint8_t opaque =
      judge.covers[static_cast<std::size_t>(placeOfTwo(record.opaqueCover))].traits;
  // One slow answer clears the common bit and ends the attempt before `judgement` is touched.
  // Missing and not-a-number fields are final too, so they pass here and just lack their valid
  // bit.
  if ((speed & temperature & direction & total & opaque & answerIsFinal) == 0) return false;
  const auto bitIf = [](bool condition, std::uint8_t bit) {
    return static_cast<std::uint8_t>(condition ? bit : 0);
  };
  judgement.validFields = static_cast<std::uint8_t>(
      bitIf((direction & answerIsValid) != 0, windDirectionValid) |
      bitIf((speed & answerIsValid) != 0, windSpeedValid) |
      bitIf((temperature & answerIsValid) != 0, temperatureValid) |
      bitIf(ceilingIsValid(record.ceiling), ceilingValid) |
      bitIf(((total | opaque) & answerIsValid) != 0, cloudCoverValid));
  judgement.notes = static_cast<std::uint8_t>(
      bitIf((temperature & answerIsCold) != 0, noteBit(NoteKind::coldTemperature)) |
      bitIf((temperature & answerIsHot) != 0, noteBit(NoteKind::hotTemperature)) |
      bitIf((speed & answerIsStrong) != 0, noteBit(NoteKind::strongWind)) |
      bitIf((direction & answerIsPositive) != 0 && (speed & answerIsZero) != 0,
            noteBit(NoteKind::directionWithoutSpeed)) |
      bitIf((direction & answerIsZero) != 0 && (speed & answerIsPositive) != 0,
            noteBit(NoteKind::speedWithoutDirection)) |
      bitIf(fullYear(record.year) > 1995, noteBit(NoteKind::lateYear)));
  // Only the counts are reset; the arrays keep entries from earlier records, so they may be read
  // up to these counts and no further.
  judgement.stopCount = 0;
  judgement.mismatchCount = 0;
  return true;
}

void recordMismatch(RecordJudgement& judgement, int line, CardField field,
                    std::string_view text, const Reading& reading) {
  // The five slots suffice because judgeRecord calls this at most once for each of the five card
  // fields after resetting the count. Text characters past textWidth may be left over from an
  // earlier record.
  Mismatch& mismatch = judgement.mismatches[static_cast<std::size_t>(judgement.mismatchCount++)];
  mismatch.line = line;
  mismatch.field = field;
  std::copy(text.begin(), text.end(), mismatch.text.begin());
  mismatch.textWidth = static_cast<std::int8_t>(text.size());
  mismatch.card = reading.card;
  mismatch.cardWidth = reading.cardWidth;
  mismatch.value = reading.value;
}

// A field's reading: from the table when it is final there, else by rule.
template <typename ReadByRule>
Reading lookUp(const FieldJudge::Answer& answer, ReadByRule readByRule) {
  // A final answer comes back without card columns, which is enough because the tables never hold
  // a mismatch, the one state whose columns are reported.
  if (static_cast<FieldState>(answer.state) != FieldState::slow) {
    return Reading{static_cast<FieldState>(answer.state), answer.value, {}, 0};
  }
  return readByRule();
}

}  // namespace

std::string_view cardFieldName(CardField field) {
  switch (field) {
    case CardField::windDirection: return "wind direction";
    case CardField::windSpeed: return "wind speed";
    case CardField::temperature: return "temperature";
    case CardField::totalCover: return "total cover";
    case CardField::opaqueCover: return "opaque cover";
  }
  return "";
}

std::string_view noteText(NoteKind kind) {
  switch (kind) {
    case NoteKind::coldTemperature: return "temperature below -22 F";
    case NoteKind::hotTemperature: return "temperature above 104 F";
    case NoteKind::strongWind: return "wind speed above 97 kt";
    case NoteKind::directionWithoutSpeed: return "wind direction above 0 with wind speed 0";
    case NoteKind::speedWithoutDirection: return "wind speed above 0 with wind direction 0";
    case NoteKind::lateYear: return "date after 1995";
  }
  return "";
}

// Must run, or prepareRulesOnlyJudge must, before a judge is used: a default answer has state 0,
// which lookUp would take for a missing field. The sizes are 16 * 16 * 16 and 16 * 16, one place
// for each combination of four-bit classes.
void prepareFieldJudge(FieldJudge& judge) {
  RuleFailure unused;
  for (int place = 0; place < 4096; ++place) {
    FixedText<3> text{};
    if (!textOfPlace(place, text)) {
      judge.windSpeeds[static_cast<std::size_t>(place)] = slowAnswer();
      judge.temperatures[static_cast<std::size_t>(place)] = slowAnswer();
      continue;
    }
    judge.windSpeeds[static_cast<std::size_t>(place)] =
        answerOf(readWindSpeed(text, 0, unused), windSpeedRange);
    judge.temperatures[static_cast<std::size_t>(place)] =
        answerOf(readTemperature(text, 0, unused), temperatureRange);
  }
  for (int place = 0; place < 256; ++place) {
    FixedText<2> text{};
    if (!textOfPlace(place, text)) {
      judge.directions[static_cast<std::size_t>(place)] = slowAnswer();
      judge.covers[static_cast<std::size_t>(place)] = slowAnswer();
      continue;
    }
    judge.directions[static_cast<std::size_t>(place)] =
        answerOf(readWindDirection(text), windDirectionRange);
    judge.covers[static_cast<std::size_t>(place)] = answerOf(readCover(text), coverRange);
  }
}

// With no final bit anywhere, judgeByTables refuses each record and lookUp always calls the rule.
void prepareRulesOnlyJudge(FieldJudge& judge) {
  judge.windSpeeds.fill(slowAnswer());
  judge.temperatures.fill(slowAnswer());
  judge.directions.fill(slowAnswer());
  judge.covers.fill(slowAnswer());
}

// Flags, notes and counts are set afresh on both paths, so one judgement object can serve record
// after record.
void judgeRecord(const FieldJudge& judge, const SurfaceRecord& record, int line,
                 RecordJudgement& judgement) {
  if (judgeByTables(judge, record, judgement)) return;
  judgement.validFields = 0;
  judgement.notes = 0;
  judgement.stopCount = 0;
  judgement.mismatchCount = 0;
  auto place3 = [](const FixedText<3>& text) { return static_cast<std::size_t>(plainNumberPlace(text)); };
  auto place2 = [](const FixedText<2>& text) { return static_cast<std::size_t>(placeOfTwo(text)); };

  const Reading speed = lookUp(judge.windSpeeds[place3(record.windSpeed)], [&] {
    return readWindSpeed(record.windSpeed, line, judgement.stops[0]);
  });
  if (speed.state == FieldState::stops) ++judgement.stopCount;
  const Reading temperature = lookUp(judge.temperatures[place3(record.temperature)], [&] {
    return readTemperature(record.temperature, line,
                           judgement.stops[static_cast<std::size_t>(judgement.stopCount)]);
  });
  if (temperature.state == FieldState::stops) ++judgement.stopCount;
  const Reading direction = lookUp(judge.directions[place2(record.windDirection)],
                                   [&] { return readWindDirection(record.windDirection); });
  const Reading total =
      lookUp(judge.covers[place2(record.totalCover)], [&] { return readCover(record.totalCover); });
  const Reading opaque = lookUp(judge.covers[place2(record.opaqueCover)],
                                [&] { return readCover(record.opaqueCover); });

  // Mismatches are recorded in this fixed order, which differs from the order of the lookups
  // above, where the wind speed comes first.
  if (direction.state == FieldState::mismatch) {
    recordMismatch(judgement, line, CardField::windDirection, asView(record.windDirection), direction);
  }
  if (speed.state == FieldState::mismatch) {
    recordMismatch(judgement, line, CardField::windSpeed, asView(record.windSpeed), speed);
  }
  if (temperature.state == FieldState::mismatch) {
    recordMismatch(judgement, line, CardField::temperature, asView(record.temperature), temperature);
  }
  if (total.state == FieldState::mismatch) {
    recordMismatch(judgement, line, CardField::totalCover, asView(record.totalCover), total);
  }
  if (opaque.state == FieldState::mismatch) {
    recordMismatch(judgement, line, CardField::opaqueCover, asView(record.opaqueCover), opaque);
  }

  const bool directionOk = isValid(direction, windDirectionRange);
  const bool speedOk = isValid(speed, windSpeedRange);
  if (directionOk) judgement.validFields |= windDirectionValid;
  if (speedOk) judgement.validFields |= windSpeedValid;
  if (isValid(temperature, temperatureRange)) judgement.validFields |= temperatureValid;
  if (ceilingIsValid(record.ceiling)) judgement.validFields |= ceilingValid;
  if (isValid(total, coverRange) || isValid(opaque, coverRange)) {
    judgement.validFields |= cloudCoverValid;
  }

  auto note = [&judgement](NoteKind kind) { judgement.notes |= noteBit(kind); };
  // A mismatch still counts as a number here: the note concerns the value the rules read from the
  // field, even if the card does not carry it. The valid bit is withheld all the same.
  const bool temperatureNumber =
      temperature.state == FieldState::readsBack || temperature.state == FieldState::mismatch;
  if (temperatureNumber && temperature.value < -22) note(NoteKind::coldTemperature);
  if (temperatureNumber && temperature.value > 104) note(NoteKind::hotTemperature);
  const bool speedNumber =
      speed.state == FieldState::readsBack || speed.state == FieldState::mismatch;
  if (speedNumber && speed.value > 97) note(NoteKind::strongWind);
  // Both fields must be valid, not just numeric. Without speedOk, a blank wind speed, whose value
  // is 0, would be noted as a direction with no speed.
  if (directionOk && speedOk && direction.value > 0 && speed.value == 0) {
    note(NoteKind::directionWithoutSpeed);
  }
  if (directionOk && speedOk && direction.value == 0 && speed.value > 0) {
    note(NoteKind::speedWithoutDirection);
  }
  if (fullYear(record.year) > 1995) note(NoteKind::lateYear);
}

}  // namespace talven::check
