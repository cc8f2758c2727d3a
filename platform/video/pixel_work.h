// The verification switch of the headless run: with pixel work skipped, the
// devices take every call, check it and keep the state it sets (render
// states, textures, targets, scenes, palettes, flips) and answer as they
// would, but leave the pixels alone: no triangle is rasterised, no clear,
// blit or fill writes, and presented frames are not converted (their pixels
// are left as they were). What the game computes from its own state is the
// same; what it would read back from the pixels is not.
#pragma once

namespace plat {

void SetPixelWorkSkipped(bool skipped);
bool PixelWorkSkipped();

}  // namespace plat
