// The one reader of X window properties for the window layer: lists of 32-bit
// items (windows, atoms, cardinals) as the window manager and the programs
// keep them on their windows. Call inside an X11ErrorTrap: the window may
// have gone.
#pragma once

#include <vector>

struct _XDisplay;

namespace plat {

// The property's items when it is of the type (an atom: XA_WINDOW,
// XA_CARDINAL, XA_ATOM or one of the display's) in 32-bit format, each as
// the 32 bits it is (0xFFFFFFFF stays that); empty when the window has none
// of that kind, or went.
std::vector<unsigned long> XWindowItems(_XDisplay* display, unsigned long window, const char* property,
                                        unsigned long type);

// The one window a property names (such as _NET_SUPPORTING_WM_CHECK); 0 when
// it names none.
unsigned long XNamedWindow(_XDisplay* display, unsigned long window, const char* property);

// The atoms a property lists (_NET_SUPPORTED, _NET_WM_STATE) hold the named one.
bool XListsAtom(_XDisplay* display, unsigned long window, const char* property, const char* atom);
// The atoms read (XWindowItems of XA_ATOM) hold the named one: a list read
// once and asked several times.
bool XAtomListed(_XDisplay* display, const std::vector<unsigned long>& atoms, const char* atom);

}  // namespace plat
