// Debug outlines of the distance conditions of the characters on the view.
#pragma once

struct DDSURFACEDATA;

// Draws every shown distance condition of the living characters on the view
// (their own conditions, then their flows'), and advances the colour phase.
void DrawDistanceCondAreas(DDSURFACEDATA* target);
// The phase counter 0..31 of the outline colours.
int DistanceAreaPhase();
void SetDistanceAreaPhase(int phase);
// Lets go of the work surface of large circles.
void ReleaseDistanceAreaSurface();
