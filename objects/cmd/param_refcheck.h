// Reference checks of bound parameters: a parameter that names a database or
// palette entry (a sound, an effect, an item, a summoned block or character,
// a picture, a variable...) takes a bound value only when that entry exists.
#pragma once

#include <cstdint>

class cChara;
class cFlowCmd;

// Whether value v may be written into parameter p of `cmd`, whose kind (a
// system command's kind + 15) is k. Parameters that name no entry, and palette
// or kind selectors of other values, always may.
bool BoundValuePassesRefCheck(const cFlowCmd& cmd, int k, int p, int32_t v, const cChara& chara);
