/*
 * Stores one replaceable pair of restore functions; callers get a reference to the stored pair.
 */
#include "app/scene/display_restore.h"

#include "graphics/dd_restore.h"

namespace {
DisplayRestoreHooks g_hooks{DDRestoreSurface, DDRestore};
}  // namespace

void SetDisplayRestoreHooks(const DisplayRestoreHooks& hooks) { g_hooks = hooks; }
const DisplayRestoreHooks& GetDisplayRestoreHooks() { return g_hooks; }
