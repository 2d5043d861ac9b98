// Reading and naming the groups a donor gives.
#include "fill/donor_groups.h"

namespace talven::fill {

// Turns a comma list of group names into a set of bits and back, both through the donorGroups
// table, so "sky,wind" (4 | 1 = 5) comes back as "wind,sky".
bool parseDonorGroups(std::string_view list, std::uint8_t& groups) {
  groups = 0;
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    bool known = false;
    for (const DonorGroup& group : donorGroups) {
      // An empty name matches no group and a repeated one is passed over, so both end in false.
      if (name != group.name || (groups & group.bit) != 0) continue;
      groups |= group.bit;
      known = true;
    }
    if (!known) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

std::string donorGroupsText(std::uint8_t groups, std::string_view between) {
  std::string text;
  for (const DonorGroup& group : donorGroups) {
    if ((groups & group.bit) == 0) continue;
    if (!text.empty()) text += between;
    text += group.name;
  }
  return text;
}

}  // namespace talven::fill
