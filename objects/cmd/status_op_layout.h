// The 25 int32 parameters of the status operation ("ステータスの操作", command
// kind 22, system kind 7): where each setting lives. The status operation, the
// parameter bindings and the project builder all read these names.
//
// How each place is known. Two witnesses fix most rows:
//  (B) the binding accessors of kind 22 and their reference checks (bindable
//      parameters 0..4: "変数（左辺）", "定数", "乱数の最小値", "乱数の最大値",
//      "変数（右辺）");
//  (C) the conversions of older command data (database/cmd_conversions.cpp),
//      which name parameters as they stood at each data version. Two inserts
//      moved them: version 969 inserted at 14 (the operand's flow variable),
//      version 973 inserted at 5 with the old value copied (the destination's
//      flow variable). So an index i of a file before 969 is today's i for
//      i < 5, i + 1 for 5 <= i < 14 and i + 2 for i >= 14; an index of a file
//      of 969..972 is today's i + 1 for i >= 5.
//
// | no | setting                                        | evidence |
// |----|------------------------------------------------|----------|
// |  0 | destination: 0 status, 1 variable, 2 flow var  | (B) the checks of bindable 0 branch on it (0 status, 1 variable, 2 flow variable); (C) 168, 203, 767, 882 test "P0 = 0" before renumbering a status item |
// |  1 | destination variable: 0 common, 1 stage        | (B) bindable 0 with P0 = 1 checks the common (P1 = 0) or stage (P1 = 1) variables |
// |  2 | destination variable number, or the character  | (B) bindable 0 reads and writes P2 unless P0 = 2; its check against the character's variables when P0 = 0, P3 != 5, P4 = 0 |
// |    | variable's index when the status is 0          |          |
// |  3 | destination object: 0 self, 1..4 target, 5 sys | (B) "P3 is not 5 (not the system)"; (C) 767 moves the system from 2 to 5 (bump P3 over 1 by 3) when three target slots came in |
// |  4 | destination status item                        | (B) "P4 = 0 (character variable)"; (C) 168, 203, 882 renumber P4 when items were inserted (882: X and Y became items 6 and 7) |
// |  5 | destination flow variable: 1 A, 2 B            | (B) bindable 0 reads P5 when P0 = 2 and checks it is at most 2; (C) 973 inserts it, 984 adds 1 when P0 = 2, 985 turns 0 into 1 |
// |  6 | operator: 0 =, 1 +, 2 -, 3 x, 4 /, 5 rem, 6 %  | (C) 973's insert at 5 shifted the older P5 here: before 973 the only place between the destination (0..4) and the operand kind (old P6, today P7), where the editor's left side, operator, right side order puts the operator; no step ever renumbers it, as none touched the operator list |
// |  7 | operand kind: 0 const, 1 random, 2 status,     | (B) bindable 4 branches on P7 (2 status, 3 variable, 4 flow variable); (C) old P6 in 168, 203, 767, 882 ("P6 = 2" before renumbering the operand's status item), 984 tests P7 = 4 |
// |    | 3 variable, 4 flow variable                    |          |
// |  8 | constant                                       | (B) bindable 1 "定数" |
// |  9 | random bound one                               | (B) bindable 2 "乱数の最小値" |
// | 10 | random bound two                               | (B) bindable 3 "乱数の最大値" |
// | 11 | operand variable: 0 common, 1 stage            | (B) bindable 4 with P7 = 3 checks the variables chosen by P11 |
// | 12 | operand variable number, or the character      | (B) bindable 4 reads P12 unless P7 = 4; checked against the character's variables when P7 = 2, P13 != 5, P14 = 0 |
// |    | variable's index when the operand status is 0  |          |
// | 13 | operand object: 0 self, 1..4 target, 5 sys     | (B) "P13 != 5"; (C) old P12: 767 bumps it over 1 by 3 |
// | 14 | operand status item                            | (B) "P14 = 0"; (C) old P13: 168, 203, 882 renumber it |
// | 15 | operand flow variable: 1 A, 2 B                | (C) 969 inserts it (0) at old 14, 973 moves it to 15; 984 adds 1 when P7 = 4, 985 turns 0 into 1; (B) bindable 4 reads P15 when P7 = 4 (see the note below) |
// | 16 | percent: the operand as a share of the current | older than every conversion (old P14); the order the operation uses its settings in: after the operator come the percent setting, the HP and SP mode, the gauge, the invincible skip, the coordinates and the report, and the rows known here (6, 20, 22, 24) rise in that order, so 16..19 take the four in turn |
// |    | value ("現在値に対する％で指定")                |          |
// | 17 | HP and SP percent mode: 0 plain, 1 share of    | old P15; as row 16 |
// |    | the maximum, 2 share of the current value      |          |
// | 18 | HP and SP: show the gauge                      | old P16; as row 16 |
// | 19 | skip an invincible character (fail)            | old P17; as row 16 |
// | 20 | destination coordinate mode: 0 relative,       | (C) 882, the version that made X and Y items, sets old P18 (today 20) and old P19 (today 21) to 0 "相対座標"; left before right, as the status condition stores its two coordinate modes of the same release |
// |    | 1 stage, 2 screen                              |          |
// | 21 | operand coordinate mode (as 20)                | as row 20 |
// | 22 | destination Y reference: 0 centre, 1 bottom,   | (C) 892 sets old P20 (today 22) to 2 and old P21 (today 23) to 0; 892 also set every warp's reference to 2, and the destination's Y is placed by a warp that takes this reference, so older data keep the warp's placement; the operand's reading kept the centre (0) |
// |    | 2 bottom when walking, centre when flying      |          |
// | 23 | operand Y reference (as 22)                    | as row 22 |
// | 24 | report: A = 1 and B = the change, A = 2 and    | (C) 971, the version that gave most commands their "write the result" switch, sets P23 of that time (today 24, after 973's insert) to 0 |
// |    | B = 0 on failure                               |          |
//
// Note on bindable 4 ("変数（右辺）"): the accessor reads and writes P15 when
// P7 = 4 (the operand's flow variable, as the 984 and 985 conversions show)
// and P12 otherwise; the status operation reads the same places.
#pragma once

enum eStatusOpParam : int {
  SOP_DEST = 0,            // 0 a status, 1 a variable, 2 a flow variable
  SOP_DEST_VAR_SCOPE = 1,  // 0 common, 1 stage
  SOP_DEST_VAR = 2,        // variable number, or the character variable's index
  SOP_DEST_OBJECT = 3,     // 0 self, 1..4 target slot, 5 the system
  SOP_DEST_ITEM = 4,       // status item
  SOP_DEST_FLOW_VAR = 5,   // 1 A, 2 B
  SOP_OPERATOR = 6,        // eValueOp
  SOP_OPERAND = 7,         // eStatusOperand
  SOP_CONSTANT = 8,
  SOP_RAND_A = 9,
  SOP_RAND_B = 10,
  SOP_OPD_VAR_SCOPE = 11,  // 0 common, 1 stage
  SOP_OPD_VAR = 12,        // variable number, or the character variable's index
  SOP_OPD_OBJECT = 13,     // 0 self, 1..4 target slot, 5 the system
  SOP_OPD_ITEM = 14,       // status item
  SOP_OPD_FLOW_VAR = 15,   // 1 A, 2 B
  SOP_PERCENT = 16,        // the operand as a share of the current value
  SOP_HPSP_MODE = 17,      // 0 plain, 1 share of the maximum, 2 of the current
  SOP_SHOW_GAUGE = 18,     // HP and SP: show the gauge
  SOP_SKIP_INVINCIBLE = 19,
  SOP_DEST_COORD = 20,     // 0 relative, 1 stage, 2 screen
  SOP_OPD_COORD = 21,
  SOP_DEST_YREF = 22,      // 0 centre, 1 bottom, 2 bottom when walking
  SOP_OPD_YREF = 23,
  SOP_REPORT = 24,
  SOP_PARAM_COUNT = 25,
};

// Destination kinds (SOP_DEST).
enum eStatusDest : int { SOP_DEST_STATUS = 0, SOP_DEST_VARIABLE = 1, SOP_DEST_FLOWVAR = 2 };

// Operand kinds (SOP_OPERAND).
enum eStatusOperand : int {
  SOP_OPD_CONST = 0,
  SOP_OPD_RANDOM = 1,
  SOP_OPD_STATUS = 2,
  SOP_OPD_VARIABLE = 3,
  SOP_OPD_FLOWVAR = 4,
};

// The system as the object of a status.
inline constexpr int kStatusObjectSystem = 5;
