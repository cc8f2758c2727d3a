// Flow commands: one step of a flow, or one of an item's system commands. A
// command has a kind, the kind's int parameters, a text operand, a few common
// fields, optional settings records (movement, attack and summon, conditions)
// and nested flows. The executors of the game objects are indexed by the kind.
//
// The settings records are owned by the command alone: copying a command
// copies them into new records.
#pragma once

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "database/cond.h"
#include "database/ed_move.h"
#include "database/ed_shot.h"
#include "foundation/containers.h"
#include "foundation/record.h"

// Nested flows are held by value; database/flow.h completes cFlow, and code
// that reaches into m_vFlow includes it.
class cFlow;
using cFlowVector = cVector<cFlow>;

class cFlowCmd : public cRecord {
 public:
  int8_t m_cSystem = 0;     // 0: m_cKind indexes CmdKindTable; else SysCmdKindTable
  int8_t m_cKind = 0;
  std::string m_strText;    // message text, expression, or the next stage's path
  int16_t m_sTime = 0;      // tenths of a second; "ソード" recomputes it from the sword type
  int16_t m_sTimeStep = 0;  // added per copy index of the acting character
  int8_t m_cParallel = 0;   // 1: the next command starts at once
  int16_t m_sSound = 0;     // sound effect requested at the start (database sound list)
  int8_t m_cSoundCond = 1;  // 0: always; else only while the character's sound state is set
  int16_t m_sAnime = 0;     // animation run with the command (database animation list)
  cVector<int32_t> m_vParam;  // as many as the kind's table entry gives
  boost::shared_ptr<cEdMove> m_spMove;   // null when the command has none
  boost::shared_ptr<cEdShot> m_spShot;   // "ショット", "ソード" and the summons
  boost::shared_ptr<cCondList> m_spCond; // "フローの操作" always has one
  cFlowVector m_vFlow;      // nested flows

  // Out of line: they need the complete cFlow.
  cFlowCmd();
  cFlowCmd(const cFlowCmd& other);
  cFlowCmd& operator=(const cFlowCmd& other);
  cFlowCmd(cFlowCmd&&) noexcept;
  cFlowCmd& operator=(cFlowCmd&&) noexcept;
  ~cFlowCmd() override;

  // Reset, no settings records, m_cSoundCond 1.
  void SetDefault();

  // The body; move and shot settings, each after an int32 presence word; the
  // condition list likewise from version 764 on; the nested flows; the
  // parameters. Then the conversions of older versions, the removal of
  // test-play flows among the nested ones, and CheckValues.
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  // CheckValues, then the layout Load reads.
  void Save(cDataFile& file) override;

  // Indexes into the database corrected, the parameters fitted to the kind, the
  // sword time recomputed, and the nested flows checked. A kind outside its
  // table becomes 0, a command that does nothing.
  void CheckValues();
  // Palette indexes corrected, here and in the nested flows.
  void ValidateIndices();

 protected:
  void Declare(int version) override;

 private:
  void CopyFields(const cFlowCmd& other);
};

using cCmdVector = cVector<cFlowCmd>;

// int32 count, then each command, every one starting as the default command.
void LoadCmdVector(cDataFile& file, cCmdVector& cmds);
void SaveCmdVector(cDataFile& file, cCmdVector& cmds);

// Brings a command read from a file of the version up to the current data
// version, step by step (both the character and the system numbering).
void ConvertOldCmd(cFlowCmd& cmd, int version);
