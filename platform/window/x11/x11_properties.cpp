/*
 * Reads a window's property with one request and hands it on as plain 32-bit values; the other
 * readers here work on that list. A missing property, another type or format and a failed read all
 * come out as an empty list, so callers get 0 or false and cannot tell these cases apart.
 */
#include "platform/window/x11/x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace plat {

std::vector<unsigned long> XWindowItems(Display* display, unsigned long window, const char* property,
                                        unsigned long type) {
  std::vector<unsigned long> items;
  Atom got = 0;
  int format = 0;
  // The request takes at most 4096 items; what a longer property holds beyond them is dropped,
  // since the count left over is not looked at.
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, Window(window), XInternAtom(display, property, False), 0, 4096, False, Atom(type),
                         &got, &format, &count, &after, &data) == Success &&
      data && got == Atom(type) && format == 32) {
    // Xlib hands 32-bit items over as longs, sign-extended: 0xFFFFFFFF (a
    // window on every desktop) would read as a 64-bit all-ones.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) items.push_back(values[i] & 0xFFFFFFFFUL);
  }
  // Outside the check above, because a property of another type or format can still hand back a
  // buffer.
  if (data) XFree(data);
  return items;
}

unsigned long XNamedWindow(Display* display, unsigned long window, const char* property) {
  const std::vector<unsigned long> named = XWindowItems(display, window, property, XA_WINDOW);
  return named.size() == 1 ? named[0] : 0;
}

bool XListsAtom(Display* display, unsigned long window, const char* property, const char* atom) {
  return XAtomListed(display, XWindowItems(display, window, property, XA_ATOM), atom);
}

bool XAtomListed(Display* display, const std::vector<unsigned long>& atoms, const char* atom) {
  const Atom wanted = XInternAtom(display, atom, False);
  return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

}  // namespace plat
