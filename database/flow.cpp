/*
 * Reads, upgrades and writes flows, each made of conditions, key steps and commands. A flow's body
 * comes first, then the three lists in that order, and Load and Save must agree on it. After
 * reading, Load renumbers the triggers of older files and checks the values; database indexes are
 * checked separately through ValidateIndices. The last functions handle whole flow lists and take
 * out the flows meant for test play only.
 */
#include "database/flow.h"

#include <algorithm>

#include "database/flow_load_hooks.h"

// ---- key steps

cByteVecRec::cByteVecRec() {
  Reset();
  // Starts with every key untested, so a new step makes no demand on any key.
  m_vKey.assign(KEY_STEP_KEYS, KEY_NOT_TESTED);
}

void cByteVecRec::Declare(int version) {
  (void)version;
  AddMember8(&m_cRelDir);
  AddMember16(&m_sHoldMin);
  AddMember16(&m_sHoldMax);
  AddMember8(&m_cAnyHold);
  AddMember8(&m_cKeyMode);
}

int64_t cByteVecRec::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + 4;  // the key count
}

void cByteVecRec::Load(cDataFile& file) {
  cRecord::Load(file);
  int32_t n = file.ReadInt32();
  // Tested before the resize, so a damaged count fails the file instead of causing a huge
  // allocation.
  if (n > file.BytesLeft()) {
    file.Fail();
    return;
  }
  // With a count of 0 the present keys stay, which in a new step means all untested.
  if (n > 0) {
    m_vKey.resize(static_cast<size_t>(n));
    file.Read(m_vKey.data(), static_cast<size_t>(n));
  }
}

uint8_t cByteVecRec::KeyState(int entry) const {
  // A file may hold fewer keys than KEY_STEP_KEYS; entries past the end, and negative ones, count
  // as untested instead of being read.
  return entry >= 0 && entry < m_vKey.Count() ? m_vKey[entry] : static_cast<uint8_t>(KEY_NOT_TESTED);
}

void cByteVecRec::Save(cDataFile& file) {
  cRecord::Save(file);
  file.WriteInt32(m_vKey.Count());
  if (!m_vKey.empty()) file.Write(m_vKey.data(), m_vKey.size());
}

void LoadKeyStepVector(cDataFile& file, cVector<cByteVecRec>& steps) {
  LoadRecordList(file, steps, cByteVecRec());
}

// ---- flows

cFlow::cFlow() {
  Reset();
  m_cKeyLeeway = 3;
}

cFlow::cFlow(const cFlow& other) = default;
cFlow::cFlow(cFlow&& other) noexcept = default;
cFlow& cFlow::operator=(const cFlow& other) = default;
// RemoveTestPlayFlows relies on this assignment, as remove_if moves the kept flows forward over
// the dropped ones.
cFlow& cFlow::operator=(cFlow&& other) noexcept = default;
cFlow::~cFlow() = default;

void cFlow::Declare(int version) {
  if (version >= 676) AddStrMembers(&m_strName);
  AddMember8(&m_cId);
  AddMember8(&m_cSwitch);
  AddMember8(&m_cTestPlayOnly);
  AddMember8(&m_cCondMode);
  AddMember8(&m_cCondOnce);
  AddMember8(&m_cTrigger);
  if (version >= 762) AddMember8(&m_cSetPartner);
  if (version >= 767) AddMember8(&m_cPartnerSlot);
  AddMember8(&m_cKeyLeeway);
  AddMember8(&m_cKeyRepeat);
}

int64_t cFlow::MinStoredSize(int version) {
  // Each of the three lists contributes at least its 4-byte count, even when empty.
  return cRecord::MinStoredSize(version) + 4 + 4 + 4;  // the condition, key step and command counts
}

void cFlow::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadCondList(file, m_vCond);
  LoadKeyStepVector(file, m_vKeyStep);
  LoadCmdVector(file, m_vCmd);
  if (file.Version() < DATA_VERSION) ConvertTrigger(file.Version());
  // The name still has to be read from the file, or the fields after it would be taken from the
  // wrong place.
  m_strName.clear();  // the runtime keeps no flow names
  CheckValues();
}

void cFlow::Save(cDataFile& file) {
  CheckValues();
  cRecord::Save(file);
  SaveCondList(file, m_vCond);
  SaveRecordList(file, m_vKeyStep);
  SaveCmdVector(file, m_vCmd);
}

// Trigger kinds were inserted over the versions; each step tests the value the
// one before it left.
void cFlow::ConvertTrigger(int version) {
  // Makes room for a new kind at number from by moving that number and all above it up by one.
  auto bump = [this](int from) {
    if (m_cTrigger >= from) m_cTrigger = static_cast<int8_t>(m_cTrigger + 1);
  };
  // The steps add up, oldest first: trigger 11 of a version 131 file becomes 12 here, 14 in the
  // step for 164, and 15 then 16 in the step for 900.
  if (version <= 131) bump(11);
  if (version < 163 && m_cTrigger != 0) m_cSwitch = 0;
  if (version < 164 && m_cTrigger >= 5) m_cTrigger = static_cast<int8_t>(m_cTrigger + 2);
  if (version < 762 && m_cTrigger >= 18) m_cTrigger = static_cast<int8_t>(m_cTrigger + 3);
  if (version < 900) {
    // Ascending order matters, as each number already counts the kinds inserted before it. An old
    // 3 becomes 4 and then 5, and 20 becomes 21, 22, 23 and 24; the numbers 2, 4, 21 and 23 are
    // left free for the new kinds.
    bump(2);
    bump(4);
    bump(21);
    bump(23);
  }
}

void cFlow::CheckValues() {
  for (cByteVecRec& step : m_vKeyStep) step.CheckValues();
  for (cFlowCmd& cmd : m_vCmd) cmd.CheckValues();
}

// Load does not call this, so the caller chooses when to run it.
void cFlow::ValidateIndices() {
  for (cFlowCmd& cmd : m_vCmd) cmd.ValidateIndices();
}

void LoadFlowVector(cDataFile& file, cFlowVector& flows) { LoadRecordList(file, flows, cFlow()); }

void SaveFlowVector(cDataFile& file, cFlowVector& flows) { SaveRecordList(file, flows); }

void RemoveTestPlayFlows(cFlowVector& flows) {
  // The remaining flows keep their order but move up, so positions noted before the call may no
  // longer match.
  flows.erase(std::remove_if(flows.begin(), flows.end(),
                             [](const cFlow& flow) { return flow.m_cTestPlayOnly != 0; }),
              flows.end());
}

void DropTestPlayFlowsUnlessKept(cFlowVector& flows) {
  if (!KeepTestPlayFlowsOnLoad()) RemoveTestPlayFlows(flows);
}
