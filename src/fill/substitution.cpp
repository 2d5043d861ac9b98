// The fill rules of step 9.
#include "fill/substitution.h"

#include <cstring>

namespace talven::fill {
namespace {

const FieldOutcome& of(const RecordOutcome& outcome, Field field) {
  return outcome[static_cast<std::size_t>(field)];
}

bool present(const FieldOutcome& field) { return isValid(field); }

struct Filling {
  const RecordOutcome& before;
  const RecordOutcome& current;
  const RecordOutcome& after;
  HourFill& fill;

  // Missing here, an original valid value on both sides.
  bool fillable(Field field) const {
    return !present(of(current, field)) && present(of(before, field)) && present(of(after, field));
  }
  bool filled(Field field) const {
    return fill.rules[static_cast<std::size_t>(field)] != FillRule::none;
  }

  void put(Field field, FillRule rule, std::int32_t value) {
    const auto index = static_cast<std::size_t>(field);
    fill.rules[index] = rule;
    fill.values[index] = static_cast<std::int16_t>(value);
    writePlainForm(field, value, fill.texts[index].data());
  }
  void copyBefore(Field field) {
    const auto index = static_cast<std::size_t>(field);
    fill.rules[index] = FillRule::persistence;
    fill.values[index] = of(before, field).value;
    fill.texts[index] = of(before, field).text;
  }

  // The hour's wind speed, original or filled; -1 when it has none.
  std::int32_t speedHere() const {
    if (present(of(current, Field::windSpeed))) return of(current, Field::windSpeed).value;
    if (!filled(Field::windSpeed)) return -1;
    return fill.values[static_cast<std::size_t>(Field::windSpeed)];
  }

  void windSpeed() {
    if (!fillable(Field::windSpeed)) return;
    const std::int32_t first = of(before, Field::windSpeed).value;
    const std::int32_t second = of(after, Field::windSpeed).value;
    if (first == 0 && second == 0) {
      put(Field::windSpeed, FillRule::calm, 0);
    } else if (first > 0 && second > 0) {
      put(Field::windSpeed, FillRule::mean, (first + second + 1) / 2);
    }
  }

  // A neighbour is a source of a direction when its wind is not calm and
  // its direction is a real one, 1-36: 00 with a speed above 0 says nothing.
  static bool calm(const RecordOutcome& hour) {
    return present(of(hour, Field::windSpeed)) && of(hour, Field::windSpeed).value == 0;
  }

  void windDirection() {
    if (!fillable(Field::windDirection)) return;
    if (speedHere() == 0) {
      put(Field::windDirection, FillRule::calm, 0);
      return;
    }
    const std::int32_t first = of(before, Field::windDirection).value;
    const std::int32_t second = of(after, Field::windDirection).value;
    if (calm(before) || calm(after) || first == 0 || second == 0) return;
    const std::int32_t mean = shorterArcMean(first, second);
    if (mean != 0) put(Field::windDirection, FillRule::shorterArc, mean);
  }

  void temperature() {
    if (!fillable(Field::temperature)) return;
    put(Field::temperature, FillRule::mean,
        temperatureMean(of(before, Field::temperature).value, of(after, Field::temperature).value));
  }

  void byPersistence(Field field) {
    if (fillable(field)) copyBefore(field);
  }

  // The expansion derives a missing opaque cover from the total cover, or
  // failing that from the ceiling; only when it can derive nothing is the
  // hour before's opaque cover used.
  void opaqueCover() {
    if (present(of(current, Field::opaqueCover))) return;
    const bool total = present(of(current, Field::totalCover)) || filled(Field::totalCover);
    const bool ceiling = present(of(current, Field::ceiling)) || filled(Field::ceiling);
    if (total) {
      fill.derivedByExpansion = filled(Field::totalCover);
    } else if (ceiling) {
      fill.derivedByExpansion = filled(Field::ceiling);
    } else {
      byPersistence(Field::opaqueCover);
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
  }
  return "";
}

std::int32_t shorterArcMean(std::int32_t first, std::int32_t second) {
  // Clockwise from `from` by `arc` tens of degrees reaches the other one.
  std::int32_t from = first % 36;
  std::int32_t arc = ((second % 36) - from + 36) % 36;
  if (arc > 18) {
    from = second % 36;
    arc = 36 - arc;
  }
  if (arc > 9) return 0;
  const std::int32_t mean = (from + (arc + 1) / 2) % 36;
  return mean == 0 ? 36 : mean;
}

std::int32_t temperatureMean(std::int32_t first, std::int32_t second) {
  const std::int32_t sum = first + second;
  return sum >= 0 ? (sum + 1) / 2 : -((1 - sum) / 2);
}

void fillHour(const RecordOutcome& before, const RecordOutcome& current, const RecordOutcome& after,
              HourFill& fill) {
  fill = HourFill{};
  Filling filling{before, current, after, fill};
  filling.windSpeed();
  filling.windDirection();
  filling.temperature();
  filling.byPersistence(Field::ceiling);
  filling.byPersistence(Field::totalCover);
  filling.opaqueCover();
}

}  // namespace talven::fill
