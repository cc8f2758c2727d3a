// Reading key states from the keyboard and joysticks, joystick detection, and
// the key configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/input/key_config.h"
#include "foundation/log.h"
#include "foundation/player_file_damage.h"
#include "platform/input/joystick_scripted.h"
#include "platform/input/keyboard.h"
#include "support/temp_dir.h"

using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

class KeyInput : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ReleaseAllKeys();
    pads = std::make_shared<plat::ScriptedJoysticks>();
    plat::SetJoystickBackend(pads);
    ResetJoystickDetection();
    keys.resize(1);
    keys[0].SetDefaultJoyButtons();
  }
  void TearDown() override {
    plat::SetJoystickBackend(nullptr);
    plat::ReleaseAllKeys();
  }
  // A pad at id 0 with the full 0..65535 range, given to player 0.
  void PlugPad(bool hat) {
    plat::JOYCAPS caps;
    if (hat) caps.wCaps = plat::JOYCAPS_HASPOV;
    pads->Plug(0, caps);
    DetectJoysticks(60, keys);
    ASSERT_EQ(keys[0].m_bJoyPresent, 1);
  }
  void Pad(uint32_t x, uint32_t y, uint32_t pov = plat::JOY_POVCENTERED, uint32_t buttons = 0) {
    plat::JOYINFOEX info;
    info.dwXpos = x;
    info.dwYpos = y;
    info.dwPOV = pov;
    info.dwButtons = buttons;
    pads->SetPos(0, info);
  }
  std::shared_ptr<plat::ScriptedJoysticks> pads;
  cVector<cKeyState> keys;
};

// Little-endian bytes of a KeyConfig.dat, written out by hand.
std::string Le32(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}
std::string Binding(int32_t device, uint16_t code) {
  return Le32(device) + std::string{char(code), char(code >> 8), 0, 0};
}
std::string KeyConfigFile(const std::vector<std::pair<int32_t, uint16_t>>& binds, int32_t count,
                          int32_t players, int32_t on) {
  std::string bytes;
  for (auto [device, code] : binds) bytes += Binding(device, code);
  bytes.resize(96, '\0');
  return bytes + Le32(count) + Le32(players) + Le32(on);
}
const std::vector<std::pair<int32_t, uint16_t>> kArrowsAndLetters = {
    {8, 37}, {8, 39}, {8, 38}, {8, 40}, {8, 'Z'}, {8, 'X'},
    {8, 'C'}, {8, 'V'}, {8, 'A'}, {8, 'S'}, {8, 'D'}, {8, 'F'}};

}  // namespace

TEST_F(KeyInput, KeyboardArrowsAndButtons) {
  plat::SetKeyDown(plat::VK_LEFT, true);
  plat::SetKeyDown(plat::VK_RIGHT, true);
  plat::SetKeyDown('X', true);
  plat::SetKeyDown('F', true);
  EXPECT_EQ(keys[0].Read(0, kReadJoystick | kReadKeyboard, 60), 1);
  EXPECT_EQ(keys[0].m_wDir, kDirLeft | kDirRight);  // both bits, and they cancel
  EXPECT_EQ(keys[0].m_nDirCode, 5);
  EXPECT_EQ(keys[0].m_wButtons, 2 | 128);

  plat::SetKeyDown(plat::VK_RIGHT, false);
  plat::SetKeyDown(plat::VK_DOWN, true);
  keys[0].Read(0, kReadKeyboard, 60);
  EXPECT_EQ(keys[0].m_wDir, kDirLeft | kDirDown);
  EXPECT_EQ(keys[0].m_nDirCode, 7);

  keys[0].Read(0, kReadJoystick, 60);  // the keyboard is not asked
  EXPECT_EQ(keys[0].m_wDir, 0);
  EXPECT_EQ(keys[0].m_wButtons, 0);
}

// A key that went down and up again between two frames' readings (a tap
// shorter than a frame) is read as down by the next frame only, by the
// keyboard reading and by the key configuration's alike; a key held across
// frames is read until it is let go, and a reading without a new frame start
// sees the keys as they are.
TEST_F(KeyInput, ATapShorterThanAFrameIsReadByOneFrame) {
  KeyConfig config{};
  DefaultKeyConfig(config);
  config.m_bOn = 1;
  const struct {
    const char* name;
    uint16_t (*read)(cVector<cKeyState>&, const KeyConfig&);
  } kReaders[] = {
      {"keyboard", [](cVector<cKeyState>& k, const KeyConfig&) {
         k[0].Read(0, kReadKeyboard, 60);
         return k[0].m_wButtons;
       }},
      {"key configuration", [](cVector<cKeyState>& k, const KeyConfig& c) {
         PollKeyBindings(k, c, 60);
         return k[0].m_wButtons;
       }},
  };
  for (const auto& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    plat::ReleaseAllKeys();
    plat::BeginKeyFrame();
    plat::SetKeyDown('Z', true);
    plat::SetKeyDown('Z', false);
    EXPECT_EQ(reader.read(keys, config), 0);  // the frame that began before the tap
    plat::BeginKeyFrame();
    EXPECT_EQ(reader.read(keys, config), 1);
    EXPECT_EQ(reader.read(keys, config), 1);  // the same frame read again
    plat::BeginKeyFrame();
    EXPECT_EQ(reader.read(keys, config), 0);  // once only

    plat::SetKeyDown('X', true);
    plat::BeginKeyFrame();
    EXPECT_EQ(reader.read(keys, config), 2);
    plat::BeginKeyFrame();
    EXPECT_EQ(reader.read(keys, config), 2);  // held
    plat::SetKeyDown('X', false);
    plat::BeginKeyFrame();
    EXPECT_EQ(reader.read(keys, config), 0);  // let go before the frame began
  }
  // The key table itself answers for now: the tap is not down there.
  plat::SetKeyDown('Z', true);
  plat::SetKeyDown('Z', false);
  plat::BeginKeyFrame();
  EXPECT_EQ(plat::GetAsyncKeyState('Z'), 0);
  EXPECT_TRUE(plat::KeyDownForFrame('Z'));
}

TEST_F(KeyInput, JoystickAxesHatAndButtons) {
  PlugPad(true);
  EXPECT_EQ(keys[0].m_uJoyLeft, 21845u);
  EXPECT_EQ(keys[0].m_uJoyRight, 43690u);
  EXPECT_EQ(keys[0].m_uJoyUp, 21845u);
  EXPECT_EQ(keys[0].m_uJoyDown, 43690u);
  EXPECT_EQ(keys[0].m_bJoyHasHat, 1);

  struct Case {
    uint32_t x, y, pov;
    uint16_t dir;
    int code;
  };
  const Case cases[] = {
      {21845, 32767, plat::JOY_POVCENTERED, kDirLeft, 4},  // at the threshold
      {21846, 32767, plat::JOY_POVCENTERED, 0, 5},
      {43690, 0, plat::JOY_POVCENTERED, kDirRight | kDirUp, 3},
      {32767, 65535, plat::JOY_POVCENTERED, kDirDown, 8},
      {32767, 32767, 13500, kDirRight | kDirDown, 9},  // hat diagonal, stick centred
      {32767, 32767, 31500, kDirUp | kDirLeft, 1},
      {32767, 32767, 27000, kDirLeft, 4},
      {32767, 32767, 4501, 0, 5},                      // not one of the eight
      {0, 32767, 9000, kDirLeft, 4},                   // the stick hides the hat
  };
  for (const Case& c : cases) {
    Pad(c.x, c.y, c.pov);
    keys[0].Read(0, kReadJoystick | kReadKeyboard, 60);
    EXPECT_EQ(keys[0].m_wDir, c.dir) << c.x << "," << c.y << " pov " << c.pov;
    EXPECT_EQ(keys[0].m_nDirCode, c.code) << c.x << "," << c.y << " pov " << c.pov;
  }

  // Joystick buttons through the masks; a remapped mask.
  keys[0].m_wJoyButtonMask[7] = 0x100;  // pad button 9 -> game button 8
  Pad(32767, 32767, plat::JOY_POVCENTERED, 0x1 | 0x4 | 0x100);
  keys[0].Read(0, kReadJoystick, 60);
  EXPECT_EQ(keys[0].m_wButtons, 1 | 4 | 128);
}

TEST_F(KeyInput, JoystickHidesTheKeyboardOnlyForWhatItGives) {
  PlugPad(false);
  plat::SetKeyDown(plat::VK_UP, true);
  plat::SetKeyDown('Z', true);

  Pad(0, 32767, plat::JOY_POVCENTERED, 2);  // stick left, button 2
  keys[0].Read(0, 3, 60);
  EXPECT_EQ(keys[0].m_wDir, kDirLeft);
  EXPECT_EQ(keys[0].m_wButtons, 2);

  Pad(32767, 32767);  // nothing from the pad: the keyboard counts
  keys[0].Read(0, 3, 60);
  EXPECT_EQ(keys[0].m_wDir, kDirUp);
  EXPECT_EQ(keys[0].m_wButtons, 1);

  // Without a hat, a hat reading gives nothing.
  Pad(32767, 32767, 9000);
  plat::SetKeyDown(plat::VK_UP, false);
  keys[0].Read(0, 3, 60);
  EXPECT_EQ(keys[0].m_wDir, 0);
}

TEST_F(KeyInput, UnpluggedPadIsDroppedAndFoundAgain) {
  PlugPad(false);
  DetectJoysticks(60, keys);  // a frame with the pad present: remembered
  pads->Unplug(0);
  plat::SetKeyDown(plat::VK_RIGHT, true);
  keys[0].Read(0, 3, 60);
  EXPECT_EQ(keys[0].m_bJoyPresent, 0);
  EXPECT_EQ(keys[0].m_wDir, kDirRight);  // the keyboard took over in the same frame

  // Fewer pads than at the previous call: detection at once, at the next id free.
  pads->Plug(2);
  DetectJoysticks(60, keys);
  EXPECT_EQ(keys[0].m_bJoyPresent, 1);
  EXPECT_EQ(keys[0].m_nJoyId, 2);
}

TEST_F(KeyInput, DetectionWaitsForIdleFrames) {
  // rate 1: a fresh look after 4 idle calls while no pad is present.
  DetectJoysticks(1, keys);  // the first call looks (nothing there)
  EXPECT_EQ(keys[0].m_bJoyPresent, 0);
  pads->Plug(0);
  for (int i = 0; i < 3; ++i) {
    DetectJoysticks(1, keys);
    EXPECT_EQ(keys[0].m_bJoyPresent, 0) << i;
  }
  keys[0].m_wButtons = 1;  // input restarts the wait
  DetectJoysticks(1, keys);
  keys[0].m_wButtons = 0;
  for (int i = 0; i < 3; ++i) DetectJoysticks(1, keys);
  EXPECT_EQ(keys[0].m_bJoyPresent, 0);
  DetectJoysticks(1, keys);
  EXPECT_EQ(keys[0].m_bJoyPresent, 1);
}

TEST_F(KeyInput, DetectionSkipsIdsThatDoNotAnswer) {
  pads->Plug(1);
  pads->FailCaps(1, true);
  plat::JOYCAPS caps;
  caps.wXmin = 100;
  caps.wXmax = 400;
  caps.wYmin = 0;
  caps.wYmax = 30;
  pads->Plug(4, caps);
  DetectJoysticks(60, keys);
  EXPECT_EQ(keys[0].m_bJoyPresent, 1);
  EXPECT_EQ(keys[0].m_nJoyId, 4);
  EXPECT_EQ(keys[0].m_uJoyLeft, 200u);
  EXPECT_EQ(keys[0].m_uJoyRight, 300u);
  EXPECT_EQ(keys[0].m_uJoyUp, 10u);
  EXPECT_EQ(keys[0].m_uJoyDown, 20u);
  EXPECT_EQ(keys[0].m_bJoyHasHat, 0);
}

TEST_F(KeyInput, DefaultKeyConfig) {
  KeyConfig config{};
  DefaultKeyConfig(config);
  EXPECT_EQ(config.m_Player.m_Bind[0].m_wCode, 37);
  EXPECT_EQ(config.m_Player.m_Bind[3].m_wCode, 40);
  EXPECT_EQ(config.m_Player.m_Bind[4].m_wCode, 'Z');
  EXPECT_EQ(config.m_Player.m_Bind[11].m_wCode, 'F');
  for (const KeyBinding& b : config.m_Player.m_Bind) EXPECT_EQ(b.m_nDevice, 8);
  EXPECT_EQ(config.m_Player.m_nCount, 12);
  EXPECT_EQ(config.m_nPlayers, 1);
  EXPECT_EQ(config.m_bOn, 0);
  // Switched off, the bindings read nothing.
  EXPECT_EQ(PollKeyBindings(keys, config, 60), 0);
}

TEST_F(KeyInput, KeyConfigRebindsDecideToSpace) {
  TempDir dir;
  dir.ChangeInto();
  auto binds = kArrowsAndLetters;
  binds[4] = {8, 0x20};  // button 1 on Space
  binds[1] = {0, 512};   // right from player 0's pad
  binds[5] = {0, 0x10};  // button 2 from pad buttons with bit 16
  WriteAll(dir.path() / "KeyConfig.dat", KeyConfigFile(binds, 12, 1, 1));

  KeyConfig config{};
  ASSERT_EQ(LoadKeyConfig("KeyConfig.dat", config), 1);
  EXPECT_EQ(config.m_Player.m_Bind[4].m_wCode, 0x20);
  EXPECT_EQ(config.m_bOn, 1);

  PlugPad(false);
  plat::SetKeyDown(' ', true);
  plat::SetKeyDown('Z', true);         // no longer bound
  plat::SetKeyDown(plat::VK_UP, true);
  Pad(65535, 32767, plat::JOY_POVCENTERED, 0x10);
  EXPECT_EQ(PollKeyBindings(keys, config, 60), 1);
  EXPECT_EQ(keys[0].m_wDir, kDirRight | kDirUp);
  EXPECT_EQ(keys[0].m_nDirCode, 3);
  EXPECT_EQ(keys[0].m_wButtons, 1 | 2);
}

TEST_F(KeyInput, KeyConfigMissingOrDamaged) {
  TempDir dir;
  dir.ChangeInto();
  ASSERT_EQ(OpenReport("Report_Game.txt"), 1);

  // Missing: 0, the configuration untouched (start-up applies the defaults).
  KeyConfig config{};
  config.m_bOn = 7;
  EXPECT_EQ(LoadKeyConfig("KeyConfig.dat", config), 0);
  EXPECT_EQ(config.m_bOn, 7);
  EXPECT_EQ(ReadAll("Report_Game.txt"), "");

  auto deviceOutside = kArrowsAndLetters;
  deviceOutside[6] = {1, 1};  // key state 1 does not exist
  auto negativeDevice = kArrowsAndLetters;
  negativeDevice[2] = {-1, 1};
  auto unusedBinding = kArrowsAndLetters;
  unusedBinding[11] = {5, 1};  // past the binding count: never read
  const std::string whole = KeyConfigFile(kArrowsAndLetters, 12, 1, 1);
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"device outside the key states", KeyConfigFile(deviceOutside, 12, 1, 1), false},
      {"negative device", KeyConfigFile(negativeDevice, 12, 1, 1), false},
      {"13 bindings", KeyConfigFile(kArrowsAndLetters, 13, 1, 1), false},
      {"two players", KeyConfigFile(kArrowsAndLetters, 12, 2, 1), false},
      {"no player", KeyConfigFile(kArrowsAndLetters, 12, 0, 1), false},
      {"truncated", whole.substr(0, 60), false},
      {"without its switch", whole.substr(0, 104), false},
      {"a byte too long", whole + "x", false},
      {"bad binding past the count", KeyConfigFile(unusedBinding, 11, 1, 1), true},
  };
  int refused = 0;
  for (const Case& c : cases) {
    WriteAll(dir.path() / "KeyConfig.dat", c.bytes);
    ForgetRefusedPlayerFiles();  // each told as in a run of its own
    KeyConfig loaded{};
    loaded.m_bOn = 7;
    EXPECT_EQ(LoadKeyConfig("KeyConfig.dat", loaded), c.valid ? 1 : 0) << c.what;
    if (!c.valid) {
      ++refused;
      EXPECT_EQ(loaded.m_bOn, 7) << c.what;  // untouched: start-up applies the defaults
    } else {
      EXPECT_EQ(loaded.m_Player.m_nCount, 11);
    }
  }
  std::string report = ReadAll("Report_Game.txt");
  int lines = 0;
  for (size_t at = 0; (at = report.find("KeyConfig.dat が壊れています。", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, refused);
}
