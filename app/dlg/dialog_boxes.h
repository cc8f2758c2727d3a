// Puts the dialog layer's boxes behind every box of the program: the video
// layer's message box, the foundation's error box and its yes/no question.
// The window thread calls it once at start, before any box can be shown.
#pragma once

void InstallDialogBoxes();
