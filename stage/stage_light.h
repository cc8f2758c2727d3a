// The darkness over the stage with a window around the hero (heroes with a
// light shape): a mask of colour 16 with a hole of the light radius at its
// centre, drawn by the hero over the frame with transparency.
#pragma once

struct DDSURFACEDATA;

// A larger radius shows the same picture while the hero is on the screen
// (800 is the screen's diagonal); a radius from a status would otherwise ask
// for a surface of terabytes.
inline constexpr int kMaxLightRadius = 800;

// The mask's size for a radius (the radius cut to 0..kMaxLightRadius).
int LightMaskWidth(int radius);
int LightMaskHeight(int radius);

// Makes the mask for a radius and a light shape (1, 2 circles, others a
// square); null when the surface could not be made.
DDSURFACEDATA* BuildLightMask(int radius, int shape);
void ReleaseLightSurfaces();
