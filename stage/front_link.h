// What the stage and the front end reach of each other across the library
// order (the front end is linked above the stage). The stage fills its side
// when its services are installed, the front end its own; until a side is
// filled its calls answer "nothing happened".
#pragma once

// The replay-file dialog and the load behind it: 1 when a replay was chosen and
// loaded, 0 when cancelled (and 0 while the stage has not filled it).
using ReplayLoadRequest = int (*)();
void SetReplayLoadRequest(ReplayLoadRequest request);
int RequestReplayLoad();

// Releases the front end's shared scene work surfaces; the stage scene's
// destructor calls it. Nothing until the front end fills it.
using SceneSurfaceRelease = void (*)();
void SetSceneSurfaceRelease(SceneSurfaceRelease release);
void ReleaseFrontSceneSurfaces();
