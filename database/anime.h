// Animations: a named list of frames, each naming a cell of an image sheet and
// how long it shows. The database's animation list holds one-shot animations
// that flows play on characters; animation sets hold a character's basic ones.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

class cAnimeFrame : public cRecord {
 public:
  int32_t m_nImage = 0;  // cell number in the image sheet
  int32_t m_nTime = 1;   // tenths of a second
  int32_t m_nLock = 0;   // from the first marked frame on, steps may not be interrupted

  cAnimeFrame() {
    Reset();
    m_nTime = 1;
  }

 protected:
  void Declare(int version) override;
};

class cAnime : public cRecord {
 public:
  std::string m_strName;
  cVector<cAnimeFrame> m_vFrame;
  // Stored and copied only.
  int16_t m_sValueA = 0;
  int8_t m_cValueB = 1;
  int16_t m_sValueC = 0;

  cAnime() { SetDefault(); }
  // Empty name, one default frame {0, 1, 0}, value B 1.
  void SetDefault();
  // Empties the frame list, then fills it with n default frames.
  void SetFrameCount(int n);

  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// Reads an int32 count n, then n frames (each a default frame before its Load).
void LoadFrameList(cVector<cAnimeFrame>& frames, cDataFile& file);
