/*
 * Turns a status or object number into a plain value or character. Stored statuses are read
 * through the references of status_table, while X and Y are computed by the coordinate readers; a
 * status with no place reads as 0.
 */
#include "objects/cmd/status_read.h"

#include "objects/chara/chara.h"
#include "objects/chara/chara_coords.h"
#include "objects/cmd/status_table.h"
#include "project/global_records.h"
#include "project/save_data.h"
#include "project/stage_globals.h"

cChara* StatusObjectChara(cChara* self, int object) {
  if (!self) return nullptr;
  if (object == 0) return self;
  if (object >= 1 && object <= kTargetSlots) return self->m_vTargets.At(object - 1);
  return nullptr;
}

int32_t UnlimitedLivesReading() { return g_SystemData.Compat819 ? 0 : 100; }

int32_t ReadSysStatus(int status, bool* unlimited) {
  if (unlimited) *unlimited = false;
  // Tested before the place is read, so a leftover m_nStageTime stays hidden.
  if (status == SST_TIME && g_PlayStage.m_bTimeLimit == 0) return 0;
  const cValueRef ref = SysStatusRef(status);
  if (!ref) return 0;
  const int32_t v = ref.Read();
  // The stored count is a marker here; `unlimited` lets a caller tell the replaced reading from a
  // real 0.
  if (status == SST_LIVES && v == kUnlimitedLives) {
    if (unlimited) *unlimited = true;
    return UnlimitedLivesReading();
  }
  return v;
}

int32_t ReadCharaStatus(cChara& c, cChara* self, int status, int varIndex, int coordMode, int yRef) {
  if (status == CST_X) return ReadCoordX(c, self, coordMode);
  if (status == CST_Y) return ReadCoordY(c, self, coordMode, yRef);
  const cValueRef ref = CharaStatusRef(c, status, varIndex);
  return ref ? ref.Read() : 0;
}
