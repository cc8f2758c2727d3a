/*
 * Reads and writes conditions and brings those of older files up to the current numbering. Declare
 * lists the fields a given version stores, Load reads them and then runs Convert when the file is
 * older than DATA_VERSION. Convert goes up through the versions, each step working on the numbers
 * left by the ones before, so its steps cannot be reordered. A cCondList stores its two switches
 * first and its conditions after them.
 */
#include "database/cond.h"

#include <boost/checked_delete.hpp>

void cCond::Declare(int version) {
  AddMember8(&m_cKind);
  AddMember32(&m_nValue);
  if (version < 110) {
    AddMember16(&m_sOldOperand[0]);
    AddMember16(&m_sOldOperand[1]);
  } else {
    AddMember32(&m_nRandMin);
    AddMember32(&m_nRandMax);
    AddMember8(&m_cSubject);
    AddMember8(&m_cItem);
    AddMember8(&m_cLeftSrc);
    AddMember8(&m_cLeftVarKind);
    AddMember16(&m_sNumber);
    // A file from before 973 has no such field, so Convert starts from what the member already
    // holds.
    if (version >= 973) AddMember8(&m_cLeftFlowVar);
    AddMember8(&m_cRightSrc);
    AddMember8(&m_cRightSubject);
    AddMember8(&m_cRightItem);
    AddMember8(&m_cRightVarKind);
    AddMember16(&m_sRightNumber);
    if (version >= 970) AddMember8(&m_cRightFlowVar);
  }
  AddMember8(&m_cOperator);
  if (version >= 43) AddMember8(&m_cValueMode);
  if (version >= 883) {
    AddMember8(&m_cLeftCoord);
    AddMember8(&m_cRightCoord);
  }
  if (version >= 893) {
    AddMember8(&m_cLeftCoordFlag);
    AddMember8(&m_cRightCoordFlag);
  }
  AddMember8(&m_cShape);
}

void cCond::Load(cDataFile& file) {
  cRecord::Load(file);
  if (file.Version() < DATA_VERSION) Convert(file.Version());
}

void cCond::Save(cDataFile& file) { cRecord::Save(file); }

namespace {
// Raises a status item that moved up when new items were inserted before it.
// Only items of a character subject (not `skipSubject`) read as a status move.
void BumpStatusItem(bool isStatus, int8_t subject, int8_t skipSubject, int8_t& item, int from,
                    int by) {
  // With from 10 and by 1, item 9 stays and item 10 becomes 11.
  if (isStatus && subject != skipSubject && item >= from) item = static_cast<int8_t>(item + by);
}
}  // namespace

void cCond::Convert(int v) {
  // Status 2 and status 3 were inserted before the old kind 5.
  if (v < 160 && m_cKind >= 5) m_cKind = static_cast<int8_t>(m_cKind + 2);
  // The step above turns old kinds 5 and up into 7 and up, so kind 6 gets here just from version
  // 160. Operators 0 and 1 trade places, and the else keeps the first change from being undone.
  if (v < 161 && m_cKind == COND_STATUS3 && m_cItem == 2) {
    if (m_cOperator == 0)
      m_cOperator = 1;
    else if (m_cOperator == 1)
      m_cOperator = 0;
  }
  if (m_cKind == COND_STATUS) {
    // Subject 2 is still the system here, and its items keep their numbers. For a character, item
    // 10 of a version 150 file becomes 11, then 12 below 203 and 14 below 883.
    if (v < 168) {
      BumpStatusItem(m_cLeftSrc == 0, m_cSubject, 2, m_cItem, 10, 1);
      BumpStatusItem(m_cRightSrc == 2, m_cRightSubject, 2, m_cRightItem, 10, 1);
    }
    if (v < 203) {
      BumpStatusItem(m_cLeftSrc == 0, m_cSubject, 2, m_cItem, 5, 1);
      BumpStatusItem(m_cRightSrc == 2, m_cRightSubject, 2, m_cRightItem, 5, 1);
    }
  }
  if (v < 210 && m_cKind == COND_STATUS2 && m_cSubject != 2 && m_cItem >= 6) m_cItem++;
  // A distance reuses operand members for its area display: m_cLeftSrc 0 hides the area, while
  // m_cRightSrc and m_cRightSubject 1 turn on drawing while inactive and while hidden.
  if (m_cKind == COND_DISTANCE) {
    if (v < 657) m_cSubject = 0;
    if (v < 745) m_cLeftSrc = 0;
    if (v < 746) {
      m_cRightSrc = 1;
      m_cRightSubject = 1;
    }
  }
  // Target slots 2..4 were inserted before the system.
  if (v < 767 && (m_cKind == COND_STATUS || m_cKind == COND_STATUS2)) {
    // Moves the system from 2 to 5. The item steps above skip subject 2 and the one below skips 5,
    // so this belongs between them.
    if (m_cSubject >= 2) m_cSubject = static_cast<int8_t>(m_cSubject + 3);
    if (m_cRightSubject >= 2) m_cRightSubject = static_cast<int8_t>(m_cRightSubject + 3);
  }
  if (m_cKind == COND_STATUS) {
    if (v < 883) {
      m_cLeftCoord = 0;
      m_cRightCoord = 0;
      BumpStatusItem(m_cLeftSrc == 0, m_cSubject, 5, m_cItem, 6, 2);
      BumpStatusItem(m_cRightSrc == 2, m_cRightSubject, 5, m_cRightItem, 6, 2);
    }
    if (v < 892) {
      m_cLeftCoordFlag = 0;
      m_cRightCoordFlag = 0;
    }
    if (v < 984) {
      // Flow variables went from counting at 0 to counting at 1: 0 becomes 1 (A) and 1 becomes 2
      // (B), but only where the operand is a flow variable.
      if (m_cLeftSrc == 2) m_cLeftFlowVar++;
      if (m_cRightSrc == 4) m_cRightFlowVar++;
    }
    if (v < 985) {
      // Operands of another source still hold 0 after the step above; they get 1, so that the
      // member names a valid variable.
      if (m_cLeftFlowVar == 0) m_cLeftFlowVar = 1;
      if (m_cRightFlowVar == 0) m_cRightFlowVar = 1;
    }
  }
}

void LoadCondList(cDataFile& file, cCondVector& conds) { LoadRecordList(file, conds, cCond()); }

void SaveCondList(cDataFile& file, cCondVector& conds) { SaveRecordList(file, conds); }

void cCondList::Declare(int /*version*/) {
  AddMember8(&m_cSwitch);
  AddMember8(&m_cMode);
}

int64_t cCondList::MinStoredSize(int version) {
  // Uses the same version limit as Load; the two must change together.
  return cRecord::MinStoredSize(version) + (version > 765 ? 4 : 0);  // the condition count
}

void cCondList::Load(cDataFile& file) {
  cRecord::Load(file);
  if (file.Version() > 765) LoadCondList(file, m_vCond);
}

void cCondList::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveCondList(file, m_vCond);
}

void MakeCondList(boost::shared_ptr<cCondList>& list) {
  // Only this pointer is replaced: a list also held by another shared_ptr lives on.
  list = boost::shared_ptr<cCondList>(new cCondList, boost::checked_deleter<cCondList>());
}
