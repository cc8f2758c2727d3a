// What start-up connects before anything is loaded: the drawing-mode dialog and
// its caption, the questions the definition loaders ask the shell and the
// project's system data, and the player's options the frame step reads.
#pragma once

void ConnectStartupHooks();
