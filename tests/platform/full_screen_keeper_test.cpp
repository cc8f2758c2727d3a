// The full-screen window judged from what the X server shows, under window
// managers simulated by what each does with the requests: the window ends
// covering its monitor, with nothing over it, under every manager that lets
// it (by the manager's full-screen state, asked again where it did not take
// it, or by the program's own place, size, decoration and stacking), and
// the requests stay few under one that answers each with something else.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/window/full_screen_keeper.h"

namespace {

using plat::FullScreenKeeper;
using plat::FullScreenStep;
using plat::FullScreenView;
using plat::RECT;

constexpr RECT kScreen{0, 0, 1280, 1024};
// A second monitor to the right, smaller.
constexpr RECT kRightMonitor{1280, 0, 2080, 600};

// What a simulated manager does.
struct Manager {
  const char* name;
  bool listsState = false;          // it names the full-screen state among its hints
  bool takesState = false;          // it shows a window full screen when asked (the first request comes with the show)
  bool takesFirstAsk = true;        // it takes the request that came with the show (else only one asked again)
  int answerMs = 0;                 // how long it takes to answer a request
  bool keepsMaximised = false;      // the window was shown maximised, and stays so beside full screen (its panel shown)
  int frameTop = 0, frameLeft = 0;  // its frame, the client area inside it
  bool takesMovesAsFramesCorner = false;  // a place asked is its frame's corner, not the client area's
  bool honoursUndecorate = false;         // asked for no decoration, it frames the window no longer
  bool keepsItsPlace = false;             // it refuses every move and size
  bool anotherSize = false;               // it gives three quarters of each size asked
  bool panelOverUntilRaised = false;      // its panel stays over the window until the window is raised
  bool movesItAwayAgain = false;          // it moves the window off the monitor whenever it covered it a while
};

// The desktop the manager shows, read as the layer reads it.
class Desktop {
 public:
  Desktop(const Manager& m, const RECT& monitor) : m_(m), monitor_(monitor) {
    client_ = {monitor.left + 320 + m.frameLeft, monitor.top + 272 + m.frameTop, 0, 0};
    client_.right = client_.left + 640;
    client_.bottom = client_.top + 480;
    framed_ = m.frameTop || m.frameLeft;
    maximised_ = m.keepsMaximised;
    panelOver_ = m.panelOverUntilRaised;
  }
  // Shown (SDL asks for the state with the show where the manager names it).
  void Show(uint32_t t) {
    shown_ = true;
    if (m_.listsState && m_.takesFirstAsk) AskState(t);
  }
  void Send(const FullScreenStep& s, uint32_t t) {
    ++requests_;
    if (s.dropMaximised) maximised_ = false;
    if (s.askState) AskState(t);
    if (s.undecorate && m_.honoursUndecorate) framed_ = false;
    if (s.cover) Configure(*s.cover);
    if (s.raise || s.cover) panelOver_ = false;
  }
  FullScreenView Read(uint32_t t) {
    if (stateAt_ && t >= *stateAt_) {
      stateAt_.reset();
      state_ = true;
      // Full screen and maximised: sized to the area beside its panel.
      client_ = maximised_ ? RECT{monitor_.left, monitor_.top + 21, monitor_.right, monitor_.bottom} : monitor_;
    }
    if (state_ && !maximised_ && m_.keepsMaximised) client_ = monitor_;
    if (m_.movesItAwayAgain && client_ == monitor_ && (coveredSince_ == 0 || t - coveredSince_ >= 500)) {
      if (coveredSince_ != 0) client_ = {100, 100, 740, 580};
      coveredSince_ = coveredSince_ == 0 ? t : 0;
    }
    FullScreenView v;
    v.client = client_;
    v.monitor = monitor_;
    v.viewable = shown_;
    v.stateFullScreen = state_;
    v.maximised = maximised_;
    v.framed = framed_ && client_ != monitor_;
    v.overlapped = panelOver_;
    return v;
  }
  int Requests() const { return requests_; }
  RECT Client() const { return client_; }

 private:
  void AskState(uint32_t t) {
    // A request asked again does not put off the answer to the first.
    if (m_.takesState && !stateAt_ && !state_) stateAt_ = t + uint32_t(m_.answerMs);
  }
  void Configure(RECT r) {
    if (m_.keepsItsPlace) return;
    const int fx = framed_ && m_.takesMovesAsFramesCorner ? m_.frameLeft : 0;
    const int fy = framed_ && m_.takesMovesAsFramesCorner ? m_.frameTop : 0;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (m_.anotherSize) {
      w = w * 3 / 4;
      h = h * 3 / 4;
    }
    client_ = {r.left + fx, r.top + fy, r.left + fx + w, r.top + fy + h};
  }

  Manager m_;
  RECT monitor_;
  RECT client_{};
  bool shown_ = false, state_ = false, framed_ = false, maximised_ = false, panelOver_ = false;
  std::optional<uint32_t> stateAt_;
  uint32_t coveredSince_ = 0;
  int requests_ = 0;
};

std::string Str(const RECT& r) {
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + " at " + std::to_string(r.left) +
         "," + std::to_string(r.top);
}

struct Outcome {
  RECT client{};
  bool covered = false, gaveUp = false;
  int requests = 0;           // sent by the keeper
  uint32_t coveredAfter = 0;  // ms from the show to the first read that showed it covered
};

// Full screen begins with the window shown; the layer reads it when a read
// is due, passes of 10 ms, for six seconds.
Outcome FullScreenUnder(const Manager& m, const RECT& monitor = kScreen) {
  Desktop desktop(m, monitor);
  FullScreenKeeper keeper;
  uint32_t t = 1000;
  desktop.Show(t);
  keeper.Start(monitor, m.listsState, t);
  Outcome o;
  bool seenCovered = false;
  for (; t < 7000; t += 10) {
    if (!keeper.Due(t)) continue;
    const FullScreenStep s = keeper.Observe(desktop.Read(t), t);
    if (s.Any()) desktop.Send(s, t);
    if (keeper.Covered() && !seenCovered) {
      seenCovered = true;
      o.coveredAfter = t - 1000;
    }
  }
  o.client = desktop.Client();
  o.covered = keeper.Covered();
  o.gaveUp = keeper.GaveUp();
  o.requests = desktop.Requests();
  return o;
}

TEST(FullScreenKeeper, CoversTheMonitorUnderEveryManagerThatLetsIt) {
  const struct {
    Manager m;
    int requests;     // the keeper's own, at most
    uint32_t within;  // ms from the show
  } rows[] = {
      {{.name = "takes the state asked with the show", .listsState = true, .takesState = true}, 0, 20},
      {{.name = "takes it, late", .listsState = true, .takesState = true, .answerMs = 900}, 2, 1000},
      {{.name = "takes it only when asked again", .listsState = true, .takesState = true, .takesFirstAsk = false},
       1,
       500},
      {{.name = "keeps the window maximised beside full screen",
        .listsState = true,
        .takesState = true,
        .keepsMaximised = true},
       1,
       600},
      {{.name = "names the state, never takes it; frames, takes moves as the client's, honours no decoration",
        .listsState = true,
        .frameTop = 23,
        .frameLeft = 5,
        .honoursUndecorate = true},
       3,
       1500},
      {{.name = "no state; frames, takes moves as its frame's corner, keeps its frame",
        .frameTop = 23,
        .frameLeft = 5,
        .takesMovesAsFramesCorner = true},
       2,
       800},
      {{.name = "no state; frames, takes moves as its frame's corner, honours no decoration",
        .frameTop = 23,
        .frameLeft = 5,
        .takesMovesAsFramesCorner = true,
        .honoursUndecorate = true},
       1,
       20},
      {{.name = "no manager"}, 1, 20},
      {{.name = "its panel over the full-screen window until raised",
        .listsState = true,
        .takesState = true,
        .panelOverUntilRaised = true},
       1,
       600},
  };
  for (const auto& row : rows) {
    for (const RECT& monitor : {kScreen, kRightMonitor}) {
      SCOPED_TRACE(std::string(row.m.name) + ", on the monitor " + Str(monitor));
      const Outcome o = FullScreenUnder(row.m, monitor);
      EXPECT_TRUE(o.covered) << "the window " << Str(o.client);
      EXPECT_EQ(Str(o.client), Str(monitor));
      EXPECT_LE(o.requests, row.requests);
      EXPECT_LE(o.coveredAfter, row.within);
    }
  }
}

// A manager that never lets the window cover the monitor: a few requests,
// then the window is left as the manager shows it, on the monitor as far as
// the manager takes a place.
TEST(FullScreenKeeper, GivesUpAfterAFewRequestsUnderAManagerThatAnswersWithSomethingElse) {
  const struct {
    Manager m;
    const char* client;
  } rows[] = {
      {{.name = "answers every request with another size", .anotherSize = true}, "960x768 at 0,0"},
      {{.name = "keeps its place and size", .keepsItsPlace = true}, "640x480 at 320,272"},
      {{.name = "names the state, takes neither it nor a size", .listsState = true, .keepsItsPlace = true},
       "640x480 at 320,272"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.m.name);
    const Outcome o = FullScreenUnder(row.m);
    EXPECT_FALSE(o.covered);
    EXPECT_TRUE(o.gaveUp);
    EXPECT_EQ(Str(o.client), row.client);
    EXPECT_LE(o.requests, FullScreenKeeper::kMaxSteps);
  }
}

// A manager that takes the window off the monitor again whenever it covered
// it a while is answered within the budget, not for good.
TEST(FullScreenKeeper, FightsNoManagerForGood) {
  const Manager m{.name = "moves it away again", .movesItAwayAgain = true};
  const Outcome o = FullScreenUnder(m);
  EXPECT_GE(o.requests, 2) << "covered again once at least";
  EXPECT_LE(o.requests, FullScreenKeeper::kMaxSteps);
  EXPECT_TRUE(o.gaveUp);
}

// Reads: at every pass while the shown window is judged, once a second while
// it covers its monitor or is not shown (iconified), at once when told of a
// change; none before a start, after the end, or once the budget is spent.
TEST(FullScreenKeeper, ReadsOftenOnlyWhileJudging) {
  FullScreenKeeper keeper;
  EXPECT_FALSE(keeper.Due(0));
  keeper.Start(kScreen, true, 0);
  EXPECT_TRUE(keeper.Due(0));
  FullScreenView v;
  v.monitor = kScreen;
  v.client = {320, 272, 960, 752};
  v.viewable = true;
  EXPECT_FALSE(keeper.Observe(v, 0).Any()) << "the manager is given time to answer";
  EXPECT_TRUE(keeper.Due(10));
  v.client = kScreen;
  v.stateFullScreen = true;
  EXPECT_FALSE(keeper.Observe(v, 20).Any());
  EXPECT_TRUE(keeper.Covered());
  EXPECT_FALSE(keeper.Due(30));
  EXPECT_TRUE(keeper.Due(20 + FullScreenKeeper::kIdleMs));
  keeper.Tell();
  EXPECT_TRUE(keeper.Due(40)) << "told of a change";
  // Iconified: not judged, read once a second.
  v.viewable = false;
  EXPECT_FALSE(keeper.Observe(v, 40).Any());
  EXPECT_FALSE(keeper.Due(50));
  EXPECT_TRUE(keeper.Due(40 + FullScreenKeeper::kIdleMs));
  keeper.Stop();
  EXPECT_FALSE(keeper.Due(5000));
}

}  // namespace
