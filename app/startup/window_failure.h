// What the player is told when the game's window cannot be made: the cause
// the display layer found (no X display, a server that refused, SDL's own
// words), in Japanese and English.
#pragma once

#include <string>

// The box's text: "ウインドウが生成出来ません！", then the cause in Japanese
// and, after a blank line, in English. Without a known cause, the first line alone.
std::string WindowFailureText();
