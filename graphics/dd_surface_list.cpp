// Surface containers that grow together with their bitmap descriptors.
#include <iterator>

#include "graphics/dd_surface.h"

namespace {

// The file name stays empty and the width and height stay 0: the entry records how a blank surface
// is made, not its size.
cBmpDesc BlankDesc(int bColorKey, int nDDMemory, int nDTMemoryType, int bShared) {
  cBmpDesc b;
  b.m_bColorKey = bColorKey;
  b.m_nDDMemory = nDDMemory;
  b.m_nMemoryType = nDTMemoryType;
  b.m_bShared = bShared;
  return b;
}

}  // namespace

bool DDAddSurface(cVector<DDSURFACEDATA>& surfaces, cVector<cBmpDesc>& bmps, int nWidth, int nHeight, int bColorKey,
                  int nDDMemory, int nDTMemoryType, int bShared) {
  surfaces.emplace_back();
  bmps.push_back(BlankDesc(bColorKey, nDDMemory, nDTMemoryType, bShared));
  // Both containers have grown by now, so a failed creation still leaves a pair at the same index.
  return DDCreateSurface(&surfaces.back(), nWidth, nHeight, bColorKey, nDDMemory, nDTMemoryType, bShared, 0);
}

bool DDListAddSurface(cList<DDSURFACEDATA>& surfaces, cList<cBmpDesc>& bmps, int nWidth, int nHeight, int bColorKey,
                      int nDDMemory, int nDTMemoryType, int bShared) {
  surfaces.emplace_back();
  bmps.push_back(BlankDesc(bColorKey, nDDMemory, nDTMemoryType, bShared));
  return DDCreateSurface(&surfaces.back(), nWidth, nHeight, bColorKey, nDDMemory, nDTMemoryType, bShared, 0);
}

bool DDListInsertSurface(cList<DDSURFACEDATA>& surfaces, cList<cBmpDesc>& bmps, int nPosition, int nWidth,
                         int nHeight, int bColorKey, int nDDMemory, int nDTMemoryType, int bShared) {
  if (nPosition >= surfaces.Count())
    return DDListAddSurface(surfaces, bmps, nWidth, nHeight, bColorKey, nDDMemory, nDTMemoryType, bShared);
  // In a list of three, position 5 was appended above, and -2 goes to the front.
  if (nPosition < 0) nPosition = 0;
  auto sit = surfaces.emplace(std::next(surfaces.begin(), nPosition));
  // The position is limited to this list's own length, since std::next must not run past its end
  // when it is the shorter one.
  bmps.insert(std::next(bmps.begin(), std::min(nPosition, bmps.Count())),
              BlankDesc(bColorKey, nDDMemory, nDTMemoryType, bShared));
  return DDCreateSurface(&*sit, nWidth, nHeight, bColorKey, nDDMemory, nDTMemoryType, bShared, 0);
}

// The entry is found by address, not by content, and lpSD is dangling after a true result.
bool DDListRemoveSurface(cList<DDSURFACEDATA>& surfaces, cList<cBmpDesc>& bmps, DDSURFACEDATA* lpSD) {
  int position = 0;
  for (auto it = surfaces.begin(); it != surfaces.end(); ++it, ++position) {
    if (&*it != lpSD) continue;
    // The descriptor has no destructor to free its records, so they are released before the entry
    // goes.
    DDReleaseSurface(lpSD);
    surfaces.erase(it);
    if (position < bmps.Count()) bmps.erase(std::next(bmps.begin(), position));
    return true;
  }
  return false;
}
