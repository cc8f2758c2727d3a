// The in-memory file: reads, seeks and closing as a file on disk behaves.
#include <gtest/gtest.h>

#include "platform/files/memory_file.h"

namespace {

TEST(MemoryFile, ReadsSeeksAndRefusesWrites) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  auto f = plat::OpenMemoryFile(bytes, sizeof bytes);
  uint8_t buf[8] = {};
  EXPECT_EQ(f->Size(), 5);
  EXPECT_EQ(f->Read(buf, 2), 2u);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(f->Read(buf, 8), 3u);  // only what is left
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(f->Read(buf, 8), 0u);
  // Past the end is a position (nothing to read there); before the start is not.
  EXPECT_TRUE(f->Seek(10, plat::SeekFrom::Begin));
  EXPECT_EQ(f->Tell(), 10);
  EXPECT_EQ(f->Read(buf, 1), 0u);
  EXPECT_FALSE(f->Seek(-6, plat::SeekFrom::End));
  EXPECT_EQ(f->Tell(), 10);
  EXPECT_TRUE(f->Seek(-1, plat::SeekFrom::End));
  EXPECT_EQ(f->Read(buf, 8), 1u);
  EXPECT_EQ(buf[0], 5);
  EXPECT_FALSE(f->Seek(INT64_MAX, plat::SeekFrom::Current));
  EXPECT_FALSE(f->Write(bytes, 1));
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(f->Read(buf, 1), 0u);
  EXPECT_EQ(f->Size(), -1);
}

}  // namespace
