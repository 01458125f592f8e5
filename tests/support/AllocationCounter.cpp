// The program's own global operator new and delete, counting while asked to. Every form is
// replaced, so that each allocation pairs with the free() below.
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Off until startCountingAllocations(), so allocations made before that, such as those of static
// initialisers, pass through uncounted.
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> count{0};
std::atomic<int> traceLeft{0};

void trace() {
    // The plain load keeps the counter from being decremented once it is used up. The value
    // fetch_sub returns settles races: with 1 left, two threads past the load get 1 and 0, and
    // just the first prints.
    if (traceLeft.load(std::memory_order_relaxed) <= 0 || traceLeft.fetch_sub(1) <= 0) return;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    const char line[] = "---- allocation\n";
    (void)!write(STDERR_FILENO, line, sizeof line - 1);
    // Writes straight to the descriptor without calling malloc, so tracing does not add to the
    // count it reports.
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
}

void* allocate(std::size_t n, std::size_t align = 0) noexcept {
    if (counting.load(std::memory_order_relaxed)) {
        count.fetch_add(1, std::memory_order_relaxed);
        trace();
    }
    // aligned_alloc wants a size that is a multiple of the alignment: n = 70 with align = 64 gives
    // 133 / 64 * 64 = 128.
    if (align > alignof(std::max_align_t))
        return std::aligned_alloc(align, (n + align - 1) / align * align);
    // malloc(0) may return null, which orThrow would take for exhausted memory.
    return std::malloc(n ? n : 1);
}

void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace testing_support {
void startCountingAllocations() {
    const char* traced = std::getenv("HAULAGE_ALLOC_TRACE");
    traceLeft = traced ? std::atoi(traced) : 0;
    count = 0;
    // Set last, so that no allocation is counted before the total and the trace budget are reset.
    counting = true;
}
std::uint64_t stopCountingAllocations() {
    counting = false;
    traceLeft = 0;
    return count.load();
}
}  // namespace testing_support

void* operator new(std::size_t n) {
    return orThrow(allocate(n));
}
void* operator new[](std::size_t n) {
    return orThrow(allocate(n));
}
// The nothrow forms skip orThrow, so the caller gets null on failure.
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
// free() accepts blocks from both malloc and aligned_alloc, and ignores null, so the delete forms
// below need neither size nor alignment.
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
