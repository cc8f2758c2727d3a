// The program's own XGetGeometry (x_geometry.cpp), found by every library
// the program loads before the X library's, which it calls in turn.
#pragma once

namespace plat {

// For tests: the X library's XGetGeometry taken as not found (as when
// dlsym finds none), or found again.
void PretendLibraryGeometryReadMissing(bool missing);

}  // namespace plat
