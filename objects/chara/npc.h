// An ordinary character of a stage (enemies, block characters, allies and
// summoned characters): a character that may carry an item, which hero 0
// receives when it dies, and that wakes up (is activated) only near the view.
#pragma once

#include <cstdint>

#include "objects/chara/chara.h"
#include "objects/chara/item.h"

class cNpc : public cChara {
 public:
  int32_t m_bInRange = 0;     // the last activation test found the cell in view
  int32_t m_nNpcSpareA = 0;
  cItem m_Item;               // the carried item (active when carried)
  int32_t m_nIndicator = 0;   // frame counter of the carried-item indicator
  int32_t m_bIgnoreViewX = 0, m_bIgnoreViewY = 0;
  int32_t m_bWasActivated = 0;
  int32_t m_nNpcSpareB = 0;

  cNpc() = default;
  cNpc(const cNpc& other);
  ~cNpc() override = default;

  void OnScaleChanged(int scale) override;
  void UpdateHitBoxX() override;
  void UpdateHitBoxY() override;
  cItem* GetNpcExt() override { return &m_Item; }
  int AfterMoveX() override { return ClampX(CLAMP_TO_OUTER); }
  int AfterMoveY() override { return ClampY(CLAMP_TO_OUTER); }
  int MoveX() override;
  int MoveY() override;
  int RunFlows(int deathRun) override;
  void Jump(cCmdState& jump) override;

  // Set-up from a definition (a scale of 0 in it becomes 1), the carried item
  // (null for none), the placement values and the parent.
  void Setup(int id, cCharaDef& def, const cItem* item, int p1, int p2, int p3, int p4, int p5, cChara* parent);
  void PlaceAtBlock(int column, int row);
  // The activation tests of a frame, with the stage's group bytes.
  int TestActivateArea(cVector<uint8_t>& groups);
  int TestActivateOnScreen(const cVector<uint8_t>& groups);
  bool CarriesItem() const { return m_Item.IsCarried(); }
  void DrawIndicator(DDSURFACEDATA* target);

 private:
  // The activation group's byte, or null for none or a number outside them.
  static int GroupIndex(const cCharaDef& def, int count);
};
