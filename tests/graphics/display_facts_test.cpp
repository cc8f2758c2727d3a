// The display adapter the system report describes is the renderer that
// shows the game's frames: the one SDL made for the game window (its name
// is the driver's), or none in a run without a window, whose frames are made
// and kept in software.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/display_facts.h"
#include "platform/video/presenter.h"

namespace {

// A presenter whose renderer has the name given.
class NamedPresenter : public plat::Presenter {
 public:
  explicit NamedPresenter(std::string name) : m_name(std::move(name)) {}
  std::string RendererName() const override { return m_name; }

 protected:
  void Show(plat::Frame&&, bool) override {}

 private:
  std::string m_name;
};

TEST(DisplayFacts, TheAdapterIsTheRendererThatShowsTheFrames) {
  struct Case {
    const char* renderer;  // "" for the null presenter's none
    const char* description;
    const char* driver;
  } cases[] = {
      {"", "Software renderer", "software"},
      {"software", "Software renderer", "software"},
      {"opengl", "OpenGL renderer", "opengl"},
      {"opengles2", "OpenGL ES 2 renderer", "opengles2"},
      {"vulkan", "vulkan renderer", "vulkan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    if (*c.renderer)
      plat::SetPresenter(std::make_shared<NamedPresenter>(c.renderer));
    else
      plat::SetPresenter(std::make_shared<plat::NullPresenter>());
    const std::vector<DisplayAdapterFacts> adapters = GraphicsDisplayFacts()->GetAdapters();
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].description, c.description);
    EXPECT_EQ(adapters[0].driver, c.driver);
    EXPECT_EQ(adapters[0].driverVersionLow, 0);
  }
  plat::SetPresenter(nullptr);
}

}  // namespace
