// Writes a synthetic compressed hourly surface data file for the benchmarks:
// a run of station-years of hourly observations, 28 columns a line, CR LF
// line ends.
//
//   generate_observations RECORDS SEED OUTPUT [one-station [STATION]]
//
// With one-station, every record is one station's (14735 unless STATION
// is given), hour after hour of the real calendar (leap days included)
// from 1950-01-01 00, or from 1989-01-01 00 for a year's records or fewer:
// a station's years, as talven-fill reads them. Two such files of other
// stations and seeds are a neighbour's hours for talven-fill --from.
//
// The same RECORDS and SEED always give the same bytes, on any machine: the
// random numbers come from a fixed generator of our own, not from the
// library's distributions, whose results are left to each library.
//
// The values look like real observations: numbers right-aligned in their
// columns, a few percent of every field missing (now and then a whole
// record's), calm and gale winds with speeds up to 250, temperatures from
// the twenties below zero up to over a hundred, single-digit negative ones
// written ' -5', "10" (overcast) covers and "---" (unlimited) ceilings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/record_layouts.h"

namespace {

// splitmix64: small, fast, and the same everywhere.
struct RandomSource {
  std::uint64_t state;

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // 0 to bound - 1.
  int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

  // True `percent` times in a hundred.
  bool chance(int percent) { return below(100) < percent; }
};

struct ObservationTime {
  int station = 0;
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
};

constexpr int daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool leapYear(int twoDigitYear) {
  const int year = twoDigitYear >= 50 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Hour by hour through the calendar, one station throughout.
void advanceOneStation(ObservationTime& time) {
  if (++time.hour < 24) return;
  time.hour = 0;
  const int days = daysInMonth[time.month - 1] + (time.month == 2 && leapYear(time.year) ? 1 : 0);
  if (++time.day <= days) return;
  time.day = 1;
  if (++time.month <= 12) return;
  time.month = 1;
  time.year = (time.year + 1) % 100;
}

// Hour by hour through a year; after its last hour the next station begins
// its own year.
void advance(ObservationTime& time, RandomSource& random) {
  if (++time.hour < 24) return;
  time.hour = 0;
  if (++time.day <= daysInMonth[time.month - 1]) return;
  time.day = 1;
  if (++time.month <= 12) return;
  time.month = 1;
  time.station = 10000 + random.below(90000);
  time.year = random.below(100);
}

// `value` right-aligned in `width` columns, blanks before it; it must fit.
void putNumber(char* out, int width, int value) {
  const bool negative = value < 0;
  int magnitude = negative ? -value : value;
  int index = width - 1;
  do {
    out[index--] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative) out[index--] = '-';
  while (index >= 0) out[index--] = ' ';
}

// `value` in `width` digits with leading zeros.
void putDigits(char* out, int width, int value) {
  for (int index = width - 1; index >= 0; --index, value /= 10) {
    out[index] = static_cast<char>('0' + value % 10);
  }
}

void putBlanks(char* out, int width) {
  for (int index = 0; index < width; ++index) out[index] = ' ';
}

void putCeiling(char* out, RandomSource& random) {
  const int kind = random.below(100);
  if (kind < 4) return putBlanks(out, 3);
  if (kind < 30) {
    out[0] = out[1] = out[2] = '-';  // unlimited
    return;
  }
  // Hundreds of feet; most stations write leading zeros, some blanks.
  const int height = kind < 60 ? random.below(70) : 70 + random.below(930);
  if (random.chance(15)) return putNumber(out, 3, height);
  putDigits(out, 3, height);
}

void putWind(char* direction, char* speed, RandomSource& random) {
  if (random.chance(4)) {
    putBlanks(direction, 2);
  } else {
    putNumber(direction, 2, random.below(37));
  }
  if (random.chance(4)) return putBlanks(speed, 3);
  const int kind = random.below(100);
  int knots = 0;
  if (kind < 10) {
    knots = 0;
  } else if (kind < 85) {
    knots = 1 + random.below(40);
  } else if (kind < 92) {
    knots = 40 + random.below(60);
  } else {
    knots = 100 + random.below(151);  // storms: the overpunched codes and beyond
  }
  putNumber(speed, 3, knots);
}

void putTemperature(char* out, RandomSource& random) {
  if (random.chance(4)) return putBlanks(out, 3);
  const int kind = random.below(100);
  int degrees = 0;
  if (kind < 10) {
    degrees = -9 + random.below(9);  // ' -5' keeps its sign in column two
  } else if (kind < 20) {
    degrees = -29 + random.below(20);
  } else if (kind < 95) {
    degrees = random.below(100);
  } else {
    degrees = 100 + random.below(20);
  }
  putNumber(out, 3, degrees);
}

// Tenths of the sky, "10" for overcast; the opaque part is never more than
// the total when both were observed.
void putCovers(char* total, char* opaque, RandomSource& random) {
  const int totalTenths = random.chance(20) ? 10 : random.below(10);
  const bool totalMissing = random.chance(5);
  if (totalMissing) {
    putBlanks(total, 2);
  } else {
    putNumber(total, 2, totalTenths);
  }
  if (random.chance(8)) return putBlanks(opaque, 2);
  putNumber(opaque, 2, random.below((totalMissing ? 10 : totalTenths) + 1));
}

using talven::ObservationField;

// A field's columns on the line.
char* columnsOf(char* line, ObservationField field) {
  return line + talven::observationPlace(field).offset();
}

void putDateField(char* line, ObservationField field, int value) {
  putDigits(columnsOf(line, field), talven::observationPlace(field).width, value);
}

// One observation line, then CR LF.
void formatObservation(char* line, const ObservationTime& time, RandomSource& random) {
  putDateField(line, ObservationField::station, time.station);
  putDateField(line, ObservationField::year, time.year);
  putDateField(line, ObservationField::month, time.month);
  putDateField(line, ObservationField::day, time.day);
  putDateField(line, ObservationField::hour, time.hour);
  if (random.chance(1)) {
    // A station that sent only its identity.
    putBlanks(line + talven::dateColumns, talven::surfaceRecordWidth - talven::dateColumns);
  } else {
    putCeiling(columnsOf(line, ObservationField::ceiling), random);
    putWind(columnsOf(line, ObservationField::windDirection),
            columnsOf(line, ObservationField::windSpeed), random);
    putTemperature(columnsOf(line, ObservationField::temperature), random);
    putCovers(columnsOf(line, ObservationField::totalCover),
              columnsOf(line, ObservationField::opaqueCover), random);
  }
  line[talven::surfaceRecordWidth] = '\r';
  line[talven::surfaceRecordWidth + 1] = '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const bool oneStation = (argc == 5 || argc == 6) && std::string_view(argv[4]) == "one-station";
  const int station = argc == 6 ? std::atoi(argv[5]) : 14735;
  if ((argc != 4 && !oneStation) || station < 0 || station > 99999) {
    std::fprintf(stderr, "usage: %s RECORDS SEED OUTPUT [one-station [STATION]]\n", argv[0]);
    return 2;
  }
  const long long records = std::atoll(argv[1]);
  RandomSource random{std::strtoull(argv[2], nullptr, 10)};
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  ObservationTime time{10000 + random.below(90000), random.below(100)};
  if (oneStation) time = ObservationTime{station, records <= 8784 ? 89 : 50};
  char line[talven::surfaceRecordWidth + 2];
  for (long long count = 0; count < records; ++count) {
    formatObservation(line, time, random);
    std::fwrite(line, 1, sizeof line, out);
    if (oneStation) {
      advanceOneStation(time);
    } else {
      advance(time, random);
    }
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
