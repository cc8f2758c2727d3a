// Direction choices of the move and shot settings and the direction codes they
// give: 2 left, 3 right, 6 up, 7 down, 8 up-left, 9 down-left, 10 up-right,
// 11 down-right (0 no direction).
#pragma once

// The code of the choice "入力方向" for the player's input index 0..9 (0 no key,
// 1..8 the eight directions, 9 a key that names no direction). With the plain
// flag set, index 0 gives forward and index 9 no direction; with it clear both
// give forward. While a replay plays, the replay's data version decides instead
// for replays of version 779 or older (777 and older plain, 778 and 779 not).
// An index outside 0..9 gives 0.
int DirChoiceToCode(int inputIndex, int plain, int facingRight);
