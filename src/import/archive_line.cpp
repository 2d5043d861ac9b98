// Reading a line by the archive's layout table.
#include "import/archive_line.h"

#include <chrono>
#include <string_view>

#include "import/archive_layout.h"

namespace talven::import {
namespace {

// Checks a line in three stages that lean on one another: its length, so that later cuts lie
// inside it; the form of every mandatory field, so that date and time can be turned into numbers
// unchecked; then the calendar. Only a line that passes all three has its fields stored and its
// additional section searched for cover groups. The texts of a report are views, not copies, so
// they last only as long as the line's characters do.
bool isDigit(char character) { return character >= '0' && character <= '9'; }

bool allDigits(std::string_view text) {
  for (const char character : text) {
    if (!isDigit(character)) return false;
  }
  return true;
}

// The sign is read from text[0] with no look at the size, so a signed field must be at least one
// character wide. "+0123" passes; "00123" fails for want of a sign.
bool hasForm(std::string_view text, ArchiveForm form) {
  switch (form) {
    case ArchiveForm::text: return true;
    case ArchiveForm::digits: return allDigits(text);
    case ArchiveForm::signedDigits:
      return (text[0] == '+' || text[0] == '-') && allDigits(text.substr(1));
  }
  return false;
}

std::string_view fieldOf(std::string_view line, ArchiveField field) {
  const FieldPlace& place = archivePlace(field);
  return line.substr(place.offset(), place.size());
}

// Expects digits only, which the form check has made sure of for date and time. Their pieces have
// at most four characters, so the value stays within 9999 and cannot overflow: "2014" goes 2, 20,
// 201, 2014.
std::int32_t numberOf(std::string_view digits) {
  std::int32_t value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

// Whether `characters` have the group's form, character by character.
bool hasGroupForm(std::string_view characters, std::string_view form) {
  if (characters.size() < form.size()) return false;
  for (std::size_t at = 0; at < form.size(); ++at) {
    const char character = characters[at];
    if (form[at] == 'd' && !isDigit(character)) return false;
    if (form[at] == 's' && character != '+' && character != '-') return false;
  }
  return true;
}

// The additional section's groups, up to the part that ends it.
std::string_view additionalSection(std::string_view line) {
  if (line.substr(mandatoryEnd, additionalMark.size()) != additionalMark) return {};
  std::string_view section = line.substr(mandatoryEnd + additionalMark.size());
  std::size_t end = section.size();
  // An absent mark gives npos, the largest size, so the smallest value is the start of the first
  // mark present, or the section's own end when there is none.
  for (const std::string_view mark : additionalEnds) end = std::min(end, section.find(mark));
  return section.substr(0, end);
}

// The group with identifier `identifier`, found by its identifier and used
// only when the characters after it have the group's form.
std::string_view groupIn(std::string_view section, std::string_view identifier,
                         std::string_view form) {
  // The identifier's letters can also turn up by chance inside another group's characters, so a
  // match without the form does not end the search: it goes on one character further.
  for (std::size_t at = section.find(identifier); at != std::string_view::npos;
       at = section.find(identifier, at + 1)) {
    const std::string_view after = section.substr(at + identifier.size());
    // The identifier stays in the view: GF1 gives 3 + 23 = 26 characters, a layer 3 + 12 = 15.
    if (hasGroupForm(after, form)) return section.substr(at, identifier.size() + form.size());
  }
  return {};
}

void readGroups(std::string_view line, ArchiveReport& report) {
  const std::string_view section = additionalSection(line);
  if (section.empty()) return;
  report.skyCondition = groupIn(section, "GF1", skyConditionForm);
  char identifier[] = {'G', 'D', '1'};
  for (int layer = 0; layer < layerGroups; ++layer) {
    identifier[2] = static_cast<char>('1' + layer);
    report.layers[static_cast<std::size_t>(layer)] =
        groupIn(section, std::string_view(identifier, 3), layerSummationForm);
  }
}

}  // namespace

bool utcMinuteOf(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                 std::int32_t minute, std::int64_t& utcMinute) {
  if (year < 1 || hour > 23 || minute > 59) return false;
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // Turns away month 0 or 13 and days such as 30 February, which sys_days would otherwise not
  // refuse.
  if (!date.ok()) return false;
  constexpr std::chrono::sys_days start{std::chrono::year{1950} / 1 / 1};
  const std::int64_t days = (std::chrono::sys_days{date} - start).count();
  // 1950-01-02 01:30 gives 1 * 1440 + 60 + 30 = 1530; 1949-12-31 23:59 gives -1440 + 1439 = -1.
  utcMinute = days * 1440 + hour * 60 + minute;
  return true;
}

LineFault readArchiveLine(std::string_view line, ArchiveReport& report) {
  // Cleared first, so that a refused line leaves no field of the line read before it in the
  // report.
  report = ArchiveReport{};
  if (line.size() < mandatoryEnd) return LineFault::tooShort;
  for (std::size_t index = 0; index < archiveLayout.size(); ++index) {
    const FieldPlace& place = archiveLayout[index];
    if (!hasForm(line.substr(place.offset(), place.size()), archiveForms[index])) {
      return LineFault::notDigits;
    }
  }
  const std::string_view date = fieldOf(line, ArchiveField::date);
  const std::string_view time = fieldOf(line, ArchiveField::time);
  report.year = numberOf(date.substr(0, 4));
  if (!utcMinuteOf(report.year, numberOf(date.substr(4, 2)), numberOf(date.substr(6, 2)),
                   numberOf(time.substr(0, 2)), numberOf(time.substr(2, 2)), report.utcMinute)) {
    return LineFault::notATime;
  }
  report.usaf = fieldOf(line, ArchiveField::usafStation);
  report.wban = fieldOf(line, ArchiveField::wbanStation);
  report.reportType = fieldOf(line, ArchiveField::reportType);
  report.latitude = fieldOf(line, ArchiveField::latitude);
  report.longitude = fieldOf(line, ArchiveField::longitude);
  report.elevation = fieldOf(line, ArchiveField::elevation);
  report.callLetters = fieldOf(line, ArchiveField::callLetters);
  report.windDirection = fieldOf(line, ArchiveField::windDirection);
  report.windDirectionQuality = fieldOf(line, ArchiveField::windDirectionQuality)[0];
  report.windType = fieldOf(line, ArchiveField::windType)[0];
  report.windSpeed = fieldOf(line, ArchiveField::windSpeed);
  report.windSpeedQuality = fieldOf(line, ArchiveField::windSpeedQuality)[0];
  report.ceiling = fieldOf(line, ArchiveField::ceiling);
  report.ceilingQuality = fieldOf(line, ArchiveField::ceilingQuality)[0];
  report.temperature = fieldOf(line, ArchiveField::temperature);
  report.temperatureQuality = fieldOf(line, ArchiveField::temperatureQuality)[0];
  readGroups(line, report);
  return LineFault::none;
}

}  // namespace talven::import
