// Surface descriptors of the graphics layer and their back-end records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/d3d_device.h"
#include "platform/video/surface.h"

// Direct3D memory types of a surface.
enum : int32_t { DTMEMORYTYPE_VIDEO_RT = 0, DTMEMORYTYPE_SYSTEM = 1, DTMEMORYTYPE_VIDEO_NORT = 2 };

// Level description of a texture.
struct DTSURFACEDESC {
  plat::PixelFormat Format = plat::PixelFormat::Unknown;
  int32_t Width = 0, Height = 0;
};

// Direct3D record of a descriptor. Heap-allocated, so that the Direct3D surface
// list can hold it by address while the descriptors move inside growing lists.
struct DTDATA {
  int32_t nId = 0;
  plat::SurfacePtr lpSurface;        // level 0 of the texture, or the device back buffer
  plat::SurfacePtr lpSystemSurface;  // system-memory copy of a render target (locking)
  std::array<plat::D3DVertex, 4> vertexBuffer{};  // the surface's own quad
  bool bHasVertexBuffer = false;
  plat::TexturePtr lpTexture;
  DTSURFACEDESC desc;
  int32_t nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  int32_t bColorKey = 0;
  int32_t bRenderTarget = 0;
  std::vector<uint8_t> palIndexMap;  // empty: none
  int32_t nWidth = 0, nHeight = 0;   // logical size, kept for the device reset
  // How the texture was made, for the device reset: the bitmap file (empty for a
  // blank surface) with its settings, and the contents-lost mark of a blank
  // surface recreated by the reset (the owner redraws it; DDIsContentsLost).
  std::string strFileName;
  int32_t bPalIndexMap = 0, nMirrorWidth = 0, nMirrorHeight = 0;
  int32_t bContentsLost = 0;
};

// DirectDraw record of a descriptor.
struct DDRECORD {
  plat::SurfacePtr lpSurface;
  std::vector<uint8_t> palIndexMap;
};

// The descriptor every drawing routine takes. Plain data: copying it (inside a
// growing vector) moves the ownership of its records with it.
struct DDSURFACEDATA {
  DTDATA* lpDT;
  DDRECORD* lpDD;
  char szName[260];
  int32_t nWidth, nHeight;
  int32_t nTexWidth, nTexHeight;
  char szFileName[260];
  int32_t nDDMemory;
  int32_t nMirrorWidth, nMirrorHeight;
  DDSURFACEDATA* lpAlias;
  int32_t bContentsLost;

  DDSURFACEDATA() { Clear(); }
  void Clear();
  void AllocDT();
  // The surface holding the pixels of this descriptor's back end (null when none).
  plat::Surface* Pixels() const;
};

// How one entry of a surface table (or of a stage's surface list) is made.
class cBmpDesc {
 public:
  char m_szFileName[260] = {};
  int32_t m_bColorKey = 0;
  int32_t m_nDDMemory = 0;
  int32_t m_nMemoryType = 0;
  int32_t m_bShared = 0;
  int32_t m_bPalIndexMap = 0;
  int32_t m_bOptional = 0;
  int32_t m_nMirrorWidth = 0;
  int32_t m_nMirrorHeight = 0;
  int32_t m_nWidth = 0, m_nHeight = 0;

  void Set(const char* fileName, int colorKey, int ddMemory, int memoryType, int shared, int palIndexMap,
           int optional, int mirrorWidth, int mirrorHeight, int width, int height);
};
