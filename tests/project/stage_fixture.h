// A stage file in the making, and a folder to load and save stages in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/block_def.h"
#include "database/chara_def.h"
#include "database/item_def.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/record.h"
#include "project/stage_globals.h"
#include "stage_bytes.h"
#include "support/temp_dir.h"

namespace stage_bytes {

// The parts of a stage file after its version, each written by hand; the
// definition bodies are those the definitions themselves write.
struct StageFile {
  int version = 988;
  Values values;
  std::string name;
  std::vector<int32_t> resultLines{1, 1, 1, 1, 1};
  std::vector<Bytes> ranges;  // five; the defaults when left empty
  std::vector<std::string> blockPalette, charaPalette, itemPalette;
  std::vector<std::string> blocks, charas, items;
  std::vector<Bytes> layers;
  std::vector<std::string> texts;
  bool endMark = true;  // written from version 173 on when set
  int32_t mark = 123456789;

  Bytes Build() const {
    Bytes b;
    b.I32(version).Add(StageBody(version, values, name));
    b.I32(static_cast<int32_t>(resultLines.size()));
    for (int32_t line : resultLines) b.I32(line);
    if (ranges.empty()) {
      for (int i = 0; i < 3; i++) b.Add(RangeBody(version, 0, 0, 0, 0, 0, 0, 0, 0));
      b.Add(RangeBody(version, 1, 1, 1, 1, 0, 0, 0, 0));
      b.Add(RangeBody(version, 1, 1, 1, 1, 10, 10, 10, 10));
    } else {
      for (const Bytes& r : ranges) b.Add(r);
    }
    for (const auto* list : {&blockPalette, &charaPalette, &itemPalette}) {
      b.I32(static_cast<int32_t>(list->size()));
      for (const std::string& body : *list) b.Raw(body);
    }
    for (const auto* list : {&blocks, &charas, &items}) {
      b.I32(static_cast<int32_t>(list->size()));
      for (const std::string& body : *list) b.I32(0).Raw(body);
    }
    b.I32(static_cast<int32_t>(layers.size()));
    for (const Bytes& l : layers) b.Add(l);
    b.I32(static_cast<int32_t>(texts.size()));
    for (const std::string& t : texts) b.Add(TextBody(t));
    if (endMark && version >= 173) b.I32(mark);
    return b;
  }
};

// The body a record writes of itself (what follows the version in its file).
template <typename Rec>
std::string BodyOf(Rec rec) {
  std::unique_ptr<cDataFile> file = CreateDataFile("body.tmp");
  rec.Save(*file);
  EXPECT_EQ(CloseDataFile(file), 1);
  return testing_support::ReadAll("body.tmp").substr(4);
}

// A placed character of the kind (0 the hero) whose hero-candidate marker is set or not.
cCharaDef MakeChara(int kind, bool marked);

// The derived members of the hit-check level as a saved file holds them.
void PutDerived(Values& v, int steps, double maxSpeed, double gravity);
// A current stage with every list filled and every setting distinct, already
// consistent, so that it saves back to the same bytes. Its placed characters
// are an ordinary one and then the hero.
StageFile FullStage();

// An old stage: no palettes or placements (their layouts are the
// definitions' business), three texts, settings that differ from every
// default, hit-check level 4, and ranges with distances 6, 7, 8, 9.
StageFile OldStage(int version);

// Each test in a fresh folder, with the report log, no quit flag and the play
// stage at its defaults.
class StageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    OpenReport("Report_Game.txt");
    bQuit = 0;
    g_PlayStage.SetDefault();
  }
  void TearDown() override { bQuit = 0; }
  void Write(const std::string& file, const Bytes& bytes) {
    testing_support::WriteAll(dir_.path() / file, bytes.str());
  }
  std::string Read(const std::string& file) { return testing_support::ReadAll(dir_.path() / file); }
  std::string Report() { return Read("Report_Game.txt"); }

  testing_support::TempDir dir_;
};

}  // namespace stage_bytes
