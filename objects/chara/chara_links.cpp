// Links between characters (targets, parent and children) and the searches.
#include "objects/chara/chara.h"

#include <algorithm>
#include <vector>

#include "objects/chara/hero.h"
#include "objects/flow/compare.h"
#include "objects/world/stage_lists.h"
#include "project/stage_globals.h"

bool cChara::IsLinked(const cVector<cCharaLink>& links, const cCharaLink& link) {
  for (const cCharaLink& l : links)
    if (l == link) return true;
  return false;
}

// Each link is kept at both ends: this character stores the pointer, and the one pointed at lists
// {this, slot} in its m_vLinks. UnlinkAll relies on that list to find the pointers it must clear,
// so code that sets a target or parent has to keep both.
void cChara::RegisterLinks(cChara* parent) {
  if (m_vTargets.Count() < kTargetSlots) m_vTargets.resize(kTargetSlots, nullptr);
  cChara* hero = g_pStageWorld ? g_pStageWorld->Hero() : nullptr;
  m_vTargets[0] = hero;
  if (hero) AppendOnce(hero->m_vLinks, cCharaLink{this, 0});
  m_pParent = parent;
  if (parent) AppendOnce(parent->m_vLinks, cCharaLink{this, kChildSlot});
}

void cChara::UnlinkAll() { UnlinkAll(nullptr); }

// Clears the pointers to this character and the ones it holds. With a holders list, the links left
// in other characters' m_vLinks are not erased; the characters are collected, and the caller must
// sweep them as UnlinkCharas does.
void cChara::UnlinkAll(std::vector<cChara*>* holders) {
  for (const cCharaLink& l : m_vLinks) {
    if (!l.m_pChara) continue;
    if (l.m_nSlot >= 0 && l.m_nSlot < kTargetSlots) {
      // The slot may have been given another target since the link was made, so it is cleared only
      // if it still points here.
      if (l.m_nSlot < l.m_pChara->m_vTargets.Count() && l.m_pChara->m_vTargets[l.m_nSlot] == this)
        l.m_pChara->m_vTargets[l.m_nSlot] = nullptr;
    } else if (l.m_nSlot == kChildSlot && l.m_pChara->m_pParent == this) {
      l.m_pChara->m_pParent = nullptr;
    }
  }
  m_vLinks.clear();
  auto leave = [&](cChara* holder, const cCharaLink& link) {
    // A character that targets itself needs no erasing, as its own list was emptied just above.
    if (holder == this) return;
    if (holders)
      holders->push_back(holder);
    else
      EraseAll(holder->m_vLinks, link);
  };
  for (int j = 0; j < m_vTargets.Count(); ++j) {
    if (cChara* t = m_vTargets[j]) leave(t, cCharaLink{this, j});
    m_vTargets[j] = nullptr;
  }
  if (m_pParent) {
    leave(m_pParent, cCharaLink{this, kChildSlot});
    m_pParent = nullptr;
  }
  for (const cShotLink& s : m_vShotLinks)
    if (s.m_pObj) s.m_pObj->DropCharaLink(s.m_nKind);
  m_vShotLinks.clear();
}

// The characters in gone must still exist, and the vector must be sorted by pointer because isGone
// uses a binary search. Collecting the holders first means each list is swept once, however many
// of its characters are leaving.
void UnlinkCharas(const std::vector<cChara*>& gone) {
  std::vector<cChara*> holders;
  for (cChara* c : gone) c->UnlinkAll(&holders);
  // Sorting brings equal pointers together, which unique needs to remove the repeats.
  std::sort(holders.begin(), holders.end());
  holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
  auto isGone = [&gone](const cCharaLink& l) { return std::binary_search(gone.begin(), gone.end(), l.m_pChara); };
  for (cChara* h : holders) std::erase_if(h->m_vLinks, isGone);
}

// The index returned holds only until DropShotLinkAt moves the entry, which the object learns
// through MoveCharaLink.
int cChara::AddShotLink(iCharaLinkHolder* obj, int kind) {
  m_vShotLinks.push_back(cShotLink{obj, kind});
  return m_vShotLinks.Count() - 1;
}

void cChara::DropShotLinkAt(int index) {
  const int last = m_vShotLinks.Count() - 1;
  if (index < 0 || index > last) return;
  if (index != last) {
    // The last entry fills the gap, so nothing else shifts, but the order is not kept. Dropping
    // index 1 of 4 moves entry 3 to 1 and tells its object the new index.
    m_vShotLinks[index] = m_vShotLinks[last];
    if (cShotLink& moved = m_vShotLinks[index]; moved.m_pObj) moved.m_pObj->MoveCharaLink(moved.m_nKind, index);
  }
  m_vShotLinks.pop_back();
}

// Every condition that is switched on must hold. A negative m_nDefId accepts any definition, and
// dead characters never pass.
bool cCharaFilter::Passes(const cChara& c) const {
  if (c.m_bDead) return false;
  if (m_nDefId >= 0 && c.m_Def.m_cCharaId != m_nDefId) return false;
  if (m_bExcludeId && c.m_nId == m_nExcludeId) return false;
  if (m_bSkipInvincible1 && c.m_Def.m_cInvincible == 1) return false;
  if (m_bSkipInvincible2 && c.m_Def.m_cInvincible == 2) return false;
  if (m_bSkipBlockCharas && c.m_Def.m_cBlockChara) return false;
  if (m_bTestVar) {
    // A variable the character doesn't have fails the test instead of being read as 0.
    if (m_nVar < 0 || m_nVar >= c.m_vVars.Count()) return false;
    if (!CompareValue(c.m_vVars[m_nVar], m_nValue, m_nOp)) return false;
  }
  return true;
}

cChara* FindFirstChara(const cCharaPtrList& list, const cCharaFilter& filter) {
  for (cChara* c : list)
    if (c && filter.Passes(*c)) return c;
  return nullptr;
}

cChara* FindChildChara(const cVector<cCharaLink>& links, int slotKey, int group, bool anyGroup,
                       const cCharaFilter& filter) {
  // Searching from the back returns the match that was linked last.
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    if (it->m_nSlot != slotKey || !it->m_pChara) continue;
    if (!filter.Passes(*it->m_pChara)) continue;
    if (!anyGroup && it->m_pChara->m_nPassGroup != group) continue;
    return it->m_pChara;
  }
  return nullptr;
}

namespace {

// onScreen is 1 for characters on the screen, 0 for those off it and -1 for both. Inactive
// characters are skipped, which FindFirstChara doesn't do.
cChara* Nearest(int x, int y, const cCharaPtrList& list, const cCharaFilter& filter, int onScreen) {
  cChara* best = nullptr;
  int64_t bestDist = 0;
  for (cChara* c : list) {
    if (!c || !c->m_bActive || !filter.Passes(*c)) continue;
    if (onScreen == 1 && !c->m_bOnScreen) continue;
    if (onScreen == 0 && c->m_bOnScreen) continue;
    const int64_t dx = static_cast<int64_t>(c->ScreenCentreX()) - x;
    const int64_t dy = static_cast<int64_t>(c->ScreenCentreY()) - y;
    // The distance is the sum of both axes, not the straight line: 30 across and 40 down count as
    // 70.
    const int64_t d = (dy < 0 ? -dy : dy) + (dx < 0 ? -dx : dx);
    if (!best || d < bestDist) {  // equal distances keep the first found
      best = c;
      bestDist = d;
    }
  }
  return best;
}

}  // namespace

cChara* FindNearestChara(int x, int y, const cCharaPtrList& list, int mode, const cCharaFilter& filter) {
  switch (mode) {
    // A character on the screen wins here even when one outside it is nearer.
    case NEAREST_ON_SCREEN_FIRST: {
      cChara* c = Nearest(x, y, list, filter, 1);
      return c ? c : Nearest(x, y, list, filter, 0);
    }
    case NEAREST_ANY: return Nearest(x, y, list, filter, -1);
    case NEAREST_ON_SCREEN: return Nearest(x, y, list, filter, 1);
    default: return nullptr;
  }
}

// Self is not left out by this search. If it is in the list and passes the filter, its distance is
// 0, so a caller that wants another character must exclude it by id.
cChara* FindNearestToSelf(const cChara& self, const cCharaPtrList& list, const cCharaFilter& filter) {
  const int mode = g_PlayStage.m_bOnScreenOnly ? NEAREST_ON_SCREEN : NEAREST_ON_SCREEN_FIRST;
  return FindNearestChara(self.ScreenCentreX(), self.ScreenCentreY(), list, mode, filter);
}

cChara* FindCharaById(int id) {
  if (!g_pStageWorld) return nullptr;
  // Heroes are looked up first, so a hero is returned if an id were shared.
  for (cHero& hero : g_Heroes)
    if (hero.m_nId == id) return &hero;
  return g_pStageWorld->FindChara([id](cChara& c) { return c.m_nId == id; });
}
