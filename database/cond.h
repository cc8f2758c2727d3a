// Conditions and condition lists of the flow model.
//
// A condition is one stored test: a variable compared with a value (kinds 1-3),
// a status compared with another operand (kind 4), a state of a character or of
// the system (kinds 5 and 6), or a distance (kind 7). Evaluating them is the
// work of the game objects; the members below say what each field means.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "foundation/containers.h"
#include "foundation/record.h"

// Condition kinds.
enum eCondKind : int8_t {
  COND_NONE = 0,
  COND_COMMON_VAR = 1,
  COND_STAGE_VAR = 2,
  COND_CHARA_VAR = 3,
  COND_STATUS = 4,
  COND_STATUS2 = 5,
  COND_STATUS3 = 6,
  COND_DISTANCE = 7,
};

class cCond : public cRecord {
 public:
  int8_t m_cKind = 0;          // eCondKind
  int32_t m_nValue = 0;        // compared constant (kinds 1-4); half blocks (kind 7)
  int32_t m_nRandMin = 0;      // random right operand of kind 4, both bounds included
  int32_t m_nRandMax = 0;
  int8_t m_cSubject = 0;       // 0 self (the hero for blocks, items and distances), 1..4 target slot, 5 system
  int8_t m_cItem = 0;          // status item (kinds 4, 5) or state (kind 6)
  int8_t m_cLeftSrc = 0;       // kind 4: 0 status, 1 variable, 2 flow variable
  int8_t m_cLeftVarKind = 0;   // 0 common, 1 stage
  int16_t m_sNumber = 0;       // variable number (kinds 1-3, kind-4 left variable); compared value (kind 5)
  int8_t m_cLeftFlowVar = 0;   // 1 A, 2 B
  int8_t m_cRightSrc = 0;      // kind 4: 0 constant, 1 random, 2 status, 3 variable, 4 flow variable
  int8_t m_cRightSubject = 0;  // as m_cSubject
  int8_t m_cRightItem = 0;     // as m_cItem
  int8_t m_cRightVarKind = 0;  // 0 common, 1 stage
  int16_t m_sRightNumber = 0;  // right variable number (kind 4); extra pixels of the distance (kind 7)
  int8_t m_cRightFlowVar = 0;  // 1 A, 2 B
  int8_t m_cOperator = 0;      // comparison 0..7 (kinds 1-5); 0 is / 1 is not (6); 0 within / 1 outside (7)
  int8_t m_cValueMode = 0;     // kind 4: 0 the value, 1 % of the maximum, 2 % of the current value
  int8_t m_cLeftCoord = 0;     // kind 4 coordinates: 0 relative, 1 stage, 2 screen
  int8_t m_cRightCoord = 0;
  int8_t m_cLeftCoordFlag = 0;  // a variant of the Y coordinate item
  int8_t m_cRightCoordFlag = 0;
  int8_t m_cShape = 0;         // kind 7: 0 horizontal, 1 in front, 2 behind, 3 vertical,
                               // 4 in front vertically, 5 behind vertically, 6 circle

  cCond() { Reset(); }

  // The distance-area display of a kind-7 condition, kept in members the
  // distance test does not use:
  // 0 hidden, 1 shown, 2 shown in test play only ("表示しない", ...).
  int8_t& DisplayMode() { return m_cLeftSrc; }
  int8_t DisplayMode() const { return m_cLeftSrc; }
  // Colour selector 0..7 of the outline.
  int8_t& AreaColour() { return m_cItem; }
  int8_t AreaColour() const { return m_cItem; }
  // Non-zero: the area is also drawn while the character is inactive / hidden.
  int8_t& ShowWhenInactive() { return m_cRightSrc; }
  int8_t ShowWhenInactive() const { return m_cRightSrc; }
  int8_t& ShowWhenHidden() { return m_cRightSubject; }
  int8_t ShowWhenHidden() const { return m_cRightSubject; }

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;

 private:
  void Convert(int version);
  // What files older than version 110 hold in place of the operand members;
  // read and ignored.
  int16_t m_sOldOperand[2] = {};
};

using cCondVector = cVector<cCond>;

// Reads a condition vector: int32 count, then each condition, every one
// starting as a default condition.
void LoadCondList(cDataFile& file, cCondVector& conds);
// Writes a condition vector: int32 count, then each condition.
void SaveCondList(cDataFile& file, cCondVector& conds);

// The optional condition list of a flow command.
class cCondList : public cRecord {
 public:
  uint8_t m_cSwitch = 0;  // 0 the list is off (the command applies untested)
  uint8_t m_cMode = 0;    // 0 all conditions must hold, 1 at least one
  cCondVector m_vCond;

  cCondList() { Reset(); }

  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// Gives a command a new condition list (switch 0, mode 0, no conditions); the
// list it held before is released.
void MakeCondList(boost::shared_ptr<cCondList>& list);
