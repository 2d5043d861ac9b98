// Archive lines made for a test: a report of the airport's kind, each field
// talven-import reads given by name, the rest as the archive writes them.
#pragma once

#include <string>

namespace talven::testing {

struct ArchiveFields {
  std::string usaf = "725300";
  std::string wban = "94846";
  std::string date = "20140101";  // YYYYMMDD, UTC
  std::string time = "0051";      // HHMM, UTC
  std::string type = "FM-15";     // padded to five columns
  std::string callLetters = "KORD ";
  std::string direction = "250";
  char directionQuality = '5';
  char windType = 'N';
  std::string speed = "0015";
  char speedQuality = '5';
  std::string ceiling = "00579";
  char ceilingQuality = '5';
  std::string temperature = "-0111";
  char temperatureQuality = '5';
  std::string additional;  // the groups after ADD; none when empty
  std::string remarks;     // after REM
};

inline std::string archiveLine(const ArchiveFields& fields) {
  std::string type = fields.type;
  type.resize(5, ' ');
  std::string line = "0000" + fields.usaf + fields.wban + fields.date + fields.time + "4" +
                     "+41995" + "-087934" + type + "+0205" + fields.callLetters + "V030" +
                     fields.direction + fields.directionQuality + fields.windType + fields.speed +
                     fields.speedQuality + fields.ceiling + fields.ceilingQuality + "MN" +
                     "002414" + "5N5" + fields.temperature + fields.temperatureQuality + "-01445" +
                     "102735";
  if (!fields.additional.empty()) line += "ADD" + fields.additional;
  if (!fields.remarks.empty()) line += "REM" + fields.remarks;
  return line;
}

// The line of the default fields, as `change` leaves them.
template <typename Change>
std::string archiveLineWith(Change change) {
  ArchiveFields fields;
  change(fields);
  return archiveLine(fields);
}

}  // namespace talven::testing
