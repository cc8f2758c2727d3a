// Firing: the volleys of the shot command and the placements of the summon
// commands share one geometry from the command's shot settings: a direction,
// an angle, offsets, a formation that lays out one group of objects and the
// repetitions of that group. Angles are degrees: 0 left, 90 up, 180 right,
// 270 down; the velocity for an angle a is (-cos a x s, -sin a x s).
#pragma once

#include "objects/shot/shot.h"

// The direction code of a direction choice for the owner (0 when the choice
// names none).
int ShotDirCode(int choice, const cChara& owner);
// The base angle of a direction code (0 for codes without one).
int ShotBaseAngle(int code);

// The angle toward the owner's target (the settings' target slot) from a
// point in stage pixels, + 0.5 so that truncation rounds it; may set the
// spawn speed when the scroll must be made up for.
double AimAngle(double x, double y, cChara& owner, const cEdShot& settings, ShotSpawn& spawn);

// A formation places its objects through SpawnShot.
using ShotFormation = void (*)(cChara& owner, int kind, const cEdShot& settings, ShotSpawn& spawn);
inline constexpr int kShotFormations = 6;
extern const ShotFormation ShotFormationTable[kShotFormations];

// One object of a formation by the command kind: 11 a shot added to the
// stage's lists and linked; 13, 14, 15 a block, character or item summoned
// through the stage; 12 and others nothing.
void SpawnShot(cChara& owner, int kind, const cEdShot& settings, ShotSpawn& spawn);

// The volleys of one execution of a shot command (repetitions 0 to the
// settings' "repetitions minus 1", inclusive).
void FireShots(cChara& owner, const cEdShot& settings);

// The summon commands: the palette entry must exist; a character is
// summoned only when its definition is an ordinary character.
void PlaceSummonBlock(cChara& owner, const cEdShot& settings);
void PlaceSummonChara(cChara& owner, const cEdShot& settings);
void PlaceSummonItem(cChara& owner, const cEdShot& settings);
