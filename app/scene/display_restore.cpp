#include "app/scene/display_restore.h"

namespace {
DisplayRestoreHooks g_hooks;
}  // namespace

void SetDisplayRestoreHooks(const DisplayRestoreHooks& hooks) { g_hooks = hooks; }
const DisplayRestoreHooks& GetDisplayRestoreHooks() { return g_hooks; }
