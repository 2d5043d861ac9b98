// The ring: the run's thread fills the next slot, each helper takes the
// slots in order, and a slot is filled again only once every helper is
// done with it.
#include "companion/block_relay.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace talven::companion {
namespace {

// Bytes come in through hand or pass and are digested, and written if there is a writer, on the
// caller's thread until their running total passes the threshold; from then on one helper for each
// consumer takes them from the ring. The counts, closing_ and the two waiting marks are shared
// under mutex_, while a block's bytes are read outside it. finishAsHex closes the ring, joins the
// helpers and then finishes the digest, so whatever a caller still holds in its pending string
// must be handed on first.
constexpr std::uint64_t defaultBytesOnCallersThread = 4 << 20;

// The threshold, read once: the environment is the test seam's only way in.
std::uint64_t bytesBeforeThreads() {
  static const std::uint64_t bytes = [] {
    const char* const given = std::getenv("TALVEN_RELAY_THREAD_BYTES");
    if (given == nullptr || *given == '\0') return defaultBytesOnCallersThread;
    std::uint64_t value = 0;
    const char* const end = given + std::strlen(given);
    const auto [stop, error] = std::from_chars(given, end, value);
    // The whole text must be a number: "12k", "-1" or a value too large gives the default. "0" is
    // taken, and the first block that is not empty then starts the threads.
    return error == std::errc{} && stop == end ? value : defaultBytesOnCallersThread;
  }();
  return bytes;
}

}  // namespace

BlockRelay::BlockRelay(Writer writer)
    : writer_(std::move(writer)), bytesOnCallersThread_(bytesBeforeThreads()) {
  if (!writer_) consumed_[writing] = ~std::uint64_t{0};  // never the slowest
}

void BlockRelay::startThreads() {
  threadsTried_ = true;
  const int consumers = writer_ ? 2 : 1;
  try {
    for (int consumer = 0; consumer < consumers; ++consumer) {
      threads_.emplace_back([this, consumer] { consume(static_cast<Consumer>(consumer)); });
    }
  } catch (const std::system_error&) {
    {
      // hand calls this before it fills a slot, so a helper that did start is waiting on an empty
      // ring; closing_ lets it return to be joined, and no block is lost.
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    closing_ = false;
  }
}

BlockRelay::~BlockRelay() { finishAsHex(); }

std::uint64_t BlockRelay::slowestConsumed() const {
  return std::min(consumed_[digesting], consumed_[writing]);
}

void BlockRelay::process(Consumer consumer, const std::string& block) {
  if (consumer == digesting) {
    digest_.add(block);
  } else {
    writer_(block);
  }
}

void BlockRelay::consume(Consumer consumer) {
  for (;;) {
    std::uint64_t next = 0;
    {
      std::unique_lock lock(mutex_);
      ++helpersWaiting_;
      changed_.wait(lock, [&] { return closing_ || consumed_[consumer] < produced_; });
      --helpersWaiting_;
      // Closing ends a helper once it has caught up: with produced_ at 5 and its own count at 4,
      // it still takes block 4 first.
      if (consumed_[consumer] == produced_) return;
      next = consumed_[consumer];
    }
    // The slot is this helper's to read until it says it is done: the
    // run's thread fills it again only after that.
    process(consumer, ring_[next % ringSize]);
    bool notice = false;
    {
      const std::lock_guard lock(mutex_);
      ++consumed_[consumer];
      notice = callerWaiting_;
    }
    if (notice) changed_.notify_all();
  }
}

void BlockRelay::hand(std::string& block) {
  if (block.empty()) return;
  handed_ += block.size();
  if (!threadsTried_ && handed_ > bytesOnCallersThread_) startThreads();
  if (threads_.empty()) {
    process(digesting, block);
    if (writer_) process(writing, block);
    block.clear();
    return;
  }
  bool notice = false;
  {
    std::unique_lock lock(mutex_);
    callerWaiting_ = true;
    // With produced_ at 5 and the slowest count at 3, blocks 3 and 4 fill the ring; slot 5 % 2 = 1
    // holds block 3 and is free once the count is 4.
    changed_.wait(lock, [&] { return produced_ - slowestConsumed() < ringSize; });
    callerWaiting_ = false;
    std::string& slot = ring_[produced_ % ringSize];
    // The caller gets the slot's old buffer in exchange, so its capacity is used again; the old
    // bytes are cleared below.
    slot.swap(block);
    ++produced_;
    notice = helpersWaiting_ > 0;
  }
  if (notice) changed_.notify_all();
  block.clear();
}

void BlockRelay::pass(std::string_view bytes, std::string& pending) {
  // Bytes already in pending come earlier in the stream, so digesting past them would break the
  // order.
  if (pending.empty() && !writer_ && !threadsTried_ &&
      handed_ + bytes.size() <= bytesOnCallersThread_) {
    handed_ += bytes.size();
    digest_.add(bytes);
    return;
  }
  pending.append(bytes);
  if (pending.size() >= blockBytes()) hand(pending);
}

std::string BlockRelay::finishAsHex() {
  // The destructor calls this too; the digest must not be finished twice.
  if (finished_) return digestText_;
  finished_ = true;
  if (!threads_.empty()) {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }
  digestText_ = digest_.finishAsHex();
  return digestText_;
}

}  // namespace talven::companion
