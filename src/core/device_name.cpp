// The table of device names.
#include "core/device_name.h"

#include <algorithm>
#include <array>

#include "platform/platform.h"

namespace talven {
namespace {

// Decides whether a name stands for a device by reducing it to its stem and looking that up in a
// fixed table of upper-case names. deviceForName rejects names with a folder part, cuts the last
// extension, checks the length and takes the first entry that matches in any letter case. So
// "nul.txt" gives the stem "nul" and selects the null device, while "con.a.b" gives "con.a", five
// characters, and is a file.
struct DeviceName {
  std::string_view name;  // upper case
  Device device;
};

constexpr std::array<DeviceName, 9> deviceNames{{
    {"CON", Device::console},
    {"USER", Device::console},
    {"ERR", Device::standardError},
    {"PRN", Device::printer},
    {"LPT1", Device::printer},
    {"AUX", Device::serialPort},
    {"COM1", Device::serialPort},
    {"LINE", Device::serialPort},
    {"NUL", Device::nullDevice},
}};

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a holds.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return upperCase(x) == upperCase(y);
         });
}

std::string_view nameBeforeLastDot(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

Device deviceForName(std::string_view name) {
  // A name with a folder part is a file, whatever its own name looks like.
  if (platform::hasFolderPart(name)) return Device::none;
  const std::string_view stem = nameBeforeLastDot(name);
  // These limits are the shortest and longest names in the table, so an entry of another length
  // would never be found unless they change too.
  if (stem.size() < 3 || stem.size() > 4) return Device::none;
  for (const DeviceName& entry : deviceNames) {
    if (equalIgnoringCase(stem, entry.name)) return entry.device;
  }
  return Device::none;
}

std::string_view deviceDescription(Device device) {
  switch (device) {
    case Device::none: return "a file";
    case Device::console: return "the console";
    case Device::standardError: return "standard error";
    case Device::printer: return "the printer";
    case Device::serialPort: return "the first serial port";
    case Device::nullDevice: return "the null device";
  }
  return "a file";
}

}  // namespace talven
