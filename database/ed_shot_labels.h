// Name lists and parameter tables of the shot settings. The name lists end with
// an empty string; the parameter tables give three descriptors per formation
// and per trajectory (an empty label: the formation or trajectory has no such
// parameter).
#pragma once

#include "database/fx_param.h"
#include "database/name_list.h"

extern const char* const ShotFormationNames[7];      // m_cFormation
extern const char* const ShotAimNames[4];            // m_cAim
extern const char* const ShotTrajectoryNames[11];    // m_cTrajectory of "ショット"
extern const char* const BlockSummonNames[4];        // m_cBlockMode
extern const char* const ShotPaletteNames[3];        // m_cSummonPalette
extern const char* const ShotCommonPaletteNames[2];  // the common palette only
extern const char* const ShotTeamNames[4];           // m_cFactionMode

extern const cFxParam ShotFormationParams[6][3];     // m_sFormParam by formation
extern const cFxParam ShotTrajectoryParams[10][3];   // m_sTrajParam by trajectory
