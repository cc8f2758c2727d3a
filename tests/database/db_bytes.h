// Hand-built bytes of database files for the database tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "support/temp_dir.h"

namespace db_test {

// Little-endian bytes, written field by field as the test reads them.
class Bytes {
 public:
  Bytes& I32(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
  Bytes& I16(int16_t v) { return Put(static_cast<uint16_t>(v), 2); }
  Bytes& I8(int8_t v) { return Put(static_cast<uint8_t>(v), 1); }
  // A stored string: length + 1, then the text and its zero (the 1 alone when empty).
  Bytes& Str(const std::string& s) {
    I32(static_cast<int32_t>(s.size() + 1));
    if (!s.empty()) s_ += s + '\0';
    return *this;
  }
  Bytes& Add(const Bytes& b) {
    s_ += b.s_;
    return *this;
  }
  const std::string& str() const { return s_; }

 private:
  Bytes& Put(uint32_t v, int n) {
    for (int i = 0; i < n; i++) s_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  std::string s_;
};

// Bytes from hex digits; spaces are ignored.
inline std::string Hex(const std::string& digits) {
  std::string out, pair;
  for (char c : digits) {
    if (c == ' ') continue;
    pair += c;
    if (pair.size() == 2) {
      out += static_cast<char>(std::stoi(pair, nullptr, 16));
      pair.clear();
    }
  }
  return out;
}

// A frame of an animation {image, time, lock}.
inline Bytes AnimeFrameBody(int32_t image, int32_t time, int32_t lock) {
  return Bytes().I32(3).I32(image).I32(time).I32(lock).I32(0);
}

struct FrameSpec {
  int32_t image, time, lock;
};

// An animation at file version v (small values A 5, B 6, C 7 from 55 on).
inline Bytes AnimeBody(int v, const std::string& name, const std::vector<FrameSpec>& frames) {
  Bytes b;
  if (v < 55) {
    b.I32(0);
  } else {
    b.I32(3).I16(5).I8(6).I16(7);
  }
  b.I32(1).Str(name).I32(static_cast<int32_t>(frames.size()));
  for (const FrameSpec& f : frames) b.Add(AnimeFrameBody(f.image, f.time, f.lock));
  return b;
}

// A project folder in a fresh temporary directory whose ten database files
// hold no records (version 988, count 0) until a test writes one.
class DbFolder {
 public:
  static constexpr const char* kFiles[10] = {
      "AnimeSet.dat", "Anime.dat",  "Bmp_CharaExc.dat", "SwordType.dat", "Effect.dat",
      "CharaEffect.dat", "ScrEffect.dat", "Picture.dat", "Sound.dat", "Bgm.dat"};

  DbFolder() {
    dir_.ChangeInto();
    OpenReport("Report_Game.txt");
    bQuit = 0;
    for (const char* f : kFiles) Write(f, 988, 0, Bytes());
  }
  ~DbFolder() { bQuit = 0; }

  void Write(const std::string& file, int32_t version, int32_t count, const Bytes& bodies) {
    testing_support::WriteAll(dir_.path() / "data" / "database" / file,
                              Bytes().I32(version).I32(count).Add(bodies).str());
  }
  void Remove(const std::string& file) {
    std::filesystem::remove(dir_.path() / "data" / "database" / file);
  }
  std::string Report() const { return testing_support::ReadAll(dir_.path() / "Report_Game.txt"); }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

}  // namespace db_test
