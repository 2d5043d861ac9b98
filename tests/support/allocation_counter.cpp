// The counting replacements of the global allocation functions. Only the
// allocations made while an AllocationCount is armed are counted.
#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Both atomics are constant-initialized, so they are ready even for allocations made while other
// globals are still being constructed.
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocationsCounted{0};

void* allocate(std::size_t size) {
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocationsCounted.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc may return null for size 0, which would look like a failure here, so at least one
    // byte is requested.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocationsCounted.fetch_add(1, std::memory_order_relaxed);
    }
    const auto align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at alignment 64 become 163 / 64 * 64 = 128. Size 0 stays 0 and is replaced by one full
    // alignment unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms must report failure as null, so the exception from allocate is turned into one
// here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
// Blocks from malloc and from aligned_alloc are both released by free, so every form of delete can
// do the same.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }

namespace talven::testing {

AllocationCount::AllocationCount() {
    // The count is cleared before counting is switched on, so nothing counted is lost. Both
    // variables are shared by the whole process: a second AllocationCount made during the life of
    // the first would restart its count, and the end of either stops the counting for both.
    allocationsCounted = 0;
    countingAllocations = true;
}

AllocationCount::~AllocationCount() { countingAllocations = false; }

long AllocationCount::count() {
    // Counting stops before the number is read, so later allocations, such as those of a test's
    // own messages, do not change it.
    countingAllocations = false;
    return allocationsCounted;
}

bool allocationCounterIsLive() {
    // The block escapes through a volatile pointer, so the allocation cannot
    // be left out by the compiler.
    static std::vector<char>* volatile escaped = nullptr;
    long counted = 0;
    {
        AllocationCount count;
        // This makes two allocations, the vector object and its 4096-byte buffer; one counted is
        // enough for the result.
        escaped = new std::vector<char>(4096);
        counted = count.count();
    }
    delete escaped;
    return counted > 0;
}

}  // namespace talven::testing
