// Name lists of the flow and command model (each ended by an empty string).
// The runtime keeps them with the data model; the stored numbers index them.
#pragma once

#include "database/name_list.h"

extern const char* const TriggerKindNames[28];      // a flow's trigger kind 0..26
extern const char* const SwitchLetterNames[28];     // "-", "A".."Z": 0 none
extern const char* const SwitchLetterAllNames[28];  // "全て", "A".."Z": 0 all letters
extern const char* const LowerLetterNames[28];      // "-", "a".."z"
extern const char* const FlowOpNames[7];            // operation of "フローの操作"
extern const char* const FlowOpTargetNames[4];      // flows addressed by "フローの操作"
extern const char* const SelfTargetNames[6];        // self or target slot 1..4
extern const char* const SelfTarget2Names[6];       // the same list, kept twice
extern const char* const SelfTargetSysNames[7];     // ... and the system
extern const char* const HeroTargetNames[6];        // the hero or a target slot
extern const char* const HeroTargetSysNames[7];     // ... and the system
extern const char* const ValueSourceNames[4];       // status, variable, flow variable
extern const char* const ValueSource2Names[3];      // status, variable
extern const char* const OperandNames[6];           // constant, random, status, variable, flow variable
extern const char* const Operand2Names[5];          // the same without flow variables
extern const char* const VarScopeNames[3];          // common or stage variable
extern const char* const VarKindNames[5];           // common, stage, character, flow variable
extern const char* const CalcModeNames[4];          // plain, % of the maximum, % of the current value
extern const char* const CoordNames[4];             // relative, stage, screen coordinates
extern const char* const OnNames[2];                // a single on choice
extern const char* const CharaCheckNames[6];        // character state tests
extern const char* const KeyModeNames[4];           // a key step's combination mode
extern const char* const KeyStateNames[4];          // a key step's key entries
extern const char* const NextStageNames[5];         // "ステージクリア": where to go next
extern const char* const NextFacingNames[4];        // facing at the next stage's start
extern const char* const MessagePosNames[12];       // position of a message window
extern const char* const MessageTimeNames[4];       // how long a message or picture shows
extern const char* const TargetChoiceNames[12];     // "ターゲットの設定": which character
extern const char* const SearchRangeNames[4];       // search range for a target
extern const char* const NoTargetNames[3];          // when no character is found
extern const char* const VanishNames[7];            // what "消滅" removes
extern const char* const RangeNames[3];             // on screen or whole stage
extern const char* const PaletteNames[3];           // common or stage palette
extern const char* const CommonPaletteNames[2];     // the common palette only
extern const char* const PicturePosNames[8];        // position of a picture
extern const char* const AnimeRunNames[4];          // normal, reversed, back and forth
extern const char* const ShowNames[4];              // show, hide, toggle

// Name lists of the system commands.
extern const char* const SysFlowChangeNames[4];     // "フローの変更": add, change, delete
extern const char* const SysFlowLetterNames[28];    // "全て削除", "A".."Z"
