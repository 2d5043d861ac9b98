// An interrupt ends a run of talven-import between two lines or two hours:
// thrown there, it gives up on the way out every output still open (its
// temporary file removed, the earlier file as it was) and closes the
// inputs; runImport then ends the process as the interrupt would have.
#pragma once

#include "platform/platform.h"

namespace talven::import {

struct Interrupted {};

inline void stopIfInterrupted() {
  if (platform::interruptRecorded()) throw Interrupted{};
}

// A call that an interrupt broke off ends the run without a word.
inline void stopIfInterruptedBy(const platform::Failure& failure) {
  if (failure.kind == platform::FailureKind::interrupted) throw Interrupted{};
}

}  // namespace talven::import
