// A scratch file of list entries: a buffer written out as it fills.
#include "check/entry_spool.h"

namespace talven::check {

EntrySpool::~EntrySpool() {
  if (handle_ != platform::noHandle) platform::closeHandle(handle_);
}

void EntrySpool::append(const void* bytes, std::size_t size) {
  if (failure_.failed()) return;
  if (handle_ == platform::noHandle) {
    failure_ = platform::openScratchFile(handle_);
    if (failure_.failed()) return;
  }
  if (held_ + size > buffer_.size() && !writeHeld()) return;
  std::memcpy(buffer_.data() + held_, bytes, size);
  held_ += size;
}

bool EntrySpool::writeHeld() {
  if (held_ > 0 && handle_ != platform::noHandle) {
    failure_ = platform::writeAll(handle_, buffer_.data(), static_cast<long>(held_));
  }
  held_ = 0;
  return !failure_.failed();
}

bool EntrySpool::rewind() {
  if (handle_ == platform::noHandle) return true;
  failure_ = platform::moveToPosition(handle_, 0);
  return !failure_.failed();
}

// Reads more into the buffer after the `held` bytes already there.
bool EntrySpool::readAfter(std::size_t held, int& count) {
  count = 0;
  if (handle_ == platform::noHandle) return true;
  failure_ = platform::readSome(handle_, buffer_.data() + held,
                                static_cast<int>(buffer_.size() - held), count);
  return !failure_.failed();
}

}  // namespace talven::check
