// The six formations of a volley or summon: "直進A" (a row across the
// direction), "直進B" (a column from the owner's feet), "拡散" (a fan),
// "落雷" (lines from the screen edge), "爆発" (a ring from the owner's centre)
// and "包囲" (a ring around a character, flying inward).
#include "database/ed_shot.h"
#include "objects/move/move_support.h"
#include "objects/shot/shot_fire.h"
#include "objects/world/obj_math.h"
#include "project/global_records.h"

using objmath::TruncToInt;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double k = kAimDiagonal;
constexpr int kScreenW = 640, kScreenH = 480;

// What the formations measure with: a character's screen rectangle, the
// scroll, the object's size, the count and spacing of the settings.
struct cGeom {
  int L = 0, T = 0, R = 0, B = 0, W = 0, H = 0;
  double sx = 0, sy = 0;
  int isx = 0, isy = 0;
  int w = 0, h = 0;
  int c = 0;
  int g = 0, g2 = 0;  // spacing and its half, pixels
};

// Rectangle edges are inclusive, so L 100 and R 131 make W 32. Without a stage the scroll stays 0
// and positions are plain screen positions.
cGeom GeomOf(const cChara& base, const cEdShot& e, const ShotSpawn& sp) {
  cGeom m;
  m.L = base.m_rcScreen.m_nLeft;
  m.T = base.m_rcScreen.m_nTop;
  m.R = base.m_rcScreen.m_nRight;
  m.B = base.m_rcScreen.m_nBottom;
  m.W = m.R - m.L + 1;
  m.H = m.B - m.T + 1;
  if (g_pStageWorld) {
    m.sx = g_pStageWorld->m_ScrollX.m_dPos;
    m.sy = g_pStageWorld->m_ScrollY.m_dPos;
  }
  m.isx = TruncToInt(m.sx);
  m.isy = TruncToInt(m.sy);
  m.w = sp.m_nW;
  m.h = sp.m_nH;
  m.c = e.m_cObjCount;
  // The setting counts half blocks of 16 pixels: 3 gives a spacing of 48 and a half of 24. Spread
  // reads the same setting as degrees and Surround as a radius, so neither uses g.
  m.g = e.m_sFormParam[0] * 16;
  m.g2 = e.m_sFormParam[0] * 8;
  return m;
}

// Reads the speed at the moment of the call. Aiming may change that speed, so the angle must be
// worked out before this runs.
void VelForAngle(ShotSpawn& sp, double degrees) {
  const double a = degrees * kDegToRad;
  sp.m_dVelX = -objmath::Cos(a) * sp.m_dSpeed;
  sp.m_dVelY = -objmath::Sin(a) * sp.m_dSpeed;
}

// Unit velocity along each direction code 0..11 (codes without a direction: none).
const double kCodeDir[12][2] = {{0, 0},  {0, 0}, {-1, 0},  {1, 0},  {0, 0},  {0, 0},
                                {0, -1}, {0, 1}, {-k, -k}, {-k, k}, {k, -k}, {k, k}};

void VelAlongCode(ShotSpawn& sp, int code) {
  // A code outside the table gives a velocity of 0 instead of an out-of-range read.
  const bool known = code >= 0 && code < 12;
  sp.m_dVelX = known ? kCodeDir[code][0] * sp.m_dSpeed : 0;
  sp.m_dVelY = known ? kCodeDir[code][1] * sp.m_dSpeed : 0;
}

// The front point F of a direction code, without the offsets. A code
// without a direction stands on the owner's centre.
void FrontPoint(const cGeom& m, int code, int& x, int& y) {
  // All results are the object's top left corner, hence the half sizes taken off the middle. On
  // diagonals the two half sizes are added and scaled by k, widths for x and heights for y.
  const int w2 = m.w / 2, h2 = m.h / 2, W2 = m.W / 2, H2 = m.H / 2;
  const int midY = m.isy + m.T + H2 - h2, midX = m.isx + m.L + W2 - w2;
  const int diagLeftX = TruncToInt(W2 + m.isx + m.L + (1 - W2 - w2) * k - w2);
  const int diagRightX = TruncToInt(W2 + m.isx + m.L + k * (m.R + w2 - W2 - m.L + 1) - w2);
  const int diagUpY = TruncToInt(m.isy + m.T + H2 - (h2 + H2) * k - h2);
  const int diagDownY = TruncToInt(m.isy + m.T + H2 + k * (m.B + h2 - m.T - H2 + 1) - h2);
  switch (code) {
    case 2:
      x = m.isx + m.L - m.w + 1;
      y = midY;
      break;
    case 3:
      x = m.isx + m.R + 1;
      y = midY;
      break;
    case 6:
      x = midX;
      y = m.isy + m.T - m.h;
      break;
    case 7:
      x = midX;
      y = m.isy + m.B + 1;
      break;
    case 8:
      x = diagLeftX;
      y = diagUpY;
      break;
    case 9:
      x = diagLeftX;
      y = diagDownY;
      break;
    case 10:
      x = diagRightX;
      y = diagUpY;
      break;
    case 11:
      x = diagRightX;
      y = diagDownY;
      break;
    default:
      x = midX;
      y = midY;
      break;
  }
}

// The rotated point P(a) beside the owner.
void RotatedPoint(const cGeom& m, double a, int& x, int& y) {
  // (t, -r) points from the owner's centre up and to the right, which is 135 degrees here. Adding
  // 225 makes that angle a full turn, so 135 leaves the vector as it is and other angles swing it
  // round the centre at a constant distance. The offsets are not included.
  const double r = (m.B + m.h / 2 - m.T - m.H / 2 + 1) * k;
  const double t = (m.w / 2 + m.R - m.L - m.W / 2 + 1) * k;
  const double phi = (a + 225) * kDegToRad;
  const double sn = objmath::Sin(phi), cs = objmath::Cos(phi);
  x = TruncToInt(m.L + m.W / 2 + m.sx + r * sn + t * cs - m.w / 2);
  y = TruncToInt(m.T + m.H / 2 + m.sy + t * sn - r * cs - m.h / 2);
}

// Run once per placement: FrontPoint and RotatedPoint leave the offsets out, while AimAtFirstShot
// expects them to be in the position already.
void AddOffsets(ShotSpawn& sp) {
  sp.m_nX += sp.m_nOffX;
  sp.m_nY += sp.m_nOffY;
}

// The owner's centre plus the offsets, in stage pixels.
double OwnerCentreX(const cGeom& m, const ShotSpawn& sp) { return m.L + m.W / 2 + m.sx + sp.m_nOffX; }
double OwnerCentreY(const cGeom& m, const ShotSpawn& sp) { return m.T + m.H / 2 + m.sy + sp.m_nOffY; }

// AimAngle has already added 0.5, so cutting to whole degrees rounds: 44.7 arrives as 45.2 and
// becomes 45.
int AimAt(double x, double y, cChara& owner, const cEdShot& e, ShotSpawn& sp) {
  return TruncToInt(AimAngle(x, y, owner, e, sp));
}
// Measures from the middle of the object at the current spawn position, so the placement must be
// finished first. The callers give the whole group this one angle.
int AimAtFirstShot(const cGeom& m, cChara& owner, const cEdShot& e, ShotSpawn& sp) {
  return AimAt(sp.m_nX + m.w / 2, sp.m_nY + m.h / 2, owner, e, sp);
}

// `count` objects from the spawn position, stepping after each.
void SpawnRow(cChara& owner, int kind, const cEdShot& e, ShotSpawn& sp, int count) {
  // The base keeps the place of the group's first object, since the loop moves the position
  // itself. A count of 0 or less spawns nothing but still sets the base.
  sp.m_nBaseX = sp.m_nX;
  sp.m_nBaseY = sp.m_nY;
  for (int i = 0; i < count; ++i) {
    SpawnShot(owner, kind, e, sp);
    sp.m_nX += sp.m_nStepX;
    sp.m_nY += sp.m_nStepY;
  }
}

// The c objects in a row across the direction, centred on the front point.
void RowPlacement(const cGeom& m, ShotSpawn& sp) {
  const int code = sp.m_nDirCode;
  int fx = 0, fy = 0;
  FrontPoint(m, code, fx, fy);
  const int n1 = m.c - 1;
  switch (code) {
    case 2:
    case 3:
      sp.m_nStepX = 0;
      sp.m_nStepY = m.g + m.h;
      sp.m_nX = code == 2 ? TruncToInt(m.sx + m.L - m.w + 1) : TruncToInt(m.sx + m.R + 1);
      // Goes back by half the row's length so that its middle falls on the front point. Three
      // objects of height 32 with spacing 16 step by 48 and start 2 x (8 + 16) = 48 above it.
      sp.m_nY = fy - n1 * (m.g2 + m.h / 2);
      break;
    case 6:
    case 7:
      sp.m_nStepX = m.g + m.w;
      sp.m_nStepY = 0;
      sp.m_nX = fx - n1 * (m.g2 + m.w / 2);
      sp.m_nY = fy;
      break;
    case 8:
    case 11:
    case 9:
    case 10: {
      // The row must cross the flight: for 9 (down left) and 10 (up right) it runs down to the
      // right, for 8 and 11 up to the right. The start moves the opposite way to the step.
      const bool fall = code == 9 || code == 10;
      sp.m_nStepX = TruncToInt((m.g + m.w) * k);
      sp.m_nStepY = TruncToInt((fall ? 1 : -1) * (m.g + m.h) * k);
      sp.m_nX = TruncToInt(fx - k * n1 * (m.g2 + m.w / 2));
      sp.m_nY = TruncToInt(fy + (fall ? -1 : 1) * k * n1 * (m.g2 + m.h / 2));
      break;
    }
    default:
      // Without a direction there is nothing to lay the row across, so all c objects share one
      // point.
      sp.m_nStepX = sp.m_nStepY = 0;
      sp.m_nX = fx;
      sp.m_nY = fy;
      break;
  }
  VelAlongCode(sp, code);
  AddOffsets(sp);
}

// The c objects in a column rising from the owner's feet.
void ColumnPlacement(const cGeom& m, const cChara& owner, ShotSpawn& sp) {
  const int code = sp.m_nDirCode;
  // Up and down have no side of their own and follow the owner's facing; codes not listed here
  // take the left side.
  const bool right = code == 3 || code == 10 || code == 11 || ((code == 6 || code == 7) && owner.m_nFacing != 0);
  sp.m_nX = right ? TruncToInt(m.sx + m.R + 1) : TruncToInt(m.sx + m.L - m.w + 1);
  // The first object's bottom edge lines up with the owner's: B 131 and height 32 give y 100,
  // covering 100 to 131.
  sp.m_nY = m.isy + m.B - m.h + 1;
  sp.m_nStepX = 0;
  sp.m_nStepY = -(m.g + m.h);
  VelAlongCode(sp, code);
  AddOffsets(sp);
}

// "直進A" (0).
void StraightA(cChara& owner, int kind, const cEdShot& e, ShotSpawn& sp) {
  const cGeom m = GeomOf(owner, e, sp);
  const int base = ShotBaseAngle(sp.m_nDirCode);
  // Without m_cShotOpt3 the row keeps the place its direction code gives and only the velocity
  // turns; with it the whole row swings round the owner.
  if (!e.m_cShotOpt3) {
    RowPlacement(m, sp);
    // The velocity from the table stands unless there is an angle or an aim. Calling VelForAngle
    // regardless would send a code without a direction to the left, because its base angle is 0.
    if (sp.m_nAngle != 0 || e.m_cShotOpt2)
      VelForAngle(sp, (e.m_cShotOpt2 ? AimAtFirstShot(m, owner, e, sp) : base) + sp.m_nAngle);
  } else {
    // Aiming takes two passes: the angle from the owner's centre picks the place beside the owner,
    // then the angle from that place sets the flight and the row. The second pass adds the offsets
    // by hand because AddOffsets has not run yet.
    const int theta0 = e.m_cShotOpt2 ? AimAt(OwnerCentreX(m, sp), OwnerCentreY(m, sp), owner, e, sp) + sp.m_nAngle
                                     : sp.m_nAngle + base;
    RotatedPoint(m, theta0, sp.m_nX, sp.m_nY);
    const int theta =
        e.m_cShotOpt2
            ? AimAt(sp.m_nX + m.w / 2 + sp.m_nOffX, sp.m_nY + m.h / 2 + sp.m_nOffY, owner, e, sp) + sp.m_nAngle
            : theta0;
    const double S = objmath::Sin(theta * kDegToRad), C = objmath::Cos(theta * kDegToRad);
    const int n1 = m.c - 1;
    const double x = sp.m_nX, y = sp.m_nY;
    // Both branches lay the same line, along (S, -C) or its reverse, and differ in which end
    // spawns first. At theta 0 with three objects, height 32 and spacing 16, the row starts 48
    // below the point and steps by -48, giving +48, 0 and -48.
    if ((S >= 0 && C >= 0) || (S < 0 && C < 0)) {
      sp.m_nX = TruncToInt(x - S * (m.g2 + m.w / 2) * n1);
      sp.m_nStepX = TruncToInt(S * (m.g + m.w));
      sp.m_nY = TruncToInt(y + C * (m.g2 + m.h / 2) * n1);
      sp.m_nStepY = TruncToInt(C * (-m.g - m.h));
    } else {
      sp.m_nX = TruncToInt(x + S * (m.g2 + m.w / 2) * n1);
      sp.m_nStepX = TruncToInt(S * (-m.g - m.w));
      sp.m_nY = TruncToInt(y - C * (m.g2 + m.h / 2) * n1);
      sp.m_nStepY = TruncToInt(C * (m.g + m.h));
    }
    AddOffsets(sp);
    sp.m_dVelX = -C * sp.m_dSpeed;
    sp.m_dVelY = -S * sp.m_dSpeed;
  }
  SpawnRow(owner, kind, e, sp, m.c);
}

// "直進B" (1).
void StraightB(cChara& owner, int kind, const cEdShot& e, ShotSpawn& sp) {
  const cGeom m = GeomOf(owner, e, sp);
  ColumnPlacement(m, owner, sp);
  // Aiming turns only the velocity; the column stays on its side. The angle is taken from the
  // lowest object, so ColumnPlacement has to come first.
  if (sp.m_nAngle != 0 || e.m_cShotOpt2)
    VelForAngle(sp, (e.m_cShotOpt2 ? AimAtFirstShot(m, owner, e, sp) : ShotBaseAngle(sp.m_nDirCode)) + sp.m_nAngle);
  SpawnRow(owner, kind, e, sp, m.c);
}

// "拡散" (2): all objects from one place, b degrees apart around the centre angle.
void Spread(cChara& owner, int kind, const cEdShot& e, ShotSpawn& sp) {
  const cGeom m = GeomOf(owner, e, sp);
  const int base = ShotBaseAngle(sp.m_nDirCode);
  const bool aim = e.m_cShotOpt2 != 0;
  // The rotated point is needed only when the angle can differ from the code's own; otherwise the
  // plain front point serves. With aim, the centre angle is measured again below from the final
  // place.
  if (e.m_cShotOpt3 && (sp.m_nAngle != 0 || aim)) {
    const int a = (aim ? AimAt(OwnerCentreX(m, sp), OwnerCentreY(m, sp), owner, e, sp) : base) + sp.m_nAngle;
    RotatedPoint(m, a, sp.m_nX, sp.m_nY);
  } else {
    FrontPoint(m, sp.m_nDirCode, sp.m_nX, sp.m_nY);
  }
  AddOffsets(sp);
  const int centre = (aim ? AimAtFirstShot(m, owner, e, sp) : base) + sp.m_nAngle;
  const double b = e.m_sFormParam[0];
  // Starts half a fan before the centre. With b 10 and centre 90, five objects fly at 70 to 110,
  // and four start 1.5 steps back, at 75, 85, 95 and 105.
  double angle = centre - b * (m.c % 2 != 0 ? m.c / 2 : m.c / 2 - 0.5);
  sp.m_nStepX = sp.m_nStepY = 0;
  sp.m_nBaseX = sp.m_nX;
  sp.m_nBaseY = sp.m_nY;
  for (int i = 0; i < m.c; ++i) {
    VelForAngle(sp, angle);
    SpawnShot(owner, kind, e, sp);
    angle += b;
  }
}

// The base character of "落雷" and "包囲": the target in the aiming slot, the
// player character or the owner.
cChara* BaseChara(cChara& owner, const cEdShot& e) {
  // May yield null, for example for 1 without a stage or without a hero; Lightning and Surround
  // then spawn nothing.
  switch (e.m_cAim) {
    case 0: return owner.m_vTargets.At(e.m_cTargetA);
    case 1: return g_pStageWorld ? g_pStageWorld->Hero() : nullptr;
    default: return &owner;
  }
}

// "落雷" (3): lines of objects coming in from the screen edge behind the
// direction of flight, on the line through the base character's centre.
void Lightning(cChara& owner, int kind, const cEdShot& e, ShotSpawn& sp) {
  cChara* base = BaseChara(owner, e);
  if (!base) return;
  // Measured on the base character, so the line passes through it even when the owner stands
  // elsewhere.
  const cGeom m = GeomOf(*base, e, sp);
  // Compat555 drops the gap along the line: width 32 and spacing 16 step by 32 instead of 48. The
  // gap between rows is separate and stays.
  const int sp0 = g_SystemData.Compat555 ? 0 : m.g;
  const int rows = e.m_sFormParam[1];
  const int q = e.m_sFormParam[2], Q = q * 16;
  const double s = sp.m_dSpeed;
  const int cx = m.L + m.W / 2, cy = m.T + m.H / 2;  // the base character's centre on the screen
  const int code = sp.m_nDirCode;
  int x = 0, y = 0;
  switch (code) {
    case 2:
      // Starts wholly inside the edge; each further object lies one step deeper into the screen,
      // in the direction of flight.
      x = TruncToInt(m.sx + kScreenW - m.w);
      y = m.isy + cy - m.h / 2;
      sp.m_nStepX = -(m.w + sp0);
      sp.m_nStepY = 0;
      sp.m_dVelX = -s;
      sp.m_dVelY = 0;
      break;
    case 3:
      x = m.isx;
      y = m.isy + cy - m.h / 2;
      sp.m_nStepX = m.w + sp0;
      sp.m_nStepY = 0;
      sp.m_dVelX = s;
      sp.m_dVelY = 0;
      break;
    case 6:
      x = m.isx + cx - m.w / 2;
      y = TruncToInt(m.sy + kScreenH - m.h);
      sp.m_nStepX = 0;
      sp.m_nStepY = -(m.h + sp0);
      sp.m_dVelX = 0;
      sp.m_dVelY = -s;
      break;
    case 7:
      x = m.isx + cx - m.w / 2;
      y = m.isy;
      sp.m_nStepX = 0;
      sp.m_nStepY = m.h + sp0;
      sp.m_dVelX = 0;
      sp.m_dVelY = s;
      break;
    case 8:
      // Follows the diagonal back from the centre to whichever edge it meets first. Centre (600,
      // 300) is 40 from the right and 180 from the bottom, so the object's lower right corner goes
      // to (640, 340) on the screen.
      if (kScreenW - cx < kScreenH - cy) {
        x = TruncToInt(m.sx + kScreenW - m.w);
        y = TruncToInt(m.sy + cy + (kScreenW - cx) - m.h);
      } else {
        x = TruncToInt(m.sx + cx + (kScreenH - cy) - m.w);
        y = TruncToInt(m.sy + kScreenH - m.h);
      }
      sp.m_nStepX = TruncToInt(-(m.w + sp0) * k);
      sp.m_nStepY = TruncToInt(-(m.h + sp0) * k);
      sp.m_dVelX = -s * k;
      sp.m_dVelY = -s * k;
      break;
    case 9:
      if (kScreenW - cx < cy) {
        x = TruncToInt(m.sx + kScreenW - m.w);
        y = TruncToInt(m.sy + cy - (kScreenW - cx));
      } else {
        x = TruncToInt(m.sx + cx + cy - m.w);
        y = m.isy;
      }
      sp.m_nStepX = TruncToInt(-(m.w + sp0) * k);
      sp.m_nStepY = TruncToInt((m.h + sp0) * k);
      sp.m_dVelX = -s * k;
      sp.m_dVelY = s * k;
      break;
    case 10:
      if (cx < kScreenH - cy) {
        x = m.isx;
        y = TruncToInt(m.sy + cy + cx - m.h);
      } else {
        x = TruncToInt(m.sx + cx - (kScreenH - cy));
        y = TruncToInt(m.sy + kScreenH - m.h);
      }
      sp.m_nStepX = TruncToInt((m.w + sp0) * k);
      sp.m_nStepY = TruncToInt(-(m.h + sp0) * k);
      sp.m_dVelX = s * k;
      sp.m_dVelY = -s * k;
      break;
    case 11:
      // Here the upper left corner lies on the diagonal: centre (100, 300) meets the left edge at
      // (0, 200), centre (400, 240) the top edge at (160, 0).
      if (cx < cy) {
        x = m.isx;
        y = TruncToInt(m.sy + cy - cx);
      } else {
        x = TruncToInt(m.sx + cx - cy);
        y = m.isy;
      }
      sp.m_nStepX = TruncToInt((m.w + sp0) * k);
      sp.m_nStepY = TruncToInt((m.h + sp0) * k);
      sp.m_dVelX = s * k;
      sp.m_dVelY = s * k;
      break;
    default: return;
  }
  // Rows across the line, centred on it.
  sp.m_nRowStepX = sp.m_nRowStepY = 0;
  if (rows >= 2) {
    // An even number of rows needs half a row more. With q 2 the rows are 32 apart: three start 32
    // back, at -32, 0 and 32, and four start 48 back, at -48, -16, 16 and 48.
    const int eRows = (rows - 1) / 2 * Q;
    const int f = rows % 2 != 0 ? eRows : eRows + q * 8;
    const int fk = TruncToInt(f * k);
    switch (code) {
      case 2:
      case 3:
        sp.m_nRowStepY = Q;
        y -= f;
        break;
      case 6:
      case 7:
        sp.m_nRowStepX = Q;
        x -= f;
        break;
      case 8:
      case 11:
        sp.m_nRowStepX = TruncToInt(Q * k);
        sp.m_nRowStepY = TruncToInt(-Q * k);
        x -= fk;
        y += fk;
        break;
      default:
        sp.m_nRowStepX = TruncToInt(Q * k);
        sp.m_nRowStepY = TruncToInt(Q * k);
        x -= fk;
        y -= fk;
        break;
    }
  }
  sp.m_nX = x + sp.m_nOffX;
  sp.m_nY = y + sp.m_nOffY;
  // Turns only the flight; the places along the line are already fixed.
  if (sp.m_nAngle != 0) VelForAngle(sp, sp.m_nAngle + ShotBaseAngle(code));
  sp.m_nBaseX = sp.m_nX;
  sp.m_nBaseY = sp.m_nY;
  for (int i = 0; i < m.c; ++i) {
    // The inner loop overwrites the position for each row, so the point on the line is kept here
    // and the next step is taken from it. With rows below 1 nothing is spawned.
    const int px = sp.m_nX, py = sp.m_nY;
    for (int r = 0; r < rows; ++r) {
      sp.m_nX = px + r * sp.m_nRowStepX;
      sp.m_nY = py + r * sp.m_nRowStepY;
      SpawnShot(owner, kind, e, sp);
    }
    sp.m_nX = px + sp.m_nStepX;
    sp.m_nY = py + sp.m_nStepY;
  }
}

// "爆発" (4): a ring of directions from the owner's centre.
void Burst(cChara& owner, int kind, const cEdShot& e, ShotSpawn& sp) {
  const cGeom m = GeomOf(owner, e, sp);
  if (m.c <= 0) return;
  sp.m_nX = TruncToInt(m.L + m.W / 2 + m.sx - m.w / 2) + sp.m_nOffX;
  sp.m_nY = TruncToInt(m.T + m.H / 2 + m.sy - m.h / 2) + sp.m_nOffY;
  sp.m_nBaseX = sp.m_nX;
  sp.m_nBaseY = sp.m_nY;
  int angle = ShotBaseAngle(sp.m_nDirCode) + sp.m_nAngle;
  for (int i = 0; i < m.c; ++i) {
    VelForAngle(sp, angle);
    SpawnShot(owner, kind, e, sp);
    // Whole degrees only: 7 objects are 51 apart, which leaves 54 between the last and the first.
    // Above 360 objects the step is 0 and all fly the same way.
    angle += 360 / m.c;
  }
}

// "包囲" (5): a ring D half blocks around the base character, flying inward.
void Surround(cChara& owner, int kind, const cEdShot& e, ShotSpawn& sp) {
  cChara* base = BaseChara(owner, e);
  if (!base) return;
  const cGeom m = GeomOf(*base, e, sp);
  if (m.c <= 0) return;
  const double d = e.m_sFormParam[0] * 16.0;
  const int x0 = TruncToInt(m.L + m.W / 2 + m.sx - m.w / 2 + sp.m_nOffX);
  const int y0 = TruncToInt(m.T + m.H / 2 + m.sy - m.h / 2 + sp.m_nOffY);
  // The base is the ring's centre here, not the place of the first object.
  sp.m_nBaseX = x0;
  sp.m_nBaseY = y0;
  int angle = ShotBaseAngle(sp.m_nDirCode) + sp.m_nAngle;
  for (int i = 0; i < m.c; ++i) {
    const double a = angle * kDegToRad;
    // The place uses plus the cosine and sine, VelForAngle minus, so each object flies back to the
    // centre. A setting of 4 at angle 0 puts it 64 to the right, flying left.
    sp.m_nX = TruncToInt(d * objmath::Cos(a) + 0.5) + x0;
    sp.m_nY = TruncToInt(d * objmath::Sin(a) + 0.5) + y0;
    VelForAngle(sp, angle);
    SpawnShot(owner, kind, e, sp);
    angle += 360 / m.c;
  }
}

}  // namespace

// The position in the table is the formation's number, so reordering entries changes what a number
// selects.
const ShotFormation ShotFormationTable[kShotFormations] = {StraightA, StraightB, Spread, Lightning, Burst, Surround};
