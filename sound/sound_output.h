// The audio output shared by sound effects and music: opened by whichever starts
// first. Without a device the game goes on silent; the reason is reported once.
#pragma once

bool OpenSoundOutput();
