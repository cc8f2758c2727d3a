// The title: the title picture and a menu of up to seven entries of the system
// data (new story, continue, challenge, free play, replay, options, quit), with
// the lists of story slots behind new story and continue.
#pragma once

#include <cstdint>

#include "frontend/front_scene.h"

enum eTitleEntry : int {
  kEntryNewStory,
  kEntryContinue,
  kEntryChallenge,
  kEntryFreePlay,
  kEntryReplay,
  kEntryOptions,
  kEntryQuit,
  kTitleEntries
};

class cTitleScene : public cFrontScene {
 public:
  cTitleScene();

  void Init() override;

  void StateMenu();
  void StateNewStory();
  void StateContinue();

  void BuildMenuSurface();
  void RenderMenu();

  int32_t m_nShown = 0;
  int32_t m_nEntryKinds[kTitleEntries] = {};
  int32_t m_nSlotScroll = 0;
  int32_t m_nSlotRows = 0;

 protected:
  void RenderPanels() override { RenderMenu(); }
  void DrawScreen() override;

 private:
  // The two slot lists: new story (only a free slot) or continue (only a slot
  // read whole).
  void StateSlots(bool newStory);
  void Choose(int kind);
  void SetPlayMode(int mode);
};

// The title's state numbers.
enum eTitleState : int { kTitleBegin, kTitleMenu, kTitleNewStory, kTitleContinue, kTitleEnd };
