/*
 * Turns a frame of play into one text line, so that two runs can be compared line by line.
 * DigestLine sends a fixed sequence of fields through a cFrameDigest, which hashes each value and,
 * in readable form, also appends name and number. StageFrameLine adds a tail about screen and
 * state to that; the lines for waits and for leaving carry only the progress. The order of the Add
 * calls is part of the hash, so reordering them makes lines incomparable with earlier ones.
 */
#include "stage/replay_digest.h"

#include <cstring>
#include <iterator>

#include "foundation/text.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"
#include "platform/core/random.h"
#include "project/progress_globals.h"
#include "stage/stage.h"

void cFrameDigest::Mix(uint64_t bits) {
  for (int i = 0; i < 8; ++i) {
    // Shifts take the low byte first whatever the machine's byte order: 0x0102 feeds 02, 01, then
    // six zero bytes.
    m_nHash ^= (bits >> (8 * i)) & 0xFF;
    // Relies on unsigned overflow wrapping modulo 2^64.
    m_nHash *= 1099511628211ull;
  }
}

void cFrameDigest::Add(const char* name, int64_t value) {
  // Only the value is hashed; renaming a field changes the readable text but not the hash.
  Mix(static_cast<uint64_t>(value));
  if (m_bReadable) AppendFormatString(m_strText, " %s=%lld", name, static_cast<long long>(value));
}

void cFrameDigest::Add(const char* name, double value) {
  uint64_t bits = 0;
  // Copies the bits instead of converting, so the smallest difference counts, even 0.0 against
  // -0.0.
  std::memcpy(&bits, &value, sizeof bits);
  Mix(bits);
  // 17 significant digits are enough to tell any two different doubles apart.
  if (m_bReadable) AppendFormatString(m_strText, " %s=%.17g", name, value);
}

namespace {

void AddPosition(cFrameDigest& d, const cStageObj& o) {
  d.Add("x", o.m_rcPos.m_dLeft);
  d.Add("y", o.m_rcPos.m_dTop);
}

void AddHero(cFrameDigest& d) {
  d.Add("heroes", int64_t(g_Heroes.Count()));
  if (g_Heroes.empty()) return;
  const cHero& h = g_Heroes[0];
  AddPosition(d, h);
  d.Add("vx", h.m_dSpeedX);
  d.Add("vy", h.m_dSpeedY);
  d.Add("hp", int64_t(h.m_nHp));
  d.Add("sp", int64_t(h.m_nSp));
  d.Add("facing", int64_t(h.m_nFacing));
  d.Add("airborne", int64_t(h.m_bAirborne));
  d.Add("jumping", int64_t(h.m_bJumping));
  d.Add("dead", int64_t(h.m_bDead));
  d.Add("knocked", int64_t(h.m_bKnocked));
  d.Add("invincible", int64_t(h.m_nInvincible));
}

void AddCharas(cFrameDigest& d) {
  // The size goes in ahead of the elements, so a differing number of characters shows before their
  // fields shift against each other.
  d.Add("charas", int64_t(g_Npcs.size()));
  for (const cNpc& c : g_Npcs) {
    d.Add("id", int64_t(c.m_nId));
    AddPosition(d, c);
    d.Add("hp", int64_t(c.m_nHp));
    d.Add("dead", int64_t(c.m_bDead));
    d.Add("active", int64_t(c.m_bActive));
  }
}

void AddShots(cFrameDigest& d, const cStage& stage) {
  d.Add("shots", int64_t(stage.m_lShots.size()));
  // List order matters: the same shots in another order give another hash.
  for (const cShot& s : stage.m_lShots) {
    d.Add("owner", int64_t(s.m_nOwnerId));
    AddPosition(d, s);
    d.Add("vx", s.m_dSpeedX);
    d.Add("vy", s.m_dSpeedY);
  }
}

// Every variable goes into the hash; the text names those not 0.
void AddVars(cFrameDigest& d, const char* prefix, const cVector<int32_t>& vars) {
  d.Add(prefix, int64_t(vars.Count()));
  std::string name;
  for (int i = 0; i < vars.Count(); ++i) {
    if (vars[i] == 0) {
      // Hashes exactly what Add would for 0 and only spares the text. Skipping it would make {0,
      // 5} and {5, 0} hash alike.
      d.Mix(0);
      continue;
    }
    if (d.Readable()) FormatString(name, "%s%d", prefix, i);  // (the hash has no names)
    d.Add(name.c_str(), int64_t(vars[i]));
  }
}

}  // namespace

std::string DigestLine(const cStage& stage, bool readable) {
  cFrameDigest d(readable);
  AddHero(d);
  AddCharas(d);
  AddShots(d, stage);
  AddVars(d, "sv", stage.m_vStageVars);
  AddVars(d, "cv", g_Progress.m_vVars);
  d.Add("score", int64_t(g_Progress.m_nScore));
  d.Add("total", int64_t(g_Progress.m_nTotalScore));
  d.Add("lives", int64_t(g_Progress.m_nLives));
  d.Add("time", int64_t(stage.m_nStageTime));
  // Reveals a differing number of random draws even before it has moved anything.
  d.Add("rand", int64_t(plat::RandState()));
  std::string line;
  if (readable)
    FormatString(line, "%d%s", stage.m_nPlayFrames, d.Text().c_str());
  else
    FormatString(line, "%d %016llx", stage.m_nPlayFrames, static_cast<unsigned long long>(d.Hash()));
  return line;
}

namespace {
// Indexed by StateIndex(), so the order here must follow that numbering; an index outside the
// table prints as "?".
constexpr const char* kStateNames[] = {"fadein", "ready", "main", "pause", "clear", "retry", "gameover", "end"};
}  // namespace

namespace {

// What the screen shows after the frame, the state and the presented frame.
void AppendFrameTail(std::string& line, const cStage& stage, const char* state, uint32_t presented) {
  const cStage::cScreenColor& colour = stage.m_ScreenColor;
  AppendFormatString(line, " popups=%d effects=%d screen=%d state=%s presented=%u", int(stage.m_lPopups.size()),
                     int(stage.m_lEffects.size()), colour.m_bActive ? int(colour.m_nOverlay) : -1, state,
                     unsigned(presented));
}

void AppendProgress(std::string& line) {
  // The casts match %d, since variadic arguments are not converted to the format's type.
  AppendFormatString(line, " score=%d total=%d lives=%d", int(g_Progress.m_nScore), int(g_Progress.m_nTotalScore),
                     int(g_Progress.m_nLives));
}

}  // namespace

std::string StageFrameLine(const cStage& stage, uint32_t presented) {
  std::string line = DigestLine(stage, true);
  const int state = stage.StateIndex();
  const bool named = state >= 0 && state < int(std::size(kStateNames));
  AppendFrameTail(line, stage, named ? kStateNames[state] : "?", presented);
  return line;
}

std::string WaitFrameLine(const cStage& stage, uint32_t presented) {
  // Built from the frame number and progress alone, leaving out the digest of heroes, characters
  // and shots.
  std::string line = std::to_string(stage.m_nPlayFrames);
  AppendProgress(line);
  AppendFrameTail(line, stage, "wait", presented);
  return line;
}

std::string LeftStageLine(int playFrame, uint32_t presented) {
  // Takes the frame as a number rather than from a stage, so no stage object is needed for this
  // line.
  std::string line = std::to_string(playFrame);
  AppendProgress(line);
  AppendFormatString(line, " state=left presented=%u", unsigned(presented));
  return line;
}
