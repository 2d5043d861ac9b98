// When a run waits for Enter before its console window closes: only in a
// window of its own, which closes with it.
#include "platform/closing_wait.h"

#include <gtest/gtest.h>

namespace talven {
namespace {

using platform::ConsoleFacts;

TEST(ClosingWait, OnlyAVisibleWindowOfTheProgramsOwnWaits) {
  const struct {
    const char* what;
    ConsoleFacts facts;
    bool waits;
  } cases[] = {
      {"a double-click or a file dropped on it", {true, true, true, 1}, true},
      {"cmd or a .bat file attached too", {true, true, true, 2}, false},
      {"a .bat file run from cmd", {true, true, true, 3}, false},
      {"answers piped in", {false, true, true, 1}, false},
      {"the screen into a pipe or a file", {true, false, true, 1}, false},
      {"both redirected", {false, false, true, 1}, false},
      {"a scheduled task without a visible window", {true, true, false, 1}, false},
      {"no console at all", {false, false, false, 0}, false},
      {"a console the system cannot count", {true, true, true, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::waitsBeforeClosing(c.facts), c.waits) << c.what;
  }
}

}  // namespace
}  // namespace talven
