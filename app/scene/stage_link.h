// What the shell asks of the stage scene (kind 6), which the stage fills in
// when it is created: the scene manager sets the live stage on creation and
// clears it on deletion.
#pragma once

class cScene;

class iStageLink {
 public:
  virtual ~iStageLink() = default;
  // The stage's frame rate and the frames counted in the last second.
  virtual int StageFps() const = 0;
  virtual void SetCurrentFps(int fps) = 0;
  // The index of the state being run (2: the running play).
  virtual int StateIndex() const = 0;
  // The close sequence asks the stage to end its sub-loop and close again.
  virtual void SetQuitRequest(int on) = 0;
};

// The live stage, or null while no stage object exists.
extern iStageLink* g_pLiveStage;
