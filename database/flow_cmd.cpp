/*
 * Loads, saves and copies flow commands. A stored command is the declared body, then two or three
 * optional settings records, the nested flows and the parameters; Load, Save and MinStoredSize
 * must agree on that layout. Nested flows hold commands of their own, so loading, saving and
 * copying recurse through cFlow. Load converts old data before it checks values, and Save checks
 * before it writes.
 */
#include "database/flow_cmd.h"

#include "database/flow.h"
#include "database/flow_load_hooks.h"

void cFlowCmd::Declare(int version) {
  (void)version;
  AddMember8(&m_cSystem);
  AddMember8(&m_cKind);
  AddStrMembers(&m_strText);
  AddMember16(&m_sTime);
  AddMember16(&m_sTimeStep);
  AddMember8(&m_cParallel);
  AddMember16(&m_sSound);
  AddMember8(&m_cSoundCond);
  AddMember16(&m_sAnime);
}

void cFlowCmd::SetDefault() {
  Reset();
  m_spMove.reset();
  m_spShot.reset();
  m_spCond.reset();
  m_cSoundCond = 1;
}

cFlowCmd::cFlowCmd() { SetDefault(); }
cFlowCmd::cFlowCmd(const cFlowCmd& other) : cRecord(other) { CopyFields(other); }
cFlowCmd::cFlowCmd(cFlowCmd&&) noexcept = default;
cFlowCmd& cFlowCmd::operator=(cFlowCmd&&) noexcept = default;
cFlowCmd::~cFlowCmd() = default;

cFlowCmd& cFlowCmd::operator=(const cFlowCmd& other) {
  // CopySettings releases the target before it reads the source, so a command assigned to itself
  // would lose its settings without this return.
  if (this == &other) return *this;
  cRecord::operator=(other);
  CopyFields(other);
  return *this;
}

namespace {

// The target gets its own copy of the source's settings record, or none.
template <typename T>
void CopySettings(boost::shared_ptr<T>& target, const boost::shared_ptr<T>& source,
                  void (*make)(boost::shared_ptr<T>&)) {
  target.reset();
  if (!source) return;
  make(target);
  *target = *source;
}

}  // namespace

// The list is kept by hand: a field left out here would not reach the copy.
void cFlowCmd::CopyFields(const cFlowCmd& other) {
  m_cSystem = other.m_cSystem;
  m_cKind = other.m_cKind;
  m_vParam = other.m_vParam;
  m_strText = other.m_strText;
  CopySettings(m_spMove, other.m_spMove, MakeEdMove);
  CopySettings(m_spShot, other.m_spShot, MakeEdShot);
  CopySettings(m_spCond, other.m_spCond, MakeCondList);
  m_sTime = other.m_sTime;
  m_sTimeStep = other.m_sTimeStep;
  m_cParallel = other.m_cParallel;
  m_sSound = other.m_sSound;
  m_cSoundCond = other.m_cSoundCond;
  m_sAnime = other.m_sAnime;
  m_vFlow = other.m_vFlow;
}

namespace {

// An int32 presence word; when non-zero a fresh record with its defaults reads
// its body. The old record is released either way.
template <typename T>
void LoadSettings(cDataFile& file, boost::shared_ptr<T>& settings, void (*make)(boost::shared_ptr<T>&)) {
  settings.reset();
  if (file.ReadInt32() == 0 || file.Failed()) return;
  const int64_t minSize = MinBodySize<T>(file.Version());
  // A file too short for the smallest body fails before a record is made, so the pointer stays
  // null.
  if (file.BytesLeft() < minSize) {
    file.Fail();
    return;
  }
  make(settings);
  LoadElement(file, *settings, minSize);
}

template <typename T>
void SaveSettings(cDataFile& file, const boost::shared_ptr<T>& settings) {
  file.WriteInt32(settings ? 1 : 0);
  if (settings) settings->Save(file);
}

// The version from which commands store the presence word of a condition list.
constexpr int kCondListVersion = 764;

}  // namespace

int64_t cFlowCmd::MinStoredSize(int version) {
  // The presence words of the settings, the nested flow count and the parameter count.
  const int settings = version >= kCondListVersion ? 3 : 2;
  // From version 764 on this adds 4 * 3 + 4 + 4 = 20 bytes to the body, before that 16.
  return cRecord::MinStoredSize(version) + 4 * settings + 4 + 4;
}

void cFlowCmd::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadSettings(file, m_spMove, MakeEdMove);
  LoadSettings(file, m_spShot, MakeEdShot);
  // Older files have no word here; reading one would swallow the nested flow count.
  if (file.Version() >= kCondListVersion) LoadSettings(file, m_spCond, MakeCondList);
  LoadFlowVector(file, m_vFlow);
  const int32_t n = file.ReadInt32();
  // Tested before the resize, so a damaged count cannot ask for huge memory: with 10 bytes left, 2
  // parameters pass and 3 fail.
  if (n > file.BytesLeft() / 4) {
    file.Fail();
  } else if (n > 0) {
    m_vParam.resize(static_cast<size_t>(n));
    for (int32_t& p : m_vParam) p = file.ReadInt32();
  }
  // Conversion goes first, as CheckValues cuts or pads the parameters to the current kind's count.
  if (file.Version() < DATA_VERSION) ConvertOldCmd(*this, file.Version());
  DropTestPlayFlowsUnlessKept(m_vFlow);
  CheckValues();
}

void cFlowCmd::Save(cDataFile& file) {
  CheckValues();
  cRecord::Save(file);
  SaveSettings(file, m_spMove);
  SaveSettings(file, m_spShot);
  SaveSettings(file, m_spCond);
  SaveFlowVector(file, m_vFlow);
  file.WriteInt32(m_vParam.Count());
  for (int32_t p : m_vParam) file.WriteInt32(p);
}

void LoadCmdVector(cDataFile& file, cCmdVector& cmds) { LoadRecordList(file, cmds, cFlowCmd()); }

void SaveCmdVector(cDataFile& file, cCmdVector& cmds) { SaveRecordList(file, cmds); }
