/*
 * Turns an input index into a direction code: the forward cases are settled first from the facing,
 * and a table answers what remains.
 */
#include "objects/shot/dir_choice.h"

#include "app/scene/scene_mgr.h"
#include "database/flow_services.h"

namespace {
constexpr int kInputDirCodes[10] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0};

// Plain variant, or the one in which index 9 also means forward.
bool UsePlainVariant(int plain) {
  if (g_SceneMgr.m_nGameMode == GAME_MODE_REPLAY) {
    const int version = ReplayDataVersion();
    if (version <= 777) return true;
    if (version <= 779) return false;
  }
  // Replays newer than 779 end here too, as live play does.
  return plain != 0;
}
}  // namespace

int DirChoiceToCode(int inputIndex, int plain, int facingRight) {
  if (inputIndex < 0 || inputIndex > 9) return 0;
  const int forward = facingRight ? 3 : 2;
  if (inputIndex == 0) return forward;
  if (inputIndex == 9 && !UsePlainVariant(plain)) return forward;
  return kInputDirCodes[inputIndex];
}
