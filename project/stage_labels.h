// The vocabulary the editor shows for a stage's settings. Each table ends with
// an empty text. Play reads none of them.
#pragma once

extern const char* const ScrollModeNames[];
extern const char* const ExpandXNames[];
extern const char* const ExpandYNames[];
extern const char* const HitLevelNames[];
extern const char* const ShotHitLevelNames[];
extern const char* const BoxPlacementNames[];
extern const char* const HitPlacementNames[];
extern const char* const BoxDisplayNames[];
extern const char* const BoxColourNames[];
extern const char* const AxisNames[];
