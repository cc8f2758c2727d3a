// Keys scripted by frame: applied by the frame at or after their frame, in order.
#include <gtest/gtest.h>

#include "app/input/key_script.h"
#include "platform/input/keyboard.h"

namespace {

bool Down(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

TEST(KeyScriptTest, EventsApplyInFrameOrder) {
  plat::ReleaseAllKeys();
  cKeyScript script;
  script.Press(10, 'Z', 3);
  script.Add(5, plat::VK_UP, 1);
  script.Add(10, plat::VK_UP, 0);
  script.Apply(4);
  EXPECT_FALSE(Down(plat::VK_UP));
  script.Apply(7);  // a frame skipped over still gets its events
  EXPECT_TRUE(Down(plat::VK_UP));
  script.Apply(10);
  EXPECT_FALSE(Down(plat::VK_UP));
  EXPECT_TRUE(Down('Z'));
  EXPECT_FALSE(script.Done());
  script.Apply(13);
  EXPECT_FALSE(Down('Z'));
  EXPECT_TRUE(script.Done());
  plat::ReleaseAllKeys();
}

}  // namespace
