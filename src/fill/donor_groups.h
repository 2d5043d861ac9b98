// The fields a donor station gives an hour, in groups that come whole from
// one station: a wind is a direction and a speed together, a sky a ceiling
// and a total cover together (the opaque cover is left to the expansion,
// which derives it from them), a temperature alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record_layouts.h"
#include "fill/field_repair.h"

namespace talven::fill {

// A group's bit in a set of them.
inline constexpr std::uint8_t windGroup = 1;
inline constexpr std::uint8_t temperatureGroup = 2;
inline constexpr std::uint8_t skyGroup = 4;
inline constexpr std::uint8_t everyDonorGroup = windGroup | temperatureGroup | skyGroup;

struct DonorGroup {
  std::uint8_t bit;
  std::string_view name;
  std::uint8_t fields;  // valueFieldBit of each field of the group
};

inline constexpr std::array<DonorGroup, 3> donorGroups{{
    {windGroup, "wind",
     static_cast<std::uint8_t>(valueFieldBit(ObservationField::windDirection) |
                               valueFieldBit(ObservationField::windSpeed))},
    {temperatureGroup, "temperature", valueFieldBit(ObservationField::temperature)},
    {skyGroup, "sky",
     static_cast<std::uint8_t>(valueFieldBit(ObservationField::ceiling) |
                               valueFieldBit(ObservationField::totalCover))},
}};

// A comma list of group names, each at most once; false for anything else.
bool parseDonorGroups(std::string_view list, std::uint8_t& groups);

// The groups' names in the order above, a comma between two: "wind,sky".
std::string donorGroupsText(std::uint8_t groups, std::string_view between = ",");

}  // namespace talven::fill
