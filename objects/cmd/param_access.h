// Where each bindable parameter of a command lives: one getter and one setter
// per command kind (system commands by their kind + 15), reading and writing
// the same place: an int parameter, the movement or shot settings, or the
// command's own sound.
#pragma once

#include <array>
#include <cstdint>

#include "objects/cmd/cmd_exec.h"

class cFlowCmd;

// Reads parameter p into `value`; false when the command lacks the settings
// record the parameter lives in. A parameter number the kind does not know
// reads 0.
using ParamGetter = bool (*)(cFlowCmd& cmd, int p, int32_t& value);
// Writes parameter p, cut to the width of its place; a parameter number the
// kind does not know, or a missing settings record, takes nothing.
using ParamSetter = void (*)(cFlowCmd& cmd, int p, int32_t value);

// Indexed by command kind 0..39. Kinds 3, 4 and 7 have accessors that read 0
// and write nothing; kinds 0, 1, 8, 16, 18, 23, 27, 28, 37, 38 and 39 have
// none (null).
extern const std::array<ParamGetter, CMD_KIND_COUNT> kParamGetters;
extern const std::array<ParamSetter, CMD_KIND_COUNT> kParamSetters;
