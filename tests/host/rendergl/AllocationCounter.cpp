// The test program's own global operator new and delete, counting while asked to. Every form
// is replaced, so that each allocation pairs with the free() below.
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Replaces the program's heap operators so that a test can learn how many allocations a stretch of
// code makes. The new operators go through allocate(), which raises a shared count while a flag is
// on; the start and stop functions set that flag and reset or read the count.
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> count{0};

// Returns null on failure, which the throwing forms turn into an exception through orThrow(). The
// count rises before the request, so a failed one counts too.
void* allocate(std::size_t n, std::size_t align = 0) noexcept {
    if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
    // aligned_alloc() wants a multiple of the alignment: 10 bytes at 32 become (10 + 31) / 32 * 32
    // = 32.
    if (align > alignof(std::max_align_t))
        return std::aligned_alloc(align, (n + align - 1) / align * align);
    // malloc(0) may return null, which orThrow() would take for a failure.
    return std::malloc(n ? n : 1);
}

void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace rendertest {
void startCountingAllocations() {
    // Zeroed before the flag goes up, so that no counted allocation is wiped.
    count = 0;
    counting = true;
}
std::uint64_t stopCountingAllocations() {
    counting = false;
    return count.load();
}
}  // namespace rendertest

void* operator new(std::size_t n) {
    return orThrow(allocate(n));
}
void* operator new[](std::size_t n) {
    return orThrow(allocate(n));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return orThrow(allocate(n, std::size_t(a)));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return orThrow(allocate(n, std::size_t(a)));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
