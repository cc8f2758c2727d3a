#include "stage_fixture.h"

namespace stage_bytes {

cCharaDef MakeChara(int kind, bool marked) {
  cCharaDef def;
  def.m_cKind = static_cast<int8_t>(kind);
  def.m_sHero = marked ? 1 : 0;
  return def;
}

}  // namespace stage_bytes
