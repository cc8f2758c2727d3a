// Flows: the event-driven scripts of a character. A flow has a trigger kind
// that says when it may start, optional conditions and an optional key-input
// sequence that must hold, and the commands it runs once started. Running flows
// is the work of the game objects; the members say what each field means there.
//
// A flow owns its conditions, key steps and commands by value: copying a flow
// copies all three (commands deep-copy their settings).
#pragma once

#include <cstdint>
#include <string>

#include "database/cond.h"
#include "database/flow_cmd.h"
#include "foundation/containers.h"
#include "foundation/record.h"

// The number of key entries of a key step: ten direction entries (1 left,
// 2 right, 3 up, 4 down, 5 up-left, 6 down-left, 7 up-right, 8 down-right, 0 and
// 9 further states of the direction history), then nine buttons.
inline constexpr int KEY_STEP_KEYS = 19;

// Key entry states ("--", "押", "離").
enum eKeyStepState : uint8_t { KEY_NOT_TESTED = 0, KEY_HELD = 1, KEY_RELEASED = 2 };

// One step of a flow's key-input sequence.
class cByteVecRec : public cRecord {
 public:
  // eKeyStepState per key entry, as many as the file stored (KEY_STEP_KEYS
  // in a new step): read them through KeyState.
  cVector<uint8_t> m_vKey;
  int8_t m_cRelDir = 0;     // 1: directions relative to the facing (mirrored while facing left)
  int16_t m_sHoldMin = 0;   // a held key passes when held at least this many frames ...
  int16_t m_sHoldMax = 0;   // ... and at most this many
  int8_t m_cAnyHold = 0;    // non-zero: a held key passes after any duration
  int8_t m_cKeyMode = 0;    // 0 all tested entries pass, 1 at least one, 2 exactly one

  // Reset, with KEY_STEP_KEYS entries all KEY_NOT_TESTED.
  cByteVecRec();

  void CheckValues() {}
  // The state of key entry `entry`; KEY_NOT_TESTED for an entry the step does
  // not hold (a step stored with fewer keys tests only those it has).
  uint8_t KeyState(int entry) const;
  // The body, then int32 n and n key bytes: the keys become exactly those. A
  // stored n of 0 or less leaves the keys as they were. Save writes them back
  // as loaded.
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

class cFlow : public cRecord {
 public:
  std::string m_strName;    // the editor's name; emptied after every load
  int8_t m_cId = 0;         // 0 none; addressed by the flow operation and by id-filtered firing
  int8_t m_cSwitch = 0;     // 0 none, 1..26 "A".."Z"; with trigger 0 the flow is skipped while set
  int8_t m_cTestPlayOnly = 0;  // the flow exists only during test play
  int8_t m_cCondMode = 0;   // 0 all conditions must hold, 1 one is enough
  int8_t m_cCondOnce = 0;   // once the conditions have held they are not tested again
  int8_t m_cTrigger = 0;    // trigger kind (TriggerKindNames)
  int8_t m_cSetPartner = 0; // the trigger's partner goes into target slot m_cPartnerSlot
  int8_t m_cPartnerSlot = 0;  // 0..3 "ターゲット1".."ターゲット4"
  int8_t m_cKeyLeeway = 3;  // key-history entries the matcher may pass over per step
  int8_t m_cKeyRepeat = 0;  // 0: the key sequence fires once when it becomes true; else every frame
  cCondVector m_vCond;      // combined by m_cCondMode; empty always holds
  cVector<cByteVecRec> m_vKeyStep;  // the last step is matched against the newest input
  cVector<cFlowCmd> m_vCmd; // in execution order

  // Reset, key leeway 3: the default flow every loader starts from.
  cFlow();
  cFlow(const cFlow& other);
  cFlow(cFlow&& other) noexcept;
  cFlow& operator=(const cFlow& other);
  cFlow& operator=(cFlow&& other) noexcept;
  ~cFlow() override;

  // The body, the conditions, the key steps and the commands; then the
  // conversions of older versions, the name emptied and CheckValues.
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  // CheckValues, then the body and the three child lists.
  void Save(cDataFile& file) override;
  // The value checks of every condition, key step and command.
  void CheckValues();
  // The palette checks of every command.
  void ValidateIndices();

 protected:
  void Declare(int version) override;

 private:
  void ConvertTrigger(int version);
};

// int32 count, then each flow, every one starting as the default flow.
void LoadFlowVector(cDataFile& file, cFlowVector& flows);
void SaveFlowVector(cDataFile& file, cFlowVector& flows);
// int32 count, then each key step, every one starting as the default step.
void LoadKeyStepVector(cDataFile& file, cVector<cByteVecRec>& steps);

// Erases every flow marked test-play only, keeping the order of the rest.
void RemoveTestPlayFlows(cFlowVector& flows);
// What a loader does after reading a flow vector: RemoveTestPlayFlows, unless
// the program was started by the editor or the project keeps such flows.
void DropTestPlayFlowsUnlessKept(cFlowVector& flows);
