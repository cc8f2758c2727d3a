/*
 * Asks the server for the cursor's current image and scans its alpha values, stopping at the first
 * non-zero one.
 */
#include "support/x_cursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include "support/x_error_trap.h"

namespace testing_support {

CursorSeen CursorNow(Display* display) {
  if (!display) return CursorSeen::kUnknown;
  TrappedXErrors trap(display);
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display, &event, &error)) return CursorSeen::kUnknown;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return CursorSeen::kUnknown;
  bool visible = false;
  // The top byte is alpha: 0x80000000 gives 0x80 and counts as visible, 0x00FFFFFF gives 0; an
  // empty image stays hidden.
  for (int i = 0; i < int(image->width) * int(image->height) && !visible; ++i) visible = (image->pixels[i] >> 24) != 0;
  XFree(image);
  return visible ? CursorSeen::kShown : CursorSeen::kHidden;
}

}  // namespace testing_support
