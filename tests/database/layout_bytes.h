// Test helpers: record bodies written by hand from a field layout (name, width,
// first version that stores it), and loading or saving a record through a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record.h"
#include "support/temp_dir.h"

namespace layout_bytes {

// width 1, 2, 4 or 8 for integers, 'd' for a double; count for arrays.
struct Field {
  const char* name;
  int width;
  int from;
  int count = 1;
};
constexpr int kDouble = 'd';

using Values = std::map<std::string, double>;

inline void PutLE(std::string& out, int64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string Int32(int32_t v) {
  std::string s;
  PutLE(s, v, 4);
  return s;
}

// The body of a record without strings as a file of `version` stores it: the
// fields of that version in order, each with its value from `values` (0 when
// not given; an array field takes name[0], name[1]...).
inline std::string Body(const std::vector<Field>& layout, int version, const Values& values) {
  std::string blocks;
  int n = 0;
  for (const Field& f : layout) {
    if (version < f.from) continue;
    ++n;
    for (int i = 0; i < f.count; ++i) {
      std::string key = f.count == 1 ? f.name : std::string(f.name) + "[" + std::to_string(i) + "]";
      auto it = values.find(key);
      double v = it == values.end() ? 0.0 : it->second;
      if (f.width == kDouble) {
        int64_t bits;
        std::memcpy(&bits, &v, 8);
        PutLE(blocks, bits, 8);
      } else {
        PutLE(blocks, static_cast<int64_t>(v), f.width);
      }
    }
  }
  return Int32(n) + blocks + Int32(0);
}

inline std::string File(int version, const std::string& body) { return Int32(version) + body; }

// Loads one record (or any Load-able object) from the bytes of a whole file.
template <typename R>
void LoadFromBytes(R& rec, const std::string& bytes) {
  testing_support::TempDir dir;
  auto path = dir.path() / "rec.dat";
  testing_support::WriteAll(path, bytes);
  auto file = OpenDataFile(path.string());
  ASSERT_TRUE(file);
  rec.Load(*file);
  EXPECT_EQ(CloseDataFile(file), 1);
}

// The bytes of a whole file holding the record's Save.
template <typename R>
std::string SaveToBytes(R& rec) {
  testing_support::TempDir dir;
  auto path = dir.path() / "rec.dat";
  auto file = CreateDataFile(path.string());
  if (!file) return "";
  rec.Save(*file);
  CloseDataFile(file);
  return testing_support::ReadAll(path);
}

}  // namespace layout_bytes
