// The bytes this test program holds through operator new (counting_alloc.cpp).
#pragma once

#include <cstdint>

namespace file_memory {

// Bytes handed out by operator new and not yet given back.
int64_t LiveBytes();
// Starts a new high-water mark at what is held now.
void StartPeak();
// The most held at once since StartPeak.
int64_t PeakBytes();

}  // namespace file_memory
