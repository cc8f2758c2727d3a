// Ranges of the distance conditions: a band around an object on one axis and
// the test of another object's body against it.
#pragma once

class cStageObj;

// [low, high] around the centre of [position, position + size]; a side
// with an extension starts from the object's edge and reaches that far out.
// With fromEdges and no extension the range is the object's own extent.
void RangeAroundCentre(int* low, int* high, int position, int size, int extendLow, int extendHigh, int fromEdges);
// Whether the other object's body (its screen edges pulled in by its graphic
// offset) meets the range on one axis.
bool AxisInRange(int position, int size, int otherNear, int otherFar, int otherOffset, int extendLow, int extendHigh,
                 int fromEdges, int vertical, const cStageObj& other);
