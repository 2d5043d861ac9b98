// Judging the fields of a record: through the tables for the usual texts,
// through talven's rules for the others.
#include "core/field_judgement.h"

#include <algorithm>
#include <cstring>

#include "core/calendar.h"

namespace talven {
namespace {

// `stops` is a text the expansion's rule refuses, `mismatch` a number the card does not give back,
// and `slow` is used only in table answers, to say that the rules must be asked.
enum class FieldState : std::uint8_t { missing, readsBack, mismatch, notNumber, stops, slow };

// What one field came to. `value` counts only in the readsBack and mismatch states, as isNumber
// tells; the card columns are filled by placeCard and stay empty, width 0, until then.
struct Reading {
  FieldState state = FieldState::missing;
  std::int32_t value = 0;
  std::array<char, 3> card{};
  std::int8_t cardWidth = 0;
};

// The card columns a value goes to, and whether a card reader, reading
// them as `cardValue`, reads back the value.
void placeCard(Reading& reading, std::string_view card, std::optional<std::int32_t> cardValue) {
  // Blanks first, since a wind speed fills two of the three columns and a cover one. The copy has
  // no bound of its own: `card` may be three characters at most.
  reading.card.fill(' ');
  std::copy(card.begin(), card.end(), reading.card.begin());
  reading.cardWidth = static_cast<std::int8_t>(card.size());
  // An empty optional equals no number, so columns a card reader cannot read count as a mismatch
  // too.
  reading.state = cardValue == reading.value ? FieldState::readsBack : FieldState::mismatch;
}

Reading readWindSpeed(const FixedText<3>& text, std::int64_t line, RuleFailure& failure) {
  Reading reading;
  if (isBlank(text)) return reading;
  FixedText<2> code{};
  if (!windSpeedCode(text, line, reading.value, code, failure)) {
    reading.state = FieldState::stops;
    return reading;
  }
  placeCard(reading, asView(code), decodeWindSpeed(code));
  return reading;
}

Reading readTemperature(const FixedText<3>& text, std::int64_t line, RuleFailure& failure) {
  Reading reading;
  if (isBlank(text)) return reading;
  TemperatureCode code{};
  if (!temperatureCode(text, line, reading.value, code, failure)) {
    reading.state = FieldState::stops;
    return reading;
  }
  const FixedText<3> card{code.lead, code.tail[0], code.tail[1]};
  placeCard(reading, asView(card), decodeTemperature(code));
  return reading;
}

// A field the expansion never reads as a number, but a card reader does:
// the rules' number, its card columns and what a card reader reads there.
Reading readCarried(std::string_view text, std::string_view card,
                    std::optional<std::int32_t> cardValue) {
  Reading reading;
  if (isBlank(text)) return reading;
  // Such a text is not valid but stops nothing, as the expansion itself does not need a number
  // from it.
  if (!readAsNumber(text, reading.value)) {
    reading.state = FieldState::notNumber;
    return reading;
  }
  placeCard(reading, card, cardValue);
  return reading;
}

// The wind direction goes to the card as it stands.
Reading readWindDirection(const FixedText<2>& text) {
  return readCarried(asView(text), asView(text), decodeCardNumber(asView(text), false));
}

Reading readCover(const FixedText<2>& text) {
  // Two record columns become one card column. The view into the local `code` holds because
  // placeCard copies the character into the reading before this returns.
  const char code = coverCode(text);
  return readCarried(asView(text), std::string_view(&code, 1), decodeCover(code));
}

bool isValid(const Reading& reading, const FieldKind& kind) {
  return reading.state == FieldState::readsBack && inRange(reading.value, kind);
}

bool isNumber(const Reading& reading) {
  return reading.state == FieldState::readsBack || reading.state == FieldState::mismatch;
}

// Asks less than isValid: a number is noted even when out of range or misread from the card, as
// the note on a direction above 36 needs.
std::uint8_t ownNotes(const Reading& reading, const FieldKind& kind) {
  return isNumber(reading) ? valueNotes(kind, reading.value) : std::uint8_t{0};
}

std::uint8_t calmNotes(const Reading& reading, const FieldKind& kind) {
  return isValid(reading, kind) ? calmNotesOf(kind, reading.value) : std::uint8_t{0};
}

// Half of a calm: judgeRecord's AND of the two wind fields leaves the bit only when both are valid
// and 0.
std::uint8_t calmHalf(const Reading& reading, const FieldKind& kind) {
  return isValid(reading, kind) ? calmHalfOf(kind, reading.value) : std::uint8_t{0};
}

std::uint8_t blankCover(const Reading& reading) {
  return reading.state == FieldState::missing ? coverFromCeiling : std::uint8_t{0};
}

// Every state but a stop is final: a stop's report names its line.
FieldJudge::Answer answerOf(const Reading& reading, const FieldKind& kind) {
  // A mismatch is final as a reading but not quick, because judgeRecord has to list it with its
  // line and texts.
  const bool quick = reading.state == FieldState::missing ||
                     reading.state == FieldState::readsBack ||
                     reading.state == FieldState::notNumber;
  const FieldState state = reading.state == FieldState::stops ? FieldState::slow : reading.state;
  return {static_cast<std::int16_t>(reading.value),
          static_cast<std::uint8_t>(state),
          quick,
          isValid(reading, kind) ? kind.validField : std::uint8_t{0},
          calmHalf(reading, kind),
          &kind == &coverKind ? blankCover(reading) : std::uint8_t{0},
          ownNotes(reading, kind),
          calmNotes(reading, kind),
          reading.card,
          reading.cardWidth};
}

FieldJudge::Answer slowAnswer() {
  FieldJudge::Answer answer;
  answer.state = static_cast<std::uint8_t>(FieldState::slow);
  return answer;
}

// The check's own rule: a ceiling is "---" (unlimited) or three digits.
bool ceilingIsValid(const FixedText<3>& ceiling) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Stricter than a number: `070` passes, but ` 70` and `70 ` do not, for the blank is no digit.
  return asView(ceiling) == "---" || (digit(ceiling[0]) && digit(ceiling[1]) && digit(ceiling[2]));
}

// The places of two bytes and the valid ceilings: what the tables are
// looked up by, the same for every judge.
void preparePlaces(FieldJudge& judge) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
      std::uint16_t bytes;
      // The index is the pair as it lies in memory, so loading two bytes of a text gives the same
      // index in either byte order.
      std::memcpy(&bytes, pair, sizeof bytes);
      // The first character's class goes to the upper four bits: classes 3 and 5 give 0x35, 53. A
      // class must stay below 16 to fit.
      judge.pairPlaces[bytes] =
          static_cast<std::uint8_t>(characterClass(pair[0]) << 4 | characterClass(pair[1]));
    }
  }
  for (int place = 0; place < plainNumberPlaces; ++place) {
    FixedText<3> text{};
    // A place of a character no table holds is no blank text.
    const bool tabulated = plainNumberText(place, text);
    const bool valid = tabulated && ceilingIsValid(text);
    const bool blank = tabulated && isBlank(text);
    // Two bits an entry: `070` gets ceilingValid and coverFromCeiling (16 + 128 = 144), `70 ` only
    // the second (128), a blank neither. The second is not yet a finding; judgeRecord keeps it
    // only where both covers are blank.
    judge.ceilings[static_cast<std::size_t>(place)] =
        static_cast<std::uint8_t>((valid ? ceilingValid : 0) | (blank ? 0 : coverFromCeiling));
  }
}

void recordMismatch(RecordJudgement& judgement, std::int64_t line, ObservationField field,
                    std::string_view text, const Reading& reading) {
  // judgeRecord sets the count to 0 for each record and comes here once at most for each of five
  // fields, so the list must have room for five.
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
  // A stored stop is impossible, as answerOf turns it to slow, so the rule is asked and its
  // failure filled whenever a field stops. The callable runs only on that path.
  if (static_cast<FieldState>(answer.state) != FieldState::slow) {
    return Reading{static_cast<FieldState>(answer.state), answer.value, answer.card,
                   answer.cardWidth};
  }
  return readByRule();
}

FieldStanding standingOf(const Reading& reading, const FieldKind& kind) {
  switch (reading.state) {
    case FieldState::missing: return FieldStanding::blank;
    case FieldState::stops:
    case FieldState::mismatch: return FieldStanding::listedApart;
    // notNumber and a number out of range both end as invalid; a mismatch is listed apart even
    // when its value is in range.
    default: return isValid(reading, kind) ? FieldStanding::valid : FieldStanding::invalid;
  }
}

}  // namespace

RecordTexts textsOf(const SurfaceRecord& record) {
  RecordTexts texts;
  const auto place = [&texts](ObservationField field, const char* text) {
    texts.first[valueIndex(field)] = text;
  };
  place(ObservationField::ceiling, record.ceiling.data());
  place(ObservationField::windDirection, record.windDirection.data());
  place(ObservationField::windSpeed, record.windSpeed.data());
  place(ObservationField::temperature, record.temperature.data());
  place(ObservationField::totalCover, record.totalCover.data());
  place(ObservationField::opaqueCover, record.opaqueCover.data());
  return texts;
}

namespace {

// The wind fields of a record wherever they stand, from the tables or by
// rule.
Reading directionReading(const FieldJudge& judge, const RecordTexts& texts) {
  return lookUp(judge.directions[judge.placeOfTwo(texts[ObservationField::windDirection])], [&] {
    return readWindDirection(textAt<2>(texts[ObservationField::windDirection]));
  });
}

Reading speedReading(const FieldJudge& judge, const RecordTexts& texts) {
  RuleFailure unused;
  return lookUp(judge.windSpeeds[judge.placeOfThree(texts[ObservationField::windSpeed])], [&] {
    return readWindSpeed(textAt<3>(texts[ObservationField::windSpeed]), 0, unused);
  });
}

}  // namespace

void standingsOf(const FieldJudge& judge, const RecordTexts& texts, RecordStandings& standings) {
  RuleFailure unused;
  const Reading direction = directionReading(judge, texts);
  const Reading speed = speedReading(judge, texts);
  const Reading temperature = lookUp(
      judge.temperatures[judge.placeOfThree(texts[ObservationField::temperature])],
      [&] { return readTemperature(textAt<3>(texts[ObservationField::temperature]), 0, unused); });
  const Reading total =
      lookUp(judge.covers[judge.placeOfTwo(texts[ObservationField::totalCover])],
             [&] { return readCover(textAt<2>(texts[ObservationField::totalCover])); });
  const Reading opaque =
      lookUp(judge.covers[judge.placeOfTwo(texts[ObservationField::opaqueCover])],
             [&] { return readCover(textAt<2>(texts[ObservationField::opaqueCover])); });
  // A blank has no ceilingValid bit either, so it must be told from a malformed ceiling before the
  // table is asked.
  const bool ceilingBlank = std::memcmp(texts[ObservationField::ceiling], "   ", 3) == 0;
  standings = {
      ceilingBlank ? FieldStanding::blank
      : (judge.ceilings[judge.placeOfThree(texts[ObservationField::ceiling])] & ceilingValid) != 0
          ? FieldStanding::valid
          : FieldStanding::invalid,
      standingOf(direction, windDirectionKind),
      standingOf(speed, windSpeedKind),
      standingOf(temperature, temperatureKind),
      standingOf(total, coverKind),
      standingOf(opaque, coverKind)};
}

WindValues windValuesOf(const FieldJudge& judge, const RecordTexts& texts) {
  const auto number = [](const Reading& reading) {
    // A number out of range or misread from the card is still given: a direction of 40 comes back
    // as 40, not as nothing.
    return isNumber(reading) ? std::optional<std::int32_t>(reading.value) : std::nullopt;
  };
  return {number(directionReading(judge, texts)), number(speedReading(judge, texts))};
}

// The kinds are told apart by address, so a caller must pass the shared objects, not copies;
// another kind gets no notes. The limits differ: -22 and 104 are noted themselves, while 97 and 36
// are not, 98 and 37 being the first.
std::uint8_t valueNotes(const FieldKind& kind, std::int32_t value) {
  std::uint8_t notes = 0;
  if (&kind == &temperatureKind && value <= -22) notes |= noteBit(NoteKind::coldTemperature);
  if (&kind == &temperatureKind && value >= 104) notes |= noteBit(NoteKind::hotTemperature);
  if (&kind == &windSpeedKind && value > 97) notes |= noteBit(NoteKind::strongWind);
  if (&kind == &windDirectionKind && value > 36) notes |= noteBit(NoteKind::highDirection);
  return notes;
}

std::uint8_t calmNotesOf(const FieldKind& kind, std::int32_t value) {
  // Each wind field offers the note it could have a share in, and the AND of the two decides.
  // Speed 0 with direction 9 gives directionWithoutSpeed twice, which stays; 0 with 0, or 5 with
  // 9, gives two different notes, which cancel.
  const bool zero = value == 0;
  if (&kind == &windSpeedKind) {
    return zero ? noteBit(NoteKind::directionWithoutSpeed)
                : noteBit(NoteKind::speedWithoutDirection);
  }
  if (&kind == &windDirectionKind) {
    return zero ? noteBit(NoteKind::speedWithoutDirection)
                : noteBit(NoteKind::directionWithoutSpeed);
  }
  return 0;
}

std::uint8_t calmHalfOf(const FieldKind& kind, std::int32_t value) {
  const bool wind = &kind == &windSpeedKind || &kind == &windDirectionKind;
  return wind && value == 0 ? calmHour : std::uint8_t{0};
}

std::string_view noteText(NoteKind kind) {
  switch (kind) {
    case NoteKind::coldTemperature: return "temperature at or below -22 F";
    case NoteKind::hotTemperature: return "temperature at or above 104 F";
    case NoteKind::strongWind: return "wind speed above 97 kt";
    case NoteKind::fastCardWind:
      return "card wind speed of 100 kt or more (some card readers take its overpunched column "
             "for missing)";
    case NoteKind::highDirection: return "wind direction above 36 (not valid)";
    case NoteKind::directionWithoutSpeed: return "wind direction above 0 with wind speed 0";
    case NoteKind::speedWithoutDirection: return "wind speed above 0 with wind direction 0";
    case NoteKind::lateYear: return "date after 1995";
  }
  return "";
}

// A field the expansion stops on is no valid one: asking the codec first
// spares the words of a report nobody reads.
bool isValidValue(ObservationField field, const char* text) {
  RuleFailure unused;
  switch (field) {
    case ObservationField::ceiling: return ceilingIsValid(textAt<3>(text));
    case ObservationField::windDirection:
      return isValid(readWindDirection(textAt<2>(text)), windDirectionKind);
    case ObservationField::windSpeed:
      return !encodeWindSpeed(textAt<3>(text)).failure &&
             isValid(readWindSpeed(textAt<3>(text), 0, unused), windSpeedKind);
    case ObservationField::temperature:
      return !encodeTemperature(textAt<3>(text)).failure &&
             isValid(readTemperature(textAt<3>(text), 0, unused), temperatureKind);
    case ObservationField::totalCover:
    case ObservationField::opaqueCover: return isValid(readCover(textAt<2>(text)), coverKind);
    default: return false;
  }
}

void prepareFieldJudge(FieldJudge& judge) {
  preparePlaces(judge);
  RuleFailure unused;
  // The entries are made by the same functions that lookUp falls back on, so table and rule give
  // one answer; a place without a text of its own is left to the rules.
  for (int place = 0; place < plainNumberPlaces; ++place) {
    FixedText<3> text{};
    if (!plainNumberText(place, text)) {
      judge.windSpeeds[static_cast<std::size_t>(place)] = slowAnswer();
      judge.temperatures[static_cast<std::size_t>(place)] = slowAnswer();
      continue;
    }
    judge.windSpeeds[static_cast<std::size_t>(place)] =
        answerOf(readWindSpeed(text, 0, unused), windSpeedKind);
    judge.temperatures[static_cast<std::size_t>(place)] =
        answerOf(readTemperature(text, 0, unused), temperatureKind);
  }
  for (int place = 0; place < 256; ++place) {
    FixedText<2> text{};
    if (!plainNumberText(place, text)) {
      judge.directions[static_cast<std::size_t>(place)] = slowAnswer();
      judge.covers[static_cast<std::size_t>(place)] = slowAnswer();
      continue;
    }
    judge.directions[static_cast<std::size_t>(place)] =
        answerOf(readWindDirection(text), windDirectionKind);
    judge.covers[static_cast<std::size_t>(place)] = answerOf(readCover(text), coverKind);
  }
}

void prepareRulesOnlyJudge(FieldJudge& judge) {
  // The places are needed even here, since each lookup indexes by them before it finds `slow`; the
  // ceilings too have no rule to fall back on.
  preparePlaces(judge);
  judge.windSpeeds.fill(slowAnswer());
  judge.temperatures.fill(slowAnswer());
  judge.directions.fill(slowAnswer());
  judge.covers.fill(slowAnswer());
}

void judgeRecord(const FieldJudge& judge, const SurfaceRecord& record, std::int64_t line,
                 RecordJudgement& judgement) {
  // Only the counts are reset: entries past them may still hold an earlier record's, so a reader
  // must stop at the counts. They are 0 as well when the quick path returns.
  judgement.stopCount = 0;
  judgement.mismatchCount = 0;
  if (judgeQuickly(judge, textsOf(record), fullYear(record.year) > 1995, judgement.validFields,
                   judgement.notes)) {
    return;
  }
  auto place3 = [&judge](const FixedText<3>& text) { return judge.placeOfThree(text.data()); };
  auto place2 = [&judge](const FixedText<2>& text) { return judge.placeOfTwo(text.data()); };

  // Speed comes before temperature because they share the `stops` list. A refused speed takes slot
  // 0 and raises the count to 1, so temperature's report goes to slot 1; otherwise temperature is
  // given slot 0.
  const Reading speed = lookUp(judge.windSpeeds[place3(record.windSpeed)], [&] {
    return readWindSpeed(record.windSpeed, line, judgement.stops[0]);
  });
  if (speed.state == FieldState::stops) {
    judgement.stopFields[static_cast<std::size_t>(judgement.stopCount++)] =
        ObservationField::windSpeed;
  }
  const Reading temperature = lookUp(judge.temperatures[place3(record.temperature)], [&] {
    return readTemperature(record.temperature, line,
                           judgement.stops[static_cast<std::size_t>(judgement.stopCount)]);
  });
  if (temperature.state == FieldState::stops) {
    judgement.stopFields[static_cast<std::size_t>(judgement.stopCount++)] =
        ObservationField::temperature;
  }
  // The direction and the two covers cannot stop, as readCarried has no such state, and so need no
  // slot.
  const Reading direction = lookUp(judge.directions[place2(record.windDirection)],
                                   [&] { return readWindDirection(record.windDirection); });
  const Reading total =
      lookUp(judge.covers[place2(record.totalCover)], [&] { return readCover(record.totalCover); });
  const Reading opaque = lookUp(judge.covers[place2(record.opaqueCover)],
                                [&] { return readCover(record.opaqueCover); });

  if (direction.state == FieldState::mismatch) {
    recordMismatch(judgement, line, ObservationField::windDirection, asView(record.windDirection),
                   direction);
  }
  if (speed.state == FieldState::mismatch) {
    recordMismatch(judgement, line, ObservationField::windSpeed, asView(record.windSpeed), speed);
  }
  if (temperature.state == FieldState::mismatch) {
    recordMismatch(judgement, line, ObservationField::temperature, asView(record.temperature),
                   temperature);
  }
  if (total.state == FieldState::mismatch) {
    recordMismatch(judgement, line, ObservationField::totalCover, asView(record.totalCover), total);
  }
  if (opaque.state == FieldState::mismatch) {
    recordMismatch(judgement, line, ObservationField::opaqueCover, asView(record.opaqueCover),
                   opaque);
  }

  // No lookUp here: the ceiling's table is filled for every place, so there is no slow answer.
  const std::uint8_t ceiling = judge.ceilings[place3(record.ceiling)];
  const auto validBit = [](const Reading& reading, const FieldKind& kind) {
    return isValid(reading, kind) ? kind.validField : std::uint8_t{0};
  };
  // Either cover alone sets its kind's valid bit, but the last two lines need agreement. Calm
  // needs both wind halves; coverFromCeiling needs a ceiling that is not blank and two blank
  // covers: 144 & 128 & 128 leaves 128 for `070`, and a total cover of `05` makes it 0.
  judgement.validFields = static_cast<std::uint8_t>(
      validBit(direction, windDirectionKind) | validBit(speed, windSpeedKind) |
      validBit(temperature, temperatureKind) | validBit(total, coverKind) |
      validBit(opaque, coverKind) | (ceiling & ceilingValid) |
      (calmHalf(speed, windSpeedKind) & calmHalf(direction, windDirectionKind)) |
      (ceiling & blankCover(total) & blankCover(opaque)));
  // Notes of one field are joined by OR, those on calms go through an AND first. With both valid,
  // speed 98 and direction 0 give strongWind and speedWithoutDirection.
  judgement.notes = static_cast<std::uint8_t>(
      ownNotes(speed, windSpeedKind) | ownNotes(temperature, temperatureKind) |
      ownNotes(direction, windDirectionKind) |
      (calmNotes(speed, windSpeedKind) & calmNotes(direction, windDirectionKind)) |
      (fullYear(record.year) > 1995 ? noteBit(NoteKind::lateYear) : 0));
}

}  // namespace talven
