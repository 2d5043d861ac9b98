// Writes station-years of archive lines for talven-import's benchmark, as
// the integrated surface data archive holds an airport's: a routine report
// at :51 of every hour, a synoptic report every six hours, some 2,500
// specials a year between them, a summary of every day and month, each
// line with its additional section and the report's own text in its
// remarks, some 13,000 lines and 5 MB a year.
//
//   generate_archive FIRST_YEAR YEARS SEED FOLDER
//
// writes FOLDER/725300-94846-YEAR for each year.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/calendar.h"

namespace {

struct Writer {
  std::FILE* file;
  std::mt19937_64& random;

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  void report(int year, int month, int day, int hour, int minute, const char* type) {
    const int direction = between(0, 39) == 0 ? 999 : between(1, 36) * 10;
    const int speed = between(0, 12) == 0 ? 0 : between(5, 150);
    const char windType = direction == 999 ? (speed == 0 ? 'C' : 'V') : 'N';
    const int ceiling = between(0, 3) == 0 ? 22000 : between(3, 250) * 30;
    const int temperature = between(-250, 350);
    const int cover = between(0, 8);
    const int layer = between(0, 4);
    char line[2048];
    const int length = std::snprintf(
        line, sizeof line,
        "%04d72530094846%04d%02d%02d%02d%02d4+41995-087934%-5s+0205KORD V030%03d5%c%04d5%05d5MN"
        "0160935N5%+05d5%+05d5102735ADDAA101000095AU110030015AW1715GA1%02d5+%05d5991GD1%d991+%05d"
        "59GE19MSL   "
        "+99999+99999GF1%02d991990990%05d1991991MA1102575100115REMMET%03d%02d/%02d/%02d "
        "%02d:%02d:03 METAR KORD %02d%02d%02dZ %03d%02dKT 10SM BKN%03d %02d/%02d A2992 RMK AO2 "
        "SLP%03d T%04d%04d $ (KLC)",
        between(250, 400), year, month, day, hour, minute, type, direction, windType, speed,
        ceiling, temperature, temperature - 40, cover, ceiling, layer, ceiling, cover, ceiling,
        between(100, 199), month, day, year % 100, hour, minute, day, hour, minute,
        direction % 1000, speed / 5, ceiling / 30 % 1000, temperature / 10, temperature / 10 - 4,
        between(100, 300), temperature < 0 ? -temperature : temperature,
        temperature < 40 ? 40 - temperature : temperature - 40);
    std::fwrite(line, 1, static_cast<std::size_t>(length), file);
    std::fputc('\n', file);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: generate_archive FIRST_YEAR YEARS SEED FOLDER\n");
    return 2;
  }
  const int firstYear = std::atoi(argv[1]);
  const int years = std::atoi(argv[2]);
  std::mt19937_64 random(std::strtoull(argv[3], nullptr, 10));
  for (int year = firstYear; year < firstYear + years; ++year) {
    const std::string name = std::string(argv[4]) + "/725300-94846-" + std::to_string(year);
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) {
      std::perror(name.c_str());
      return 1;
    }
    Writer writer{file, random};
    for (int month = 1; month <= 12; ++month) {
      const int days = talven::daysInMonth(year % 100, month);
      for (int day = 1; day <= days; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
          if (hour % 6 == 0) writer.report(year, month, day, hour, 0, "FM-12");
          writer.report(year, month, day, hour, 51, "FM-15");
          if (writer.between(0, 99) < 29) {
            writer.report(year, month, day, hour, writer.between(1, 50), "FM-16");
          }
        }
        writer.report(year, month, day, 23, 59, "SOD");
      }
      writer.report(year, month, talven::daysInMonth(year % 100, month), 23, 59, "SOM");
    }
    if (std::fclose(file) != 0) {
      std::perror(name.c_str());
      return 1;
    }
  }
  return 0;
}
