// Pictures, sounds and music: the media files of a game, by index.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

// A picture: a bitmap the picture command of flows shows.
class cPictureDef : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nTag = 0;  // stored and copied only
  std::string m_strFile;

  cPictureDef() { Reset(); }
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// A sound effect: a wave file. The tag follows the file name in memory but is
// stored before it.
class cSoundDef : public cRecord {
 public:
  std::string m_strName;
  std::string m_strFile;
  int32_t m_nTag = 0;

  cSoundDef() { Reset(); }
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// Music: a MIDI or ogg file and its volume in percent.
class cBgmDef : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nTag = 0;
  std::string m_strFile;
  int32_t m_nVolume = 100;

  cBgmDef() {
    Reset();
    m_nVolume = 100;
  }
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};
