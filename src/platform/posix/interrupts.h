// What the files' calls ask of the interrupts: whether a short write ends
// at a recorded interrupt, and the temporary files a second signal removes.
#pragma once

namespace talven::platform {

// Only for the programs that asked for it (recordEndingSignals): talven
// writes a record whole once it has begun it.
bool shortWriteEndsAtInterrupt();

// A file the program made for itself and has not yet renamed or removed:
// a second signal removes it from the handler. At most a fixed number are
// held; a name too long for the table, or one past them, is not.
void holdRemovedAtSignal(const char* name);
void releaseRemovedAtSignal(const char* name);

}  // namespace talven::platform
