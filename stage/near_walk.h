// A walk over the members of an object list (a faction's characters or
// shots) that may touch a box, in list order, that meets exactly the members
// a walk over the whole list meeting the box would meet, in the same order.
// Members are found through a grid of their boxes; what the walk's visits do
// (flows that move characters, summons that join the list) is followed: when
// a hit box moved or the list grew, the grid is made again and the walk goes
// on after the member it reached, with the box as it is then (a change of
// the box itself makes the walk look again too). The list must
// only grow during the walk (members leaving it are only marked meanwhile).
// A walk is kept from one round of hits to the next with its buffers; Begin
// starts a round, after which the grid is made anew when first walked.
#pragma once

#include <list>
#include <vector>

#include "objects/chara/rect_d.h"
#include "stage/hit_grid.h"

template <typename T>
class cNearWalk {
 public:
  using BoxOf = const cRectD& (*)(const T&);
  // Starts a round over `list`. `area`: where the members are (the stage);
  // members outside it are still met.
  void Begin(std::list<T*>& list, BoxOf boxOf, const cRectD& area) {
    m_pList = &list;
    m_fnBox = boxOf;
    m_Area = area;
    m_bBuilt = false;
  }

  // Calls visit(member) for each member whose box may cross box(), in list
  // order; stops at the first non-zero answer and returns it (else 0).
  template <typename Box, typename Visit>
  int Walk(Box box, Visit visit) {
    int after = -1;
    for (;;) {
      Refresh();
      const cRectD asked = box();
      Find(asked, after);
      bool stale = false;
      for (int i : m_vFound) {
        after = i;
        if (const int r = visit(*m_vMembers[static_cast<size_t>(i)])) return r;
        if (Stale() || !Same(asked, box())) {
          stale = true;
          break;
        }
      }
      if (!stale) return 0;
    }
  }

 private:
  static bool Same(const cRectD& a, const cRectD& b) {
    return a.m_dLeft == b.m_dLeft && a.m_dTop == b.m_dTop && a.m_dRight == b.m_dRight && a.m_dBottom == b.m_dBottom;
  }
  bool Stale() const { return !m_bBuilt || m_nMoves != g_nHitBoxMoves || m_vMembers.size() != m_pList->size(); }
  // A short list is walked whole: its grid would cost more than it saves.
  static constexpr size_t kGridFrom = 8;
  void Refresh() {
    if (!Stale()) return;
    m_vMembers.assign(m_pList->begin(), m_pList->end());
    if (m_vMembers.size() >= kGridFrom) {
      m_vBoxes.clear();
      for (T* m : m_vMembers) m_vBoxes.push_back(m_fnBox(*m));
      m_Grid.Build(m_vBoxes, m_Area);
    }
    m_nMoves = g_nHitBoxMoves;
    m_bBuilt = true;
  }
  void Find(const cRectD& box, int after) {
    if (m_vMembers.size() >= kGridFrom) return m_Grid.Query(box, after, m_vFound);
    m_vFound.clear();
    for (int i = after + 1; i < static_cast<int>(m_vMembers.size()); ++i) m_vFound.push_back(i);
  }

  std::list<T*>* m_pList = nullptr;
  BoxOf m_fnBox = nullptr;
  cRectD m_Area;
  std::vector<T*> m_vMembers;
  std::vector<cRectD> m_vBoxes;
  std::vector<int> m_vFound;
  cHitGrid m_Grid;
  uint64_t m_nMoves = 0;
  bool m_bBuilt = false;
};
