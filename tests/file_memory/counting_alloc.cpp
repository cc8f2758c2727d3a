// Every operator new of this test program counts the bytes it hands out, so a
// test can read the most that was held at once while one file loaded. Each
// block carries its size in a header in front of it; the blocks still come
// from malloc, so the address sanitizer checks them as usual.
#include "file_memory/counting_alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kHeader = 16;  // keeps malloc's alignment for the block

std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

void* Take(size_t n) {
  void* raw = std::malloc(n + kHeader);
  if (!raw) return nullptr;
  *static_cast<size_t*>(raw) = n;
  const int64_t live = g_live.fetch_add(static_cast<int64_t>(n)) + static_cast<int64_t>(n);
  int64_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(raw) + kHeader;
}

void Give(void* p) {
  if (!p) return;
  void* raw = static_cast<char*>(p) - kHeader;
  g_live.fetch_sub(static_cast<int64_t>(*static_cast<size_t*>(raw)));
  std::free(raw);
}

void* TakeOrThrow(size_t n) {
  void* p = Take(n);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace file_memory {

int64_t LiveBytes() { return g_live.load(); }

void StartPeak() { g_peak.store(g_live.load()); }

int64_t PeakBytes() { return g_peak.load(); }

}  // namespace file_memory

void* operator new(size_t n) { return TakeOrThrow(n); }
void* operator new[](size_t n) { return TakeOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
