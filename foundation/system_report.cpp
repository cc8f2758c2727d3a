/*
 * Gathers facts about the machine and the display and appends them as lines to the report file.
 * ReportSystemInfo and ReportDisplayInfo each collect their text in a local cReportWriter whose
 * destructor writes it, so an early return still saves the lines gathered up to then. Display
 * facts come through the pointer given to SetDisplayFacts, which is not owned here and must stay
 * valid while it is set; without it, the lines that depend on it are left out. The remaining
 * functions answer single questions about version, video memory and disk space.
 */
#include "foundation/system_report.h"

#include <string>

#include "foundation/log.h"
#include "foundation/text.h"
#include "platform/core/system_facts.h"
#include "platform/files/file.h"

namespace {

cDisplayFacts* g_display = nullptr;
std::string g_noScreen;  // why no screen was found ("": one was)
constexpr double kMB = 1048576.0;

// The report lines of one call (the machine's, the display's), written in
// one go at the end of the file.
class cReportWriter {
 public:
  // An empty path, a failed open or a failed seek all leave m_file null, which IsOpen reports and
  // the report functions turn into 0. The seek puts the new lines after what the file already
  // holds, so a file that cannot be positioned is given up.
  cReportWriter() {
    if (GetReportPath().empty()) return;
    m_file = plat::OpenFile(GetReportPath(), plat::FileMode::Update);
    if (m_file && !m_file->Seek(0, plat::SeekFrom::End)) m_file.reset();
  }
  bool IsOpen() const { return m_file != nullptr; }
  // The attribute counts the hidden this as argument 1, hence 2 for the format and 3 for the first
  // value.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    // Callers end lines with "\n" alone and the carriage return is added here, also for line feeds
    // that come in through an argument.
    for (char c : text) {
      if (c == '\n') m_text += '\r';
      m_text += c;
    }
  }
  ~cReportWriter() {
    if (!m_file) return;
    m_file->Write(m_text.data(), m_text.size());
    m_file->Close();
  }

 private:
  std::unique_ptr<plat::File> m_file;
  std::string m_text;
};

int BuildNumber(const std::string& release) {
  // The third number of the kernel release ("6.1.76-..." gives 76).
  int parts[3] = {0, 0, 0};
  // sscanf stops at the first mismatch and leaves the remaining parts at 0, so "6.1-rc2" or an
  // empty release gives build 0.
  sscanf(release.c_str(), "%d.%d.%d", &parts[0], &parts[1], &parts[2]);
  return parts[2];
}

// Each mark ends in a space, which separates the cells of the format table. Failed takes the
// default mark.
const char* FormatMark(FormatCheck check) {
  switch (check) {
    case FormatCheck::Ok: return "○ ";
    case FormatCheck::NotAvailable: return "× ";
    case FormatCheck::InvalidCall: return "？ ";
    default: return "－ ";
  }
}

}  // namespace

void SetDisplayFacts(cDisplayFacts* facts) { g_display = facts; }
void SetNoScreen(const std::string& reason) { g_noScreen = reason; }

void GetOSName(std::string* text, int* major, int* minor) {
  // The numbers are fixed and set before the text is looked at, so a caller that wants only them
  // can pass a null text and no system facts are read.
  if (major) *major = 10;
  if (minor) *minor = 0;
  if (!text) return;
  plat::OsFacts os = plat::ReadOsFacts();
  std::string name = os.known ? os.sysname + " " + os.release : "Linux";
  // The PID field is the constant 2. With sysname "Linux" and release "6.1.76" the text starts
  // with "Linux 6.1.76" and ends with "PID 2 Build 76".
  FormatString(*text, "%s %s PID %d Build %d", name.c_str(), os.version.c_str(), 2, BuildNumber(os.release));
}

bool IsOSVersionAtLeast(int major, int minor) {
  int have = 0, haveMinor = 0;
  GetOSName(nullptr, &have, &haveMinor);
  // The minor number counts only when the majors are equal: against 10.0, a test for 6.1 passes
  // and one for 10.1 does not.
  return have > major || (have == major && haveMinor >= minor);
}

int GetDDIVersion() {
  if (IsOSVersionAtLeast(6, 0)) return 9;
  return 99999;  // no driver information to ask on this system
}

void GetVideoMemory(int* freeMB, int* totalMB) {
  uint64_t freeBytes = 0, totalBytes = 0;
  unsigned rate = 0;
  // Both values are cleared again on failure, since the call may have set one of them before
  // giving up.
  if (!g_display || !g_display->GetVideoMemory(&freeBytes, &totalBytes, &rate)) freeBytes = totalBytes = 0;
  // The shift divides by 1,048,576 and rounds down, so 1,500,000 bytes give 1.
  if (freeMB) *freeMB = static_cast<int>(freeBytes >> 20);
  if (totalMB) *totalMB = static_cast<int>(totalBytes >> 20);
}

int GetDiskFree(const char* path) { return plat::GetFreeDiskSpace(path ? path : ""); }

int ReportSystemInfo() {
  cReportWriter report;
  if (!report.IsOpen()) return 0;
  std::string os;
  GetOSName(&os, nullptr, nullptr);
  report.Line("OS : %s\n", os.c_str());
  plat::CpuFacts cpu = plat::ReadCpuFacts();
  if (cpu.known) report.Line("CPU : %s %s %d\n", cpu.vendor.c_str(), cpu.brand.c_str(), static_cast<int>(cpu.mhz));
  plat::MemoryFacts mem = plat::ReadMemoryFacts();
  if (mem.known) {
    report.Line("Mem Total : %.3fMB\n", mem.totalPhysical / kMB);
    report.Line("Mem Free : %3.fMB\n", mem.availablePhysical / kMB);
  }
  // The process's virtual address space has no counterpart here: no Vir lines.
  report.Line("HD Free : %3.fMB\n", GetDiskFree(nullptr) / kMB);
  int width = 0, height = 0;
  // A reason from SetNoScreen goes before any size; with neither a reason nor a size there is no
  // display line.
  if (!g_noScreen.empty())
    report.Line("Display : none (%s)\n", g_noScreen.c_str());
  else if (g_display && g_display->GetScreenSize(&width, &height))
    report.Line("Display : (%d,%d)\n", width, height);
  std::string face;
  unsigned pitchFamily = 0;
  if (g_display && g_display->GetSystemFont(&face, &width, &height, &pitchFamily))
    report.Line("System Font : %s (%d,%d) %u\n", face.c_str(), width, height, pitchFamily);
  return 1;
}

int ReportDisplayInfo(int formatTable) {
  cReportWriter report;
  if (!report.IsOpen()) return 0;
  // Missing display facts still count as success; 0 is kept for a report file that cannot be
  // opened.
  if (!g_display) return 1;
  bool windowed = false;
  int bpp = 0;
  if (g_display->GetMode(&windowed, &bpp)) {
    report.Line(windowed ? "Mode : Window\n" : "Mode : Fullscreen\n");
    report.Line("Bpp : %d\n", bpp);
  }
  uint64_t freeBytes = 0, totalBytes = 0;
  unsigned rate = 0;
  if (g_display->GetVideoMemory(&freeBytes, &totalBytes, &rate)) {
    report.Line("VRAM Total : %.3fMB\n", totalBytes / kMB);
    report.Line("VRAM Free : %.3fMB\n", freeBytes / kMB);
    report.Line("RR : %u\n", rate);
  }
  if (!g_display->HasDirect3D()) return 1;
  std::string version = g_display->GetDirectXVersion();
  if (!version.empty()) {
    // The cut is at 100 bytes but never inside a double-byte character: a pair starting at offset
    // 99 is left out whole, which gives 99 bytes.
    version.resize(CutAtCharBoundary(version.data(), version.size(), 100));
    report.Line("%s\n", version.c_str());
  }
  uint64_t textureBytes = 0;
  if (g_display->GetTextureMemory(&textureBytes))
    report.Line("TextureMem : %dMB\n", static_cast<int>(textureBytes >> 20));
  std::vector<DisplayAdapterFacts> adapters = g_display->GetAdapters();
  for (size_t d = 0; d < adapters.size(); ++d) {
    const DisplayAdapterFacts& a = adapters[d];
    report.Line("---デバイス%d\n", static_cast<int>(d));
    report.Line("Description : %s\n", a.description.c_str());
    report.Line("Driver : %s %d\n", a.driver.c_str(), a.driverVersionLow);
    report.Line("TextureMaxSize : (%d,%d)\n", a.maxTextureWidth, a.maxTextureHeight);
    report.Line("TextureMaxBlend : (%d,%d)\n", a.maxTextureBlendStages, a.maxSimultaneousTextures);
    // Each text carries its own line feed, and only the flags that are set give a line.
    const std::pair<bool, const char*> caps[] = {
        {a.alphaFullscreenFlipOrDiscard, "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n"},
        {a.texturePow2, "D3DPTEXTURECAPS_POW2\n"},
        {a.textureSquareOnly, "D3DPTEXTURECAPS_SQUAREONLY\n"},
        {a.dynamicTextures, "D3DCAPS2_DYNAMICTEXTURES\n"},
    };
    for (const auto& [set, text] : caps)
      if (set) report.Line("%s", text);
    // Only the table is skipped; the loop goes on to the next adapter.
    if (!formatTable) continue;
    // Every adapter's table checks the adapter in use.
    for (int usage = 0; usage < 11; ++usage) {
      // One row for each usage, surface before texture: usage 0 gives an AU-SU cell, then an AU-TE
      // cell. The bound of 11 must match the size of kFormatUsages.
      for (bool texture : {false, true})
        report.Line("%s-%s%s", kFormatUsages[usage], texture ? "TE" : "SU",
                    FormatMark(g_display->CheckFormat(usage, texture)));
      report.Line("\n");
    }
  }
  return 1;
}
