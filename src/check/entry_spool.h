// The entries of a list past the ones it keeps in memory, when every entry
// is asked for (--all): written to a scratch file as they come and read
// back in order for the report, so that a list as long as a file makes it
// takes a few KiB of memory.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/platform.h"

namespace talven::check {

class EntrySpool {
 public:
  EntrySpool() = default;
  EntrySpool(const EntrySpool&) = delete;
  EntrySpool& operator=(const EntrySpool&) = delete;
  ~EntrySpool();

  // Appends one entry's bytes; a failure is kept, and later entries lost.
  void append(const void* bytes, std::size_t size);

  // Gives `visit` every entry in the order they came; false when the spool
  // failed at any point.
  template <typename Entry, typename Visit>
  bool forEach(Visit visit);

  // The first failure, if any.
  platform::Failure failure() const { return failure_; }

 private:
  bool writeHeld();
  bool rewind();
  bool readAfter(std::size_t held, int& count);

  platform::Handle handle_ = platform::noHandle;
  std::array<char, 8192> buffer_{};
  std::size_t held_ = 0;  // bytes in the buffer not yet written
  platform::Failure failure_;
};

template <typename Entry, typename Visit>
bool EntrySpool::forEach(Visit visit) {
  static_assert(std::is_trivially_copyable_v<Entry> && sizeof(Entry) <= sizeof(buffer_));
  if (failure_.failed() || !writeHeld() || !rewind()) return false;
  std::size_t start = 0;
  std::size_t end = 0;
  for (;;) {
    while (end - start >= sizeof(Entry)) {
      Entry entry;
      std::memcpy(&entry, buffer_.data() + start, sizeof(Entry));
      start += sizeof(Entry);
      visit(entry);
    }
    std::memmove(buffer_.data(), buffer_.data() + start, end - start);
    end -= start;
    start = 0;
    int count = 0;
    if (!readAfter(end, count)) return false;
    if (count == 0) return true;
    end += static_cast<std::size_t>(count);
  }
}

}  // namespace talven::check
