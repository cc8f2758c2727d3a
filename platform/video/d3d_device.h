// The Direct3D-style device: a back buffer, textures (optionally render targets),
// one render target at a time, texture stage 0 and the blend unit (d3d_pipeline.h),
// clears and pre-transformed triangles (d3d_raster.h). Present hands the back buffer
// to the current presenter. Everything is software and deterministic.
#pragma once

#include <array>
#include <memory>

#include "platform/video/d3d_pipeline.h"
#include "platform/video/surface.h"

namespace plat {

enum class D3DPool { Default, Managed, SystemMem };

struct Texture {
  SurfacePtr surface;  // level 0
  bool renderTarget = false;
  D3DPool pool = D3DPool::Managed;
  std::shared_ptr<int64_t> budget;  // video memory given back when destroyed
  int64_t bytes = 0;
  ~Texture() {
    if (budget) *budget += bytes;
  }
};
using TexturePtr = std::shared_ptr<Texture>;

struct PresentParameters {
  int width = 640, height = 480;
  PixelFormat format = PixelFormat::X8R8G8B8;
  bool windowed = true;
  bool vsync = false;  // present waits until the frame was shown
};

class D3DDevice {
 public:
  // Fails with D3DERR_INVALIDCALL for a back-buffer format other than X8R8G8B8,
  // R5G6B5 or A1R5G5B5, or a size that is not positive.
  static HRESULT Create(const PresentParameters& params, std::unique_ptr<D3DDevice>* out);

  const PresentParameters& Params() const { return m_params; }
  const SurfacePtr& GetBackBuffer() const { return m_backBuffer; }
  // What is left of the display's video memory for default-pool textures, in bytes.
  int64_t GetAvailableTextureMem() const { return *m_budget; }

  // Default pool: counted against the display's video memory (D3DERR_OUTOFVIDEOMEMORY).
  HRESULT CreateTexture(int width, int height, PixelFormat format, bool renderTarget, D3DPool pool,
                        TexturePtr* out);
  HRESULT CreateOffscreenPlainSurface(int width, int height, PixelFormat format, SurfacePtr* out);

  HRESULT SetRenderTarget(const SurfacePtr& target);
  const SurfacePtr& GetRenderTarget() const { return m_target; }
  HRESULT BeginScene();
  HRESULT EndScene();
  bool InScene() const { return m_inScene; }

  void SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  void SetTextureStageState(int stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
  void SetSamplerState(int /*sampler*/, uint32_t /*type*/, uint32_t /*value*/) {}
  void SetTexture(int stage, const TexturePtr& texture);
  const PipelineState& State() const { return m_state; }

  // Fills the rectangle (null: the whole target) of the render target, clipped to it.
  HRESULT Clear(const Rect* rect, uint32_t argb);
  // Draws inside a scene only (D3DERR_INVALIDCALL otherwise).
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, int primitiveCount, const D3DVertex* vertices);

  // Clear(rect, argb) and then DrawPrimitiveUP(type, primitiveCount, vertices), in
  // one pass over the rectangle where that gives the same pixels (a colour-keyed
  // texture drawn as it is onto exactly that rectangle: RasterKeyedOnFill).
  HRESULT ClearAndDraw(const Rect* rect, uint32_t argb, D3DPRIMITIVETYPE type, int primitiveCount,
                       const D3DVertex* vertices);

  // Copies between surfaces of one size and format (render target -> system copy and back).
  HRESULT GetRenderTargetData(const Surface& renderTarget, Surface& system);
  HRESULT UpdateSurface(const Surface& system, Surface& destination);

  // Shows the back buffer; D3DERR_DEVICELOST while the device is lost.
  HRESULT Present();
  // waitShown: return once the frame was shown, whatever the parameters say.
  HRESULT Present(bool waitShown);
  // A lost device ignores drawing and fails presents until Reset.
  void SetLost(bool lost) { m_lost = lost; }
  bool IsLost() const { return m_lost; }
  HRESULT Reset(const PresentParameters& params);

 private:
  explicit D3DDevice(const PresentParameters& params);

  PresentParameters m_params;
  SurfacePtr m_backBuffer, m_target;
  TexturePtr m_texture;
  PipelineState m_state;
  std::shared_ptr<int64_t> m_budget;
  bool m_inScene = false;
  bool m_lost = false;
};

}  // namespace plat
