// The X library's XGetGeometry as this program and every library it loads
// call it: the program's own definition is found first (it is exported from
// the program; platform/window/x11/link.cmake). A read that fails (the
// window is gone: another program destroyed it) hands back zeros, not what
// lay in the caller's memory. Mesa's OpenGL drawn in software (llvmpipe
// under GLX) reads a window's size so before it draws and never looks at the
// result: with a window that had just gone it drew into buffers of a size it
// never read, and its rasterizer's threads crashed. Should the library's own
// read not be found, every read fails so, and the report says it once.
#include "platform/window/x11/x_geometry.h"
#include "platform/window/x11/x_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<bool> g_pretendMissing{false};

using GeometryRead = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);

GeometryRead LibraryRead() {
  static const GeometryRead read = reinterpret_cast<GeometryRead>(dlsym(RTLD_NEXT, "XGetGeometry"));
  return g_pretendMissing ? nullptr : read;
}

template <typename T>
void Zero(T* value) {
  if (value) *value = 0;
}

}  // namespace

void plat::PretendLibraryGeometryReadMissing(bool missing) { g_pretendMissing = missing; }

extern "C" __attribute__((visibility("default"))) Status XGetGeometry(Display* display, Drawable drawable,
                                                                      Window* root, int* x, int* y, unsigned* width,
                                                                      unsigned* height, unsigned* border,
                                                                      unsigned* depth) {
  const GeometryRead read = LibraryRead();
  if (!read)
    plat::ReportXLibraryFault(
        "X Library : XGetGeometry not found in the X library; every window's size reads as none; the game goes on");
  const Status status = read ? read(display, drawable, root, x, y, width, height, border, depth) : 0;
  if (status == 0) {
    Zero(root);
    Zero(x);
    Zero(y);
    Zero(width);
    Zero(height);
    Zero(border);
    Zero(depth);
  }
  return status;
}
