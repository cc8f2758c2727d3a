// The system report written to the report log at start-up, the machine's
// lines first, the display's once the graphics layer runs, and the facts
// about the machine it gives other code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One display adapter as the Direct3D-style device describes it.
struct DisplayAdapterFacts {
  std::string description;
  std::string driver;
  int32_t driverVersionLow = 0;  // the low 32 bits of the driver version
  int maxTextureWidth = 0, maxTextureHeight = 0;
  int maxTextureBlendStages = 0, maxSimultaneousTextures = 0;
  bool alphaFullscreenFlipOrDiscard = false;
  bool texturePow2 = false;
  bool textureSquareOnly = false;
  bool dynamicTextures = false;
};

// Answer of one check of the display format for a usage.
enum class FormatCheck { Ok, NotAvailable, InvalidCall, Failed };

// What the video layer knows of the display. Set by it once it runs; every
// line whose fact is missing is left out of the report.
class cDisplayFacts {
 public:
  virtual ~cDisplayFacts() = default;
  // The primary screen in pixels.
  virtual bool GetScreenSize(int* width, int* height) = 0;
  // The system's icon-title font: face, width, height, pitch-and-family byte.
  virtual bool GetSystemFont(std::string* face, int* width, int* height, unsigned* pitchFamily) = 0;
  // Whether the graphics layer runs (Mode and Bpp lines), in a window, at which depth.
  virtual bool GetMode(bool* windowed, int* bitsPerPixel) = 0;
  // The DirectDraw-style device: video memory in bytes and the refresh rate; false without one.
  virtual bool GetVideoMemory(uint64_t* freeBytes, uint64_t* totalBytes, unsigned* refreshRate) = 0;
  // The Direct3D-style device: false without one.
  virtual bool HasDirect3D() = 0;
  // Empty when unknown.
  virtual std::string GetDirectXVersion() = 0;
  // Available texture memory in bytes; false when unknown.
  virtual bool GetTextureMemory(uint64_t* bytes) = 0;
  virtual std::vector<DisplayAdapterFacts> GetAdapters() = 0;
  // Checks the display format in use, on the adapter in use, for usage
  // (an index into kFormatUsages) as a surface or a texture resource.
  virtual FormatCheck CheckFormat(int usage, bool texture) = 0;
};
void SetDisplayFacts(cDisplayFacts* facts);
// No screen was found, for the reason given (one line of English): the report's
// display line says so in place of a size. "" when one was found.
void SetNoScreen(const std::string& reason);

// The labels of the format table's usages, in order.
inline constexpr const char* kFormatUsages[11] = {"AU", "DE", "DM", "DO", "DY", "NP",
                                                  "PO", "RT", "RE", "SO", "WR"};

// The machine's lines: system, processor, memory, disk, screen, font. 0 when
// the report file cannot be opened.
int ReportSystemInfo();
// The display's lines: display mode and the Direct3D section; formatTable
// adds the format table. 0 when the report file cannot be opened.
int ReportDisplayInfo(int formatTable);

// The operating-system text and version. The version answers as for a current
// system (10.0), which every version test passes.
void GetOSName(std::string* text, int* major, int* minor);
bool IsOSVersionAtLeast(int major, int minor);
// The display driver's DDI version: 9 on a current system.
int GetDDIVersion();
// Free and total video memory in whole megabytes; 0 and 0 without a device.
void GetVideoMemory(int* freeMB, int* totalMB);
// Free bytes for this user on the path's disk (null: the current folder's),
// capped at 2,147,483,647; 0 when it cannot be asked.
int GetDiskFree(const char* path);
