// The program-wide objects of the project's data. Each exists from program
// start to exit; constructors only declare members and set defaults (no file
// work): start-up fills them from the files and shut-down saves some of them.
//
// In construction order; the ones defined elsewhere are listed where they fall:
//   g_SoundBuffers, g_SoundEntries   the loaded sound effects and the sound file list
//   g_CommonPalette                  database/palette.h
//   g_SystemData                     data\System.dat
//   g_Database                       database/database.h
//   g_PlayStage, g_SpareStage, g_CharaDefWork   the stage objects
//   g_IntRecList                     per-slot values of the save and title screens
//   g_TestPlayPath                   the stage file given on the command line
// No constructor reads another of these objects, so the order of the units that
// define them does not matter.
#pragma once

#include <cstdint>
#include <string>

#include "database/database.h"
#include "database/palette.h"
#include "foundation/containers.h"
#include "foundation/record.h"
#include "project/system_data.h"
#include "sound/se/ds_sound.h"

// A record of one int32.
class cIntRec : public cRecord {
 public:
  int32_t m_nValue = 0;
  cIntRec() { Reset(); }

 protected:
  void Declare(int version) override {
    (void)version;
    AddMember32(&m_nValue);
  }
};

inline constexpr int kIntRecCount = 99;

extern cVector<DSSoundEntry> g_SoundBuffers;
extern cVector<cSeEntry> g_SoundEntries;
extern cSystemData g_SystemData;
extern cVector<cIntRec> g_IntRecList;
extern std::string g_TestPlayPath;
