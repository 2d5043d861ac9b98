// The names talven opens as devices.
#include "core/device_name.h"

#include <gtest/gtest.h>

namespace talven {
namespace {

// The text before the last dot must match a device name whole. "NUL.x" leaves "NUL" and "CON."
// leaves "CON", so both match; "con.tar.gz" leaves "con.tar" and ".con" leaves nothing, so neither
// does. A folder in front ("dir/CON") or a leading blank also keeps a name from matching.
TEST(DeviceNames, PartBeforeLastDotOfThreeOrFourLettersInAnyCase) {
  const struct {
    const char* name;
    Device device;
  } cases[] = {
      {"CON", Device::console},
      {"con.dat", Device::console},
      {"User", Device::console},
      {"CON.", Device::console},
      {"ERR", Device::standardError},
      {"err.log", Device::standardError},
      {"PRN", Device::printer},
      {"Lpt1", Device::printer},
      {"aux", Device::serialPort},
      {"COM1.txt", Device::serialPort},
      {"LINE", Device::serialPort},
      {"NUL", Device::nullDevice},
      {"NUL.x", Device::nullDevice},
      {"nul.dat", Device::nullDevice},
      // Only the part before the last dot counts, and it must be the whole name.
      {"a.nul", Device::none},
      {"x.CON", Device::none},
      {"con.tar.gz", Device::none},
      {"dir/CON", Device::none},
      {".con", Device::none},
      {"CONSO", Device::none},
      {"COM10", Device::none},
      {"NULL", Device::none},
      {"LPT2", Device::none},
      {"CO", Device::none},
      {"", Device::none},
      {" CON", Device::none},
  };
  for (const auto& c : cases) {
    // The quotes in the message keep the empty name and the leading blank of " CON" visible.
    EXPECT_EQ(deviceForName(c.name), c.device) << '"' << c.name << '"';
  }
}

}  // namespace
}  // namespace talven
