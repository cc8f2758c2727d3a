// Move settings: the optional settings record of the movement commands
// ("直線移動", "地上折り返し移動", "円移動", "突撃移動", "誘導移動",
// "画面外回避移動", "ワープ" and the system "ワープ"). A command holds at most
// one, never shared with another command.
//
// Steps (`...Step`) are multiplied by the acting character's copy number n.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "foundation/record.h"

class cEdMove : public cRecord {
 public:
  int8_t m_cDestMode = 0;      // moves: 0 by direction, 1 to target coordinates;
                               // warp: 0 direction and distance, 1..4 from target 1..4, 5 coordinates
  int8_t m_cDir = 0;           // direction choice (DirNames); rotation sense of the circle move
  int16_t m_sAngle = 0;        // degrees
  int16_t m_sAngleStep = 0;
  int8_t m_cAngleMirror = 0;   // angle becomes 360 - angle while the angle mirroring state is 1
  int8_t m_cUseX = 0;          // target coordinates: the X value applies
  int8_t m_cUseY = 0;
  int16_t m_sX = 0;            // target X in blocks or dots (m_cXYUnit)
  int16_t m_sY = 0;
  int16_t m_sXOfs = 0;         // offsets in dots
  int16_t m_sYOfs = 0;
  int8_t m_cCoord = 0;         // coordinate system of the target (PlaceCoordNames / MoveCoordNames)
  int8_t m_cXYUnit = 0;        // 0 value x 32 + offset, 1 value + offset
  int8_t m_cRefPoint = 0;      // 0 centre, 1 bottom centre, 2 bottom when walking, centre when flying
  int8_t m_cStopAtTarget = 0;  // the move lasts |distance| / |speed| frames
  int8_t m_cNoMoveX = 0;       // horizontal speed forced to 0
  int8_t m_cNoMoveY = 0;
  int8_t m_cMirrorX = 0;       // relative X negated while mirroring applies
  int8_t m_cMirrorY = 0;
  int8_t m_cFollowFacing = 0;  // velocity reversed when the facing changes during the move
  int8_t m_cHoldIfThere = 0;   // with m_cStopAtTarget: speeds 0 when already there
  int8_t m_cKeepFacing = 0;    // the move does not turn the character
  int8_t m_cTiming = 0;        // 0 time and speed, 1 time and distance, 2 speed and distance
  int16_t m_sSpeed = 0;        // tenths
  int16_t m_sSpeedStep = 0;
  int16_t m_sDist = 0;         // half blocks or dots (m_cDistUnit)
  int16_t m_sDistStep = 0;
  int8_t m_cDistUnit = 0;      // 0 "(hbl)" x 16 pixels, 1 "(dot)"
  int16_t m_sMoveTime = 0;
  int16_t m_sMoveTimeStep = 0;
  int8_t m_cInertia = 0;       // speed added to the impact speeds, limited to +-m_sMaxSpeed
  int16_t m_sMaxSpeed = 0;     // tenths
  double m_dTurnRate = 0.0;    // factor while the added speed opposes the impact speed
  int8_t m_cMoveAnime = 0;     // 0 moving animation, 1 standing animation, 2 none chosen
  int8_t m_cTargetSlot = 0;    // "突撃移動", "誘導移動": target slot 0..3

  cEdMove() { SetDefault(); }
  // Reset, then the defaults.
  void SetDefault();

  // Settings of the circle and homing moves, stored in the members the straight
  // moves read under other names.
  // Rotation sense of the circle (RotationNames).
  int8_t& Rotation() { return m_cDir; }
  // Radius of the circle in half blocks, and the homing move's slowness (the
  // state value both moves prepare from base and step).
  int16_t& Radius() { return m_sMoveTime; }
  int16_t& RadiusStep() { return m_sMoveTimeStep; }
  int16_t& HomingSlowness() { return m_sMoveTime; }
  int16_t& HomingSlownessStep() { return m_sMoveTimeStep; }
  // Start and end angles of the circle, in degrees.
  int16_t& StartAngle() { return m_sAngle; }
  int16_t& StartAngleStep() { return m_sAngleStep; }
  int16_t& EndAngle() { return m_sDist; }
  int16_t& EndAngleStep() { return m_sDistStep; }
  // The second speed (tenths): the limit of the inertial movement.
  int8_t& UseSecondSpeed() { return m_cInertia; }
  int16_t& SecondSpeed() { return m_sMaxSpeed; }

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// Gives a command new move settings with their defaults.
void MakeEdMove(boost::shared_ptr<cEdMove>& move);
