/*
 * Holds the one display record, which callers change through the returned reference.
 */
#include "platform/video/display.h"

namespace plat {

namespace {
DisplayInfo g_info;
}

DisplayInfo& GetDisplayInfo() { return g_info; }
void ResetDisplayInfo() { g_info = DisplayInfo{}; }

}  // namespace plat
