/*
 * Takes each listed shot through update, gravity and movement, vertical before horizontal, and
 * removes those that end, leave their area or meet a block.
 */
#include "objects/shot/shot_walk.h"

#include "objects/shot/shot.h"
#include "objects/world/stage_world.h"
#include "project/stage_globals.h"

void StepStageShots(iStageWorld& world, const std::function<void(const char*)>& note) {
  // Passes on the iterator from RemoveShot; the loop must continue from it without advancing, or
  // it would skip an entry.
  auto leave = [&](cShotList::iterator it, const char* why) {
    if (note) note(why);
    return world.RemoveShot(it);
  };
  world.m_bWalkingShots = 1;
  for (auto it = world.m_lShots.begin(); it != world.m_lShots.end();) {
    cShot& s = *it;
    if (s.UpdateObject() != 0) {
      it = leave(it, "shot ended");
      continue;
    }
    s.ApplyGravity();
    s.MoveY();
    s.MoveX();
    if (world.m_nSubStep == 1 && s.m_bShot && s.IsOutOfArea(g_PlayStage.m_OutOfArea[s.m_nSide == 0 ? 3 : 4])) {
      it = leave(it, "shot out of area");
      continue;
    }
    if (s.HitsBlock()) {
      it = leave(it, "shot hit a block");
      continue;
    }
    ++it;
  }
  world.m_bWalkingShots = 0;
}
