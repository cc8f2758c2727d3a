// Handles the game code holds for platform objects.
#pragma once

namespace plat {

struct WindowObject;  // a window owned by a thread, with its procedure
using HWND = WindowObject*;

struct ThreadObject;  // a thread with its message queue
using HTHREAD = ThreadObject*;

}  // namespace plat
