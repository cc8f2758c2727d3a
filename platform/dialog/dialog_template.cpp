/*
 * Converts dialog units to pixels and keeps the registered templates by id in one map, with a
 * mutex around each access to the map.
 */
#include "platform/dialog/dialog_template.h"

#include <map>
#include <memory>
#include <mutex>

namespace plat {

namespace {
std::mutex g_mutex;
std::map<int, std::unique_ptr<DLGTEMPLATE>> g_templates;
}  // namespace

// 10 units give 70 / 4 = 17 pixels across, and 15 / 10 of that count down.
int DialogUnitsToPixelsX(int units) { return units * 7 / 4; }
int DialogUnitsToPixelsY(int units) { return units * 3 / 2; }

void RegisterDialogTemplate(int resourceId, const DLGTEMPLATE& dialogTemplate) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& slot = g_templates[resourceId];
  if (slot) *slot = dialogTemplate;  // keep the address: a running dialog may read it
  else slot = std::make_unique<DLGTEMPLATE>(dialogTemplate);
}

// The pointer outlives the lock: entries are never erased, and registering an id again overwrites
// its template in place.
const DLGTEMPLATE* FindDialogTemplate(int resourceId) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_templates.find(resourceId);
  return it == g_templates.end() ? nullptr : it->second.get();
}

}  // namespace plat
