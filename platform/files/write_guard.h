// Where the program may write: once a project folder is set, nothing is created,
// written, renamed or removed in a folder that lies outside it once links are
// followed (a linked user_data or data folder, or one of their sub-folders).
// Reading through links stays allowed.
#pragma once

#include <string>

namespace plat {

// Told of each refused write: the game path and a short reason ("outside", "link").
using WriteRefusalHook = void (*)(const char* path, const char* reason);

// Writes are kept inside this folder (a game path, normally the current folder
// at start); an empty path lifts the limit. False when the folder cannot be resolved.
bool ConfineWritesTo(const std::string& folder);
void SetWriteRefusalHook(WriteRefusalHook hook);
// The reason ("link", "outside") of the last write refused to this thread,
// hook or not; null when none was since the last call, which clears it.
const char* TakeWriteRefusal();

}  // namespace plat
