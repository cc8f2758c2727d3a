/*
 * Passes the game's joystick calls to whichever back end is installed, and implements the scripted
 * one. Each call takes its own reference to the back end under a lock and then queries it with
 * that lock released. The scripted devices have a separate mutex, so a script can change them
 * while another thread reads.
 */
#include "platform/input/joystick.h"

#include <mutex>

#include "platform/input/joystick_scripted.h"

namespace plat {
namespace {

std::mutex g_backendMutex;
std::shared_ptr<JoystickBackend> g_backend;

std::shared_ptr<JoystickBackend> Backend() {
  // The returned copy keeps a back end alive through a call even if another thread replaces it
  // meanwhile.
  std::lock_guard<std::mutex> lock(g_backendMutex);
  return g_backend;
}

}  // namespace

void SetJoystickBackend(std::shared_ptr<JoystickBackend> backend) {
  std::lock_guard<std::mutex> lock(g_backendMutex);
  g_backend = std::move(backend);
}

std::shared_ptr<JoystickBackend> CurrentJoystickBackend() { return Backend(); }

uint32_t joyGetNumDevs() {
  auto backend = Backend();
  return backend ? backend->NumDevs() : 0;
}

uint32_t joyGetPosEx(uint32_t id, JOYINFOEX* info) {
  auto backend = Backend();
  if (!info) return JOYERR_PARMS;
  if (!backend || id >= backend->NumDevs()) return JOYERR_PARMS;
  return backend->GetPos(id, *info);
}

uint32_t joyGetDevCaps(uint32_t id, JOYCAPS* caps) {
  auto backend = Backend();
  if (!caps) return JOYERR_PARMS;
  // The null test must come first, as the id is checked against the back end's own count: with 16
  // ids, id 16 is refused here.
  if (!backend || id >= backend->NumDevs()) return JOYERR_PARMS;
  return backend->GetCaps(id, *caps);
}

// Scripted back end.

void ScriptedJoysticks::Plug(uint32_t id, const JOYCAPS& caps) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id >= kJoystickIds) return;
  // Plugging in again also recentres the reading, but a failure set by FailCaps stays in force.
  devices_[id] = Device{true, caps, JOYINFOEX{}};
}

void ScriptedJoysticks::Unplug(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The old reading and capabilities stay stored, hidden by the cleared flag until Plug overwrites
  // them.
  if (id < kJoystickIds) devices_[id].plugged = false;
}

void ScriptedJoysticks::SetPos(uint32_t id, const JOYINFOEX& pos) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id < kJoystickIds) devices_[id].pos = pos;
}

void ScriptedJoysticks::FailCaps(uint32_t id, bool fail) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id < kJoystickIds) failCaps_[id] = fail;
}

uint32_t ScriptedJoysticks::GetPos(uint32_t id, JOYINFOEX& info) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id >= kJoystickIds) return JOYERR_PARMS;
  if (!devices_[id].plugged) return JOYERR_UNPLUGGED;
  info = devices_[id].pos;
  return JOYERR_NOERROR;
}

uint32_t ScriptedJoysticks::GetCaps(uint32_t id, JOYCAPS& caps) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id >= kJoystickIds) return JOYERR_PARMS;
  // A forced failure gives the same result as an absent device, while GetPos still answers for it.
  if (!devices_[id].plugged || failCaps_[id]) return JOYERR_UNPLUGGED;
  caps = devices_[id].caps;
  return JOYERR_NOERROR;
}

}  // namespace plat
