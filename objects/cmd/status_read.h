// Reading a status of a character or of the game as an operand or a
// left-hand side, and the objects that name them.
#pragma once

#include <cstdint>

class cChara;

// The character an object number names: 0 the character itself, 1..4 its
// target slots (null when empty); null for any other number.
cChara* StatusObjectChara(cChara* self, int object);

// An unlimited lives count as read: 100, or 0 in older games.
int32_t UnlimitedLivesReading();
// A system value as read: the stage time is 0 while the stage's timer is
// off. `unlimited` tells that the lives count is unlimited.
int32_t ReadSysStatus(int status, bool* unlimited = nullptr);

// A character status as read, the coordinates in the mode (relative to
// `self`) with the y reference.
int32_t ReadCharaStatus(cChara& c, cChara* self, int status, int varIndex, int coordMode, int yRef);
