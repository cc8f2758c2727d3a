// Name lists of the move settings (each ended by an empty string).
#pragma once

#include "database/name_list.h"

extern const char* const MoveDestNames[3];      // m_cDestMode of the moves
extern const char* const WarpDestNames[7];      // m_cDestMode of the warp
extern const char* const DirNames[14];          // m_cDir (also of the shot settings)
extern const char* const PlaceCoordNames[5];    // m_cCoord of the moves
extern const char* const BlDotNames[3];         // m_cXYUnit
extern const char* const MoveCoordNames[4];     // m_cCoord of the warp
extern const char* const RefPointNames[4];      // m_cRefPoint
extern const char* const TargetSlotNames[5];    // m_cTargetSlot
extern const char* const RotationNames[5];      // rotation sense of the circle move
extern const char* const MoveAnimeNames[4];     // m_cMoveAnime
extern const char* const TurnNames[13];         // parameter of "向き変更"
extern const char* const TimingNames[4];        // m_cTiming
extern const char* const TimeOrSpeedNames[3];   // timing of the circle move
extern const char* const JumpHeightNames[4];    // height mode of "ジャンプ"
extern const char* const HblDotNames[3];        // m_cDistUnit
