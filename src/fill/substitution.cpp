// The fill rules of step 9.
#include "fill/substitution.h"

#include <cstring>

namespace talven::fill {
namespace {

// Works out one hour's single missing values from the hours on either side, writing rule, value
// and text into a HourFill and leaving the three outcomes as they were. fillFieldsButOpaque starts
// the HourFill afresh and applies its rules through a Filling, wind speed before wind direction,
// as the direction rule looks at the speed just filled. fillOpaqueCover then reads that same
// HourFill to see which fields were filled, so it must come second and must not be given one left
// over from another hour.
const FieldOutcome& of(const RecordOutcome& outcome, ObservationField field) {
  return outcome[valueIndex(field)];
}

bool present(const FieldOutcome& field) { return isValid(field); }

struct Filling {
  const RecordOutcome& before;
  const RecordOutcome& current;
  const RecordOutcome& after;
  HourFill& fill;

  // Missing here, an original valid value on both sides.
  bool fillable(ObservationField field) const {
    return !present(of(current, field)) && present(of(before, field)) && present(of(after, field));
  }
  bool filled(ObservationField field) const {
    return fill.rules[valueIndex(field)] != FillRule::none;
  }

  void put(ObservationField field, FillRule rule, std::int32_t value) {
    const std::size_t index = valueIndex(field);
    fill.rules[index] = rule;
    fill.values[index] = static_cast<std::int16_t>(value);
    writePlainForm(field, value, fill.texts[index].data());
  }
  // The text is taken over with the value, not written anew by writePlainForm, so the fill has the
  // very characters of the hour before.
  void copyBefore(ObservationField field) {
    const std::size_t index = valueIndex(field);
    fill.rules[index] = FillRule::persistence;
    fill.values[index] = of(before, field).value;
    fill.texts[index] = of(before, field).text;
  }

  // The hour's wind speed, original or filled; -1 when it has none.
  std::int32_t speedHere() const {
    if (present(of(current, ObservationField::windSpeed)))
      return of(current, ObservationField::windSpeed).value;
    // -1 keeps an unknown speed apart from 0, which windDirection takes for calm.
    if (!filled(ObservationField::windSpeed)) return -1;
    return fill.values[valueIndex(ObservationField::windSpeed)];
  }

  void windSpeed() {
    if (!fillable(ObservationField::windSpeed)) return;
    const std::int32_t first = of(before, ObservationField::windSpeed).value;
    const std::int32_t second = of(after, ObservationField::windSpeed).value;
    // One calm neighbour and one with wind fit neither case, and the speed stays missing. The
    // added 1 rounds halves up: 3 and 6 give 10 / 2 = 5.
    if (first == 0 && second == 0) {
      put(ObservationField::windSpeed, FillRule::calm, 0);
    } else if (first > 0 && second > 0) {
      put(ObservationField::windSpeed, FillRule::mean, (first + second + 1) / 2);
    }
  }

  // A neighbour is a source of a direction when its wind is not calm and
  // its direction is a real one, 1-36: 00 with a speed above 0 says nothing.
  static bool calm(const RecordOutcome& hour) {
    return present(of(hour, ObservationField::windSpeed)) &&
           of(hour, ObservationField::windSpeed).value == 0;
  }

  void windDirection() {
    if (!fillable(ObservationField::windDirection)) return;
    // The hour's own calm settles it whatever the neighbours' directions; an unknown speed, -1,
    // goes on to the mean.
    if (speedHere() == 0) {
      put(ObservationField::windDirection, FillRule::calm, 0);
      return;
    }
    const std::int32_t first = of(before, ObservationField::windDirection).value;
    const std::int32_t second = of(after, ObservationField::windDirection).value;
    if (calm(before) || calm(after) || first == 0 || second == 0) return;
    const std::int32_t mean = shorterArcMean(first, second);
    if (mean != 0) put(ObservationField::windDirection, FillRule::shorterArc, mean);
  }

  void temperature() {
    if (!fillable(ObservationField::temperature)) return;
    put(ObservationField::temperature, FillRule::mean,
        temperatureMean(of(before, ObservationField::temperature).value,
                        of(after, ObservationField::temperature).value));
  }

  void byPersistence(ObservationField field) {
    // The hour after lends no value here, yet fillable still asks that it hold one.
    if (fillable(field)) copyBefore(field);
  }

  // The expansion derives a missing opaque cover from the total cover, or
  // failing that from the ceiling; only when it can derive nothing is the
  // hour before's opaque cover used.
  void opaqueCover() {
    if (present(of(current, ObservationField::opaqueCover))) return;
    const bool total =
        present(of(current, ObservationField::totalCover)) || filled(ObservationField::totalCover);
    const bool ceiling =
        present(of(current, ObservationField::ceiling)) || filled(ObservationField::ceiling);
    // With a total cover of the hour's own the flag is false even if the ceiling was filled, as
    // the total is asked first.
    if (total) {
      fill.derivedByExpansion = filled(ObservationField::totalCover);
    } else if (ceiling) {
      fill.derivedByExpansion = filled(ObservationField::ceiling);
    } else {
      byPersistence(ObservationField::opaqueCover);
    }
  }
};

}  // namespace

std::string_view fillRuleName(FillRule rule) {
  switch (rule) {
    case FillRule::none: return "";
    case FillRule::mean: return "mean";
    case FillRule::calm: return "calm";
    case FillRule::shorterArc: return "shorter-arc";
    case FillRule::persistence: return "persistence";
    case FillRule::fromStation: return "from-station";
    case FillRule::interpolated: return "interpolated";
  }
  return "";
}

std::int32_t shorterArcMean(std::int32_t first, std::int32_t second) {
  // Clockwise from `from` by `arc` tens of degrees reaches the other one.
  std::int32_t from = first % 36;
  // Adding 36 before the remainder keeps the arc in 0-35. For 2 and 35 it is 33, so the lines
  // below start from 35 with an arc of 3, and the mean is (35 + 2) % 36 = 1.
  std::int32_t arc = ((second % 36) - from + 36) % 36;
  if (arc > 18) {
    from = second % 36;
    arc = 36 - arc;
  }
  if (arc > 9) return 0;
  const std::int32_t mean = (from + (arc + 1) / 2) % 36;
  // North comes out of the remainder as 0, which would read as no mean at all.
  return mean == 0 ? 36 : mean;
}

std::int32_t temperatureMean(std::int32_t first, std::int32_t second) {
  const std::int32_t sum = first + second;
  // Division drops the fraction toward zero, so a negative sum is rounded on its positive side: -3
  // and -4 give -((1 + 7) / 2) = -4.
  return sum >= 0 ? (sum + 1) / 2 : -((1 - sum) / 2);
}

void fillFieldsButOpaque(const RecordOutcome& before, const RecordOutcome& current,
                         const RecordOutcome& after, HourFill& fill) {
  fill = HourFill{};
  Filling filling{before, current, after, fill};
  filling.windSpeed();
  filling.windDirection();
  filling.temperature();
  filling.byPersistence(ObservationField::ceiling);
  filling.byPersistence(ObservationField::totalCover);
}

void fillOpaqueCover(const RecordOutcome& before, const RecordOutcome& current,
                     const RecordOutcome& after, HourFill& fill) {
  Filling{before, current, after, fill}.opaqueCover();
}

void fillHour(const RecordOutcome& before, const RecordOutcome& current, const RecordOutcome& after,
              HourFill& fill) {
  fillFieldsButOpaque(before, current, after, fill);
  fillOpaqueCover(before, current, after, fill);
}

}  // namespace talven::fill
