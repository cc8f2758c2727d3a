#include "stage_fixture.h"

namespace stage_bytes {

cCharaDef MakeChara(int kind, bool marked) {
  cCharaDef def;
  def.m_cController = static_cast<uint8_t>(kind);
  // The marker is the placement's palette entry; no palette is named, so
  // that nothing is inherited or checked against a palette.
  def.m_cSrcKind = 0;
  def.m_sSrcIndex = marked ? 1 : 0;
  return def;
}

// The derived members of the hit-check level as a saved file holds them.
void PutDerived(Values& v, int steps, double maxSpeed, double gravity) {
  v["Steps"] = steps;
  v["dSteps"] = steps;
  v["dSteps2"] = static_cast<double>(steps) * steps;
  v["MaxSpeed"] = maxSpeed;
  v["StepGravity"] = gravity / (static_cast<double>(steps) * steps);
  v["StepMaxSpeed"] = maxSpeed / steps;
  v["AirSteps"] = 8 * steps;
}

// A current stage with every list filled and every setting distinct, already
// consistent, so that it saves back to the same bytes.
StageFile FullStage() {
  StageFile f;
  int i = 0;
  for (const Field& field : StageLayout()) f.values[field.name] = 1000 + i++;
  f.values["Width"] = 100;
  f.values["Height"] = 50;
  f.values["ScrollMinX"] = 80;
  f.values["ScrollMaxX"] = 99;
  f.values["ScrollMinY"] = 35;
  f.values["ScrollMaxY"] = 49;
  f.values["Gravity"] = 0.5;
  f.values["HitLevel"] = 13;
  f.values["Bgm"] = 1;
  PutDerived(f.values, 3, 60.0, 0.5);
  f.name = "ステージ名";
  f.resultLines = {1, 0, 1, 0, 1};
  f.ranges.clear();
  for (int r = 0; r < 5; r++) f.ranges.push_back(RangeBody(988, 1, 0, r & 1, 1, r, 2 * r, 3, 4));

  cBlockDef block;
  block.m_sGraphic = 7;
  cItemDef item;
  item.m_sPlaceX = 5;
  f.blockPalette = {BodyOf(cBlockDef()), BodyOf(block)};
  f.charaPalette = {BodyOf(cCharaDef()), BodyOf(MakeChara(1, true)), BodyOf(MakeChara(0, true))};
  f.itemPalette = {BodyOf(cItemDef()), BodyOf(item)};
  f.blocks = {BodyOf(block), BodyOf(block)};
  f.charas = {BodyOf(MakeChara(1, true)), BodyOf(MakeChara(0, true))};
  f.items = {BodyOf(item)};
  Layer a;
  a.show = 0;
  a.fill = 1;
  a.colour = 3;
  a.front = 1;
  a.rateX = 0.5;
  a.rateY = 0.25;
  a.autoX = 1;
  a.speedX = 2.5;
  a.offsetX = 7;
  a.offsetY = -3;
  a.file = "背景その1.bmp";
  f.layers = {LayerBody(988, a), LayerBody(988, Layer())};
  f.texts = {"", "テキスト", "x"};
  return f;
}

// An old stage: no palettes or placements (their layouts are the definitions'
// business), a few texts, and settings that differ from every default.
StageFile OldStage(int version) {
  StageFile f;
  f.version = version;
  int i = 0;
  for (const Field& field : StageLayout()) f.values[field.name] = 500 + i++;
  f.values["Width"] = 100;
  f.values["Height"] = 50;
  f.values["ScrollMinX"] = 0;
  f.values["ScrollMaxX"] = 0;
  f.values["ScrollMinY"] = 0;
  f.values["ScrollMaxY"] = 0;
  f.values["Gravity"] = 0.4;
  f.values["HitLevel"] = 4;
  f.values["Bgm"] = 0;
  f.resultLines = {1, 1, 1, 1, 1};
  f.ranges.clear();
  for (int r = 0; r < 5; r++) f.ranges.push_back(RangeBody(version, 0, 0, 0, 0, 6, 7, 8, 9));
  f.texts = {"a", "b", "c"};
  return f;
}

}  // namespace stage_bytes
