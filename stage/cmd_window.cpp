/*
 * Sizes and draws a menu window from its enabled entries alone: the longest caption sets the width
 * and the number of entries the height, and the centring uses the same width as the drawing so
 * that the two agree.
 */
#include "stage/cmd_window.h"

#include <algorithm>

#include "app/program/program_objects.h"
#include "foundation/text.h"

namespace {

constexpr int kCharWidth = 16;
constexpr int kLineHeight = 16;

// The longest enabled caption in characters.
int LongestCaption(const cVector<cCmd>& cmds) {
  int longest = 0;
  for (const cCmd& cmd : cmds)
    if (cmd.m_nEnable) longest = std::max(longest, StrCountChars(cmd.m_strCaption.c_str()));
  return longest;
}

}  // namespace

void DrawCmdWindow(DDSURFACEDATA* lpDstSD, int nX, int nY, const cVector<cCmd>& cmds) {
  const int w = LongestCaption(cmds);
  if (w == 0) return;
  const int n = GetCmdCount(cmds);
  cFont& font = g_Fonts[1];
  font.DrawTextBox(lpDstSD, nX, nY, (w + 1) * kCharWidth, n * kLineHeight);
  for (int j = 0; j < n; ++j)
    font.DrawText(lpDstSD, nX + kCharWidth, nY + j * kLineHeight, cmds[cCmd::GetCmdNum(j, cmds)].m_strCaption.c_str());
}

int CenterCmdWindowX(int nX, const cVector<cCmd>& cmds) {
  const int w = LongestCaption(cmds);
  // For w = 5 the box is 6 * 16 = 96 pixels wide, so its left edge lies 48 left of nX.
  return w == 0 ? nX : nX - ((w + 1) * kCharWidth) / 2;
}
