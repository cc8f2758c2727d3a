// A file held in memory: the bytes given at creation, read through the same
// interface as a file on disk. Reading never touches the file system, so a
// loader can be handed bytes from anywhere (a fuzzing input, a test fixture).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/file.h"

namespace plat {

// A readable file over a copy of the bytes; writes fail.
std::unique_ptr<File> OpenMemoryFile(const uint8_t* data, size_t size);
std::unique_ptr<File> OpenMemoryFile(std::vector<uint8_t> bytes);

}  // namespace plat
