// Blocks of bytes handed from the run's thread to threads of their own: a
// digest of every byte (SHA-256 costs more than everything else the fill
// does with a byte) and, for an output, the writing of them. The run goes
// on with the next block meanwhile; a ring of a few blocks bounds the
// memory whatever the speed of the disk. The first four megabytes are
// digested and written on the run's own thread (a few milliseconds with
// the processor's SHA instructions), which costs less than starting a
// thread; so is everything where the system gives no thread. A test lowers
// that threshold with TALVEN_RELAY_THREAD_BYTES, to run the threads over
// small files.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/sha256.h"

namespace talven::companion {

class BlockRelay {
 public:
  // The size of the blocks its callers hand on: on the caller's thread,
  // small enough to stay in the processor's cache; to the relay's threads,
  // large enough that handing one on (waking a thread) is rare.
  std::size_t blockBytes() const { return threads_.empty() ? 64 * 1024 : 256 * 1024; }

  // Takes a block's bytes, on the relay's thread; it keeps any failure.
  using Writer = std::function<void(std::string_view)>;

  // With a writer, every block is written as well as digested.
  explicit BlockRelay(Writer writer = {});
  ~BlockRelay();
  BlockRelay(const BlockRelay&) = delete;
  BlockRelay& operator=(const BlockRelay&) = delete;

  // Takes the bytes of `block`, which comes back empty, ready for more.
  void hand(std::string& block);

  // Takes bytes the caller keeps only until the call returns: a digest
  // with no writer and no thread yet takes them where they stand; else
  // they gather in `pending`, handed on once a block is full.
  void pass(std::string_view bytes, std::string& pending);

  // Waits for every block to be digested and written; the digest.
  std::string finishAsHex();

 private:
  static constexpr std::size_t ringSize = 2;
  enum Consumer { digesting, writing };

  void startThreads();
  void consume(Consumer consumer);
  void process(Consumer consumer, const std::string& block);
  std::uint64_t slowestConsumed() const;

  Writer writer_;
  std::uint64_t bytesOnCallersThread_;  // before the threads start
  std::uint64_t handed_ = 0;            // bytes handed so far
  bool threadsTried_ = false;
  std::array<std::string, ringSize> ring_;
  std::uint64_t produced_ = 0;
  std::array<std::uint64_t, 2> consumed_{};
  bool closing_ = false;
  bool finished_ = false;
  // Who waits on `changed_`: a notice only when someone does, so that a
  // block handed while the helpers are busy costs no call of the system.
  int helpersWaiting_ = 0;
  bool callerWaiting_ = false;
  std::string digestText_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Sha256 digest_;
  std::vector<std::thread> threads_;  // none: the blocks are taken on the caller's thread
};

}  // namespace talven::companion
