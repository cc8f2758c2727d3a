// A headless graphics layer for tests: either back end started on the null
// presenter, inside a temporary folder, with message boxes recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/dd_context.h"
#include "platform/video/presenter.h"
#include "support/param_names.h"
#include "support/temp_dir.h"

namespace testing_support {

struct GraphicsMode {
  int bD3D;
  int nBpp;
  int nWindowMode;  // 1 window, 0 full screen
};

// Readable names of parameterised tests: "D3D32Window", "DD16FullScreen" for a
// mode (BackEndNames in param_names.h names a back-end flag).
std::string GraphicsModeName(const GraphicsMode& m);
void PrintTo(const GraphicsMode& m, std::ostream* os);
struct ModeNames {
  std::string operator()(const ::testing::TestParamInfo<GraphicsMode>& info) const {
    return GraphicsModeName(info.param);
  }
};

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // DDInit with a 640x480 screen (or the given size); false when it failed.
  bool Start(GraphicsMode mode, int width = 640, int height = 480);
  // Writes a BMP file into the temporary folder (game path relative to it).
  void WriteFile(const std::string& name, const std::string& bytes);
  // ARGB of a pixel of a surface (through its back end's pixels, palette applied).
  uint32_t Pixel(DDSURFACEDATA* sd, int x, int y);

  TempDir m_dir;
  std::shared_ptr<plat::NullPresenter> m_presenter;

 public:
  static std::vector<std::string> s_boxes;  // texts of the boxes shown
};

}  // namespace testing_support
