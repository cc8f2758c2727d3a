// Helpers of the shot tests: settings of a plain shot, a spawn record, a shot
// set up and added to the stage's lists, and a sword type put into the
// database for one test.
#pragma once

#include <utility>

#include "database/database.h"
#include "database/sword_type.h"
#include "objects/shot/shot.h"
#include "objects_fixture.h"

namespace objects_test {

// A visible 16 x 16 shot of the user's faction, nothing else switched on.
inline cEdShot PlainShot() {
  cEdShot e;
  e.m_cSize = 1;
  e.m_cUserFaction = 1;
  e.m_cAngleMirror = 0;
  e.m_cMirrorX = 0;
  return e;
}

inline ShotSpawn SpawnAt(int x, int y, double vx, double vy, double speed = -1) {
  ShotSpawn s;
  s.m_nX = x;
  s.m_nY = y;
  s.m_dVelX = vx;
  s.m_dVelY = vy;
  s.m_dSpeed = speed >= 0 ? speed : (vx < 0 ? -vx : vx) + (vy < 0 ? -vy : vy);
  return s;
}

// A shot (kind 11) or sword (12) set up and added as the stage adds it.
inline cShot& AddShotTo(testkit::cTestWorld& world, cChara& owner, const cEdShot& e, const ShotSpawn& spawn,
                        int kind = SHOT_CMD_SHOT) {
  cShot made;
  made.Setup(world.m_nNextObjId++, &owner, kind, e, spawn);
  cShot& stored = world.AddShot(made);
  stored.Link();
  return stored;
}

// Puts sword types into the database while it lives.
class ScopedSwordTypes {
 public:
  explicit ScopedSwordTypes(cVector<cSwordType> types) : m_vSaved(std::move(g_Database.m_vSwordType)) {
    g_Database.m_vSwordType = std::move(types);
  }
  ~ScopedSwordTypes() { g_Database.m_vSwordType = std::move(m_vSaved); }

 private:
  cVector<cSwordType> m_vSaved;
};

inline cSwordTypeSub SwordFrame(int w, int h, int side, int ox, int oy, int flipX, int flipY, int tenths) {
  cSwordTypeSub f;
  f.m_nWidth = w;
  f.m_nHeight = h;
  f.m_nSide = side;
  f.m_nOffsetX = ox;
  f.m_nOffsetY = oy;
  f.m_nFlipX = flipX;
  f.m_nFlipY = flipY;
  f.m_nTime = tenths;
  return f;
}

inline cSwordType SwordOf(std::initializer_list<cSwordTypeSub> frames) {
  cSwordType t;
  t.m_vSub.assign(frames.begin(), frames.end());
  return t;
}

}  // namespace objects_test
