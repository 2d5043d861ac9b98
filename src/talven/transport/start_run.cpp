// Starting a run.
#include "transport/start_run.h"

#include "transport/console.h"
#include "transport/end_run.h"
#include "transport/file_connection.h"
#include "transport/keyboard.h"
#include "transport/units.h"

namespace talven {

// Starts the console with the screen stream and the shared flag, hands the keyboard its own
// stream, and empties the unit table so that no earlier unit is found.
void startRun(int wordCount, const char* const* words, platform::Handle keyboard,
              platform::Handle screen, bool sharedConsole) {
  startConsole(screen, sharedConsole);
  startKeyboard(keyboard);
  startArgumentWords(wordCount, words);
  startUnitTable();
  startClosing();
}

}  // namespace talven
