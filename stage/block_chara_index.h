// The block characters among the stage's ordinary characters, in list order.
// The contact of every character with the block characters asks for them
// several times a sub-step; walking the whole character list each time made
// a stage of many characters quadratic. While a walk over the lists runs (a
// cNpcWalk is alive) no character leaves the list and new ones are only
// appended, so the index found once stays right until the list grows; outside
// walks it is found again on every request.
#pragma once

#include <cstddef>
#include <vector>

class cNpc;

class cBlockCharaIndex {
 public:
  // The characters whose definition makes them block characters, in list
  // order. `keep`: a walk runs, so a list of the same length is unchanged.
  const std::vector<cNpc*>& Get(bool keep);
  // Drops what was found (a character left the list, or the list was emptied).
  void Forget() { m_bKnown = false; }

 private:
  std::vector<cNpc*> m_vCharas;
  size_t m_nListSize = 0;
  bool m_bKnown = false;
};
