// The main window's place decided from what the X server shows, under
// window managers simulated by what each does with a place asked for: the
// window comes where the program asked it (kept on the work area with its
// frame), or where a manager that keeps its own place put it, after at most
// two corrections (one where only the first show came off); started again at the place it was left at, it comes back
// there, start after start.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/client_place.h"

namespace {

using plat::ClientPlacer;
using plat::FrameEdges;
using plat::POINT;
using plat::RECT;
using plat::ShownGeometry;
using plat::ShownState;

constexpr RECT kScreen{0, 0, 1280, 1024};

// What a manager does with the client window's requests (XMoveWindow's
// coordinates, the size hints' place before the first show).
enum class Takes {
  kClientsPlace,       // as the client area's (static gravity honoured)
  kFramesPlace,        // as its frame's corner, always
  kFramesAfterShow,    // the first show's as the client area's, later moves as the frame's
  kOwnPlace,           // none: it keeps a place of its own (a tiling manager)
  kOwnBorder,          // as the corner of a border it gives the client window itself
  kClientsPlaceNarrower,  // as the client area's, the window 4 pixels narrower, centred on the asked size
  kOffAtFirstShow,        // the first show's 9 pixels lower, later moves as the client area's
  kOffAtFirstShowMovesAsFrame,  // the first show's 7 pixels right and down, later moves as the frame's corner
};

struct Manager {
  const char* name;
  Takes takes;
  FrameEdges frame;
  bool frameNamedLate;  // the frame known only some reads after the window shows
  RECT area;
};

// The desktop the simulated manager shows, read as the layer reads it.
class Desktop {
 public:
  Desktop(const Manager& m, int width, int height) : m_(m), width_(width), height_(height) {}
  void Request(POINT r) {
    ++requests_;
    POINT c = r;
    switch (m_.takes) {
      case Takes::kClientsPlace: break;
      case Takes::kFramesPlace: c = {r.x + m_.frame.left, r.y + m_.frame.top}; break;
      case Takes::kFramesAfterShow:
        if (shown_) c = {r.x + m_.frame.left, r.y + m_.frame.top};
        break;
      case Takes::kOwnPlace: c = {m_.area.left + 4, m_.area.top + 4}; break;
      case Takes::kOwnBorder: c = {r.x + m_.frame.left, r.y + m_.frame.top}; break;
      case Takes::kClientsPlaceNarrower: c = {r.x + 2, r.y}; break;
      case Takes::kOffAtFirstShow:
        if (!shown_) c = {r.x, r.y + 9};
        break;
      case Takes::kOffAtFirstShowMovesAsFrame:
        c = shown_ ? POINT{r.x + m_.frame.left, r.y + m_.frame.top} : POINT{r.x + 7, r.y + 7};
        break;
    }
    client_ = c;
    moved_ = true;
  }
  void Show() { shown_ = true; }
  ShownGeometry Read() {
    ++reads_;
    ShownGeometry g;
    const int w = m_.takes == Takes::kClientsPlaceNarrower ? width_ - 4 : width_;
    g.client = {client_.x, client_.y, client_.x + w, client_.y + height_};
    g.viewable = shown_;
    g.frame = shown_ && (!m_.frameNamedLate || reads_ > 3) ? m_.frame : FrameEdges{};
    g.area = m_.area;
    return g;
  }
  POINT Client() const { return client_; }
  int Requests() const { return requests_; }

 private:
  Manager m_;
  int width_, height_;
  POINT client_{0, 0};
  bool shown_ = false, moved_ = false;
  int reads_ = 0, requests_ = 0;
};

// One start: the program asks for the place before the window shows, the
// window is shown, and the layer reads it every 20 ms for five seconds.
POINT Start(const Manager& m, POINT want, int width, int height, int* requests) {
  Desktop desktop(m, width, height);
  ClientPlacer placer;
  uint32_t t = 1000;
  const ShownGeometry before = desktop.Read();
  desktop.Request(placer.Ask(want, width, height, &before, t));
  desktop.Show();
  for (; t < 6000; t += 20)
    if (const std::optional<POINT> r = placer.Observe(desktop.Read(), t)) desktop.Request(*r);
  *requests = desktop.Requests();
  return desktop.Client();
}

std::string Str(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string Str(const std::optional<POINT>& p) { return p ? Str(*p) : "none"; }

// The first request of reads of the same geometry every 20 ms for a second.
std::optional<POINT> FirstRequest(ClientPlacer& placer, const ShownGeometry& g, uint32_t from) {
  for (uint32_t t = from; t < from + 1000; t += 20)
    if (const std::optional<POINT> r = placer.Observe(g, t)) return r;
  return std::nullopt;
}

TEST(ClientPlacer, ComesWhereAskedUnderEveryKindOfManagerStartAfterStart) {
  const FrameEdges frame{23, 5, 5, 5};  // a title bar of 23, borders of 5
  const FrameEdges border{2, 2, 2, 2};
  const RECT panelled{0, 40, 1280, 1024};
  // Places asked for: on the area, off its top-left (the frame's top and
  // left edges come on it), off its far edges (pulled back onto it), and a
  // window as wide as the screen (its side borders hang off; its title bar
  // kept on the area as far as the client area stays whole).
  const struct {
    POINT want;
    int width, height;
  } asks[] = {{{200, 187}, 640, 480}, {{0, 0}, 640, 480}, {{1000, 900}, 640, 480}, {{0, 42}, 1280, 960}};
  // Where the client area comes for each ask, in that order.
  const struct {
    Manager manager;
    const char* expected[4];
  } rows[] = {
      {{"takes the client area's place", Takes::kClientsPlace, frame, false, kScreen},
       {"200,187", "5,23", "635,539", "0,42"}},
      {{"takes the frame's place", Takes::kFramesPlace, frame, false, kScreen}, {"200,187", "5,23", "635,539", "0,42"}},
      {{"takes the frame's place, names its frame late", Takes::kFramesPlace, frame, true, kScreen},
       {"200,187", "5,23", "635,539", "0,42"}},
      {{"the client area's at the first show, the frame's later", Takes::kFramesAfterShow, frame, false, kScreen},
       {"200,187", "5,23", "635,539", "0,42"}},
      {{"a border on the client window itself", Takes::kOwnBorder, border, false, kScreen},
       {"200,187", "2,2", "638,542", "0,42"}},
      // 4 pixels narrower: 4 more to the right edge; as wide as the screen
      // less 4, the left border shown as far as that leaves room.
      {{"a window narrower than asked", Takes::kClientsPlaceNarrower, frame, false, kScreen},
       {"200,187", "5,23", "639,539", "4,42"}},
      {{"no frame named nor shown (no manager)", Takes::kClientsPlace, {}, false, kScreen},
       {"200,187", "0,0", "640,544", "0,42"}},
      // 960 high with its frame (988) is higher than the area (984): the
      // client area whole, the title bar on the area.
      {{"a panel along the top", Takes::kFramesPlace, frame, false, panelled}, {"200,187", "5,63", "635,539", "0,63"}},
      {{"off at the first show, moves as asked", Takes::kOffAtFirstShow, frame, false, kScreen},
       {"200,187", "5,23", "635,539", "0,42"}},
      // A frame of 20 above and 7 on each other side.
      {{"off at the first show, moves as its frame's", Takes::kOffAtFirstShowMovesAsFrame, {20, 7, 7, 7}, false, kScreen},
       {"200,187", "7,20", "633,537", "0,42"}},
  };
  for (const auto& row : rows) {
    for (size_t i = 0; i < std::size(asks); ++i) {
      const auto& a = asks[i];
      SCOPED_TRACE(std::string(row.manager.name) + ", asked at " + Str(a.want) + " " + std::to_string(a.width) +
                   " wide");
      int requests = 0;
      const POINT first = Start(row.manager, a.want, a.width, a.height, &requests);
      EXPECT_EQ(Str(first), row.expected[i]);
      EXPECT_LE(requests, 3) << "the first request and at most two corrections";
      // Started again where it was left: there each time.
      POINT at = first;
      for (int start = 2; start <= 5; ++start) {
        at = Start(row.manager, at, a.width, a.height, &requests);
        EXPECT_EQ(Str(at), Str(first)) << "start " << start;
      }
    }
  }
}

TEST(ClientPlacer, LeavesAManagerThatKeepsItsOwnPlaceToIt) {
  const Manager tiler{"a tiling manager", Takes::kOwnPlace, {2, 2, 2, 2}, false, kScreen};
  int requests = 0;
  const POINT at = Start(tiler, {200, 187}, 640, 480, &requests);
  EXPECT_EQ(Str(at), "4,4");
  EXPECT_EQ(requests, 2) << "asked, corrected once, then left alone";
}

// A manager that shows a new window a few pixels off the place asked but
// takes moves as asked: one correction, right the first time (never a step
// through another place first).
TEST(ClientPlacer, MovesAWindowShownOffOnceRightTheFirstTime) {
  const Manager offAtFirst{"off at the first show", Takes::kOffAtFirstShow, {23, 5, 5, 5}, false, kScreen};
  const struct {
    POINT want;
    const char* expected;
  } asks[] = {{{200, 187}, "200,187"}, {{-299, -80}, "5,23"}};
  for (const auto& a : asks) {
    int requests = 0;
    EXPECT_EQ(Str(Start(offAtFirst, a.want, 640, 480, &requests)), a.expected) << "asked at " << Str(a.want);
    EXPECT_EQ(requests, 2) << "asked at " << Str(a.want) << ": the first request and one correction";
  }
}

// What a correction learnt (a manager that put the window elsewhere on its
// own account, a clamp) does not shift the next place asked; a window not
// shown waits for its show without a settling under way.
TEST(ClientPlacer, StartsEachAskAfreshAndWaitsForTheShow) {
  ClientPlacer placer;
  ShownGeometry g;
  g.area = kScreen;
  g.client = {300, 200, 940, 680};
  uint32_t t = 0;
  placer.Ask({200, 187}, 640, 480, &g, t);
  for (; t < 1000; t += 20) placer.Observe(g, t);
  EXPECT_FALSE(placer.Settling()) << "a window not shown is not read for its place";
  g.viewable = true;
  g.client = {200, 187, 840, 667};
  placer.Observe(g, t);
  EXPECT_TRUE(placer.Settling()) << "shown: the place is looked at";
  EXPECT_EQ(Str(FirstRequest(placer, g, t += 20)), "none") << "shown where asked";
  t += 1000;
  // Asked at 300,200, the manager puts it 60 pixels left; the correction
  // asks 60 pixels right of the place and gets it there.
  EXPECT_EQ(Str(placer.Ask({300, 200}, 640, 480, &g, t)), "300,200");
  g.client = {240, 200, 880, 680};
  EXPECT_EQ(Str(FirstRequest(placer, g, t + 20)), "360,200");
  g.client = {300, 200, 940, 680};
  EXPECT_EQ(Str(FirstRequest(placer, g, t + 1100)), "none") << "there";
  // A later ask: sent where it is asked, not 60 pixels off.
  EXPECT_EQ(Str(placer.Ask({100, 100}, 640, 480, &g, t + 3000)), "100,100");
}

// The player's own moves are left where the player put them; a frame that
// comes or changes later (a manager started late), and a state that leaves
// the window off the area, are kept on it; a window shown full screen is
// the manager's.
TEST(ClientPlacer, KeepsNewFramesAndStatesOnTheAreaAndLeavesThePlayersMoves) {
  ClientPlacer placer;
  ShownGeometry g;
  g.viewable = true;
  g.area = kScreen;
  g.client = {300, 200, 940, 680};
  uint32_t t = 0;
  placer.Ask({300, 200}, 640, 480, &g, t);
  for (; t < 1000; t += 20) ASSERT_FALSE(placer.Observe(g, t)) << "at the place asked: nothing to do";
  // Dragged partly off the screen by the player: left there.
  g.client = {1000, 900, 1640, 1380};
  for (; t < 2000; t += 20) ASSERT_FALSE(placer.Observe(g, t)) << "the player's move";
  // A manager frames it now: the whole window back on the area, once it
  // holds still (a place it only passes through is left alone).
  g.frame = {20, 4, 4, 4};
  ShownGeometry passing = g;
  passing.client = {1200, 1000, 1840, 1480};
  ASSERT_FALSE(placer.Observe(passing, t));
  EXPECT_EQ(Str(FirstRequest(placer, g, t + 20)), "636,540");
  // Maximised without growing (a window of a fixed size) at a place that
  // takes its title bar off the screen: kept on it too.
  ClientPlacer maximised;
  ShownGeometry m = g;
  m.client = {0, 0, 640, 480};
  m.state = ShownState::kMaximised;
  EXPECT_EQ(Str(FirstRequest(maximised, m, 0)), "4,20");
  // Full screen: the manager's place.
  ClientPlacer full;
  ShownGeometry f = m;
  f.state = ShownState::kFullScreen;
  f.frame = {};
  f.client = {0, 0, 1280, 1024};
  f.area = {0, 40, 1280, 1024};
  EXPECT_EQ(Str(FirstRequest(full, f, 0)), "none");
}

// Places of other programs' making never wrap: a work area or a frame of
// any size gives a place on the area, or the place itself for an area of
// nothing.
TEST(PlaceOnArea, StaysOnTheAreaWhateverTheNumbers) {
  const struct {
    const char* name;
    POINT want;
    FrameEdges frame;
    RECT area;
    const char* expected;
  } cases[] = {
      {"a frame of the largest edges: the client area whole",
       {200, 187},
       {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
       kScreen,
       "640,544"},
      {"negative edges count as none", {-50, -50}, {-3000, -3000, -3000, -3000}, kScreen, "0,0"},
      {"a place at the far end of the numbers", {0x7FFFFFFF, 0x7FFFFFFF}, {20, 4, 4, 4}, kScreen, "636,540"},
      {"a place at the near end", {INT32_MIN, INT32_MIN}, {20, 4, 4, 4}, kScreen, "4,20"},
      {"an empty area", {200, 187}, {20, 4, 4, 4}, {5000, 5000, 5000, 5000}, "200,187"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(plat::PlaceOnArea(c.want, 640, 480, c.frame, c.area)), c.expected) << c.name;
}

}  // namespace
