/*
 * Keeps the state shared by all stage worlds, above all the shots, which live by value in one list
 * and by pointer in their faction's list. AddShot and RemoveShot keep both lists in step.
 */
#include "objects/world/stage_world.h"

#include <iterator>

#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"

iStageWorld* g_pStageWorld = nullptr;

iStageWorld::iStageWorld() {
  m_vFactionCharas.resize(kFactionCount);
  m_vFactionShots.resize(kFactionCount);
  m_vStageVars.assign(kStageVars, 0);
  m_vActGroups.assign(kActivationGroups, 0);
}

iStageWorld::~iStageWorld() { ClearShots(); }

cChara* iStageWorld::Hero() { return g_Heroes.empty() ? nullptr : &g_Heroes.front(); }

cChara* iStageWorld::FindChara(const std::function<bool(cChara&)>& match) {
  for (cNpc& c : g_Npcs)
    if (match(c)) return &c;
  return nullptr;
}

// The links are set on the stored copy, not on the argument, so that removal needs no search. The
// shot's m_nPassGroup must be 0 to 7.
cShot& iStageWorld::AddShot(const cShot& shot) {
  cShot& stored = m_lShots.emplace_back(shot);
  cShotPtrList& faction = m_vFactionShots.At(stored.m_nPassGroup);
  stored.m_itFaction = faction.insert(faction.end(), &stored);
  stored.m_pFactionList = &faction;
  stored.m_itStage = std::prev(m_lShots.end());
  return stored;
}

cShotList::iterator iStageWorld::RemoveShot(cShotList::iterator it) {
  // The faction entry goes first, because its iterator is kept inside the shot that the next line
  // destroys.
  if (it->m_pFactionList) it->m_pFactionList->erase(it->m_itFaction);
  return m_lShots.erase(it);
}

void iStageWorld::RemoveShot(cShot& shot) {
  if (shot.m_pFactionList) RemoveShot(shot.m_itStage);
}

void iStageWorld::ClearShots() {
  for (cShotPtrList& l : m_vFactionShots) l.clear();
  m_lShots.clear();
}

void iStageWorld::SetWaitRequest(int kind, int key, int frames, int noLeadIn, const cVector<cChoiceRec>* choices) {
  cWaitRequest& w = m_WaitRequest;
  w.m_nKind = kind;
  w.m_bKey = key;
  w.m_nFrames = frames;
  w.m_nSpare = 0;
  if (choices)
    w.m_vChoices = *choices;
  else
    w.m_vChoices.clear();
  w.m_nChoiceCount = w.m_vChoices.Count();
  // A keyed WAIT_MESSAGE gets 20 frames; with noLeadIn set, without the key or for another kind it
  // gets 0.
  w.m_nLeadIn = key && kind == WAIT_MESSAGE && !noLeadIn ? 20 : 0;
}
