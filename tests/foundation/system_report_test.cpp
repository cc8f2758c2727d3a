// The system report's machine lines and display lines, and its machine facts.
#include "foundation/system_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "foundation/log.h"
#include "platform/core/system_facts.h"
#include "support/temp_dir.h"

using testing_support::ReadAll;
using testing_support::TempDir;

namespace {

// Stands in for the video layer with fixed answers, so that the tests can compare whole report
// lines. Each bool getter returns true to say that the values written through its pointers are
// valid.
class FakeDisplay : public cDisplayFacts {
 public:
  // A test clears this to see the display section end early.
  bool direct3D = true;
  bool GetScreenSize(int* w, int* h) override {
    *w = 1920;
    *h = 1080;
    return true;
  }
  // The negative height checks that the sign reaches the report, which prints the size as (0,-12).
  bool GetSystemFont(std::string* face, int* w, int* h, unsigned* pf) override {
    *face = "IPAGothic";
    *w = 0;
    *h = -12;
    *pf = 34;
    return true;
  }
  bool GetMode(bool* windowed, int* bpp) override {
    *windowed = true;
    *bpp = 32;
    return true;
  }
  // The half megabyte tells the two readers apart: the display lines print 3.500MB, while
  // GetVideoMemory gives whole megabytes and drops the fraction, giving 3.
  bool GetVideoMemory(uint64_t* freeBytes, uint64_t* totalBytes, unsigned* rate) override {
    *freeBytes = 3 * 1048576 + 524288;  // 3.5 MB
    *totalBytes = 64 * 1048576;
    *rate = 60;
    return true;
  }
  bool HasDirect3D() override { return direct3D; }
  std::string GetDirectXVersion() override { return ""; }  // no such fact: line left out
  bool GetTextureMemory(uint64_t* bytes) override {
    *bytes = 128 * 1048576 + 5;
    return true;
  }
  std::vector<DisplayAdapterFacts> GetAdapters() override {
    DisplayAdapterFacts a;
    a.description = "Soft";
    a.driver = "soft.so";
    a.driverVersionLow = -2;
    a.maxTextureWidth = 4096;
    a.maxTextureHeight = 2048;
    a.maxTextureBlendStages = 8;
    a.maxSimultaneousTextures = 4;
    a.texturePow2 = true;
    a.dynamicTextures = true;
    // Starting from a copy keeps the second adapter's driver and texture limits equal to the
    // first's, so the two sections differ only in the description and the flag lines set below.
    DisplayAdapterFacts b = a;
    b.description = "Second";
    b.texturePow2 = false;
    b.alphaFullscreenFlipOrDiscard = true;
    b.textureSquareOnly = true;
    return {a, b};
  }
  FormatCheck CheckFormat(int usage, bool texture) override {
    // A fixed pattern that covers each mark.
    if (usage == 0) return texture ? FormatCheck::Ok : FormatCheck::NotAvailable;
    // Usage 1 is the DE row: SU gets － for Failed and TE gets ？ for InvalidCall. The remaining
    // rows are ○ throughout.
    if (usage == 1) return texture ? FormatCheck::InvalidCall : FormatCheck::Failed;
    return FormatCheck::Ok;
  }
};

class SystemReport : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (dir_.path() / "Report_Game.txt").string();
    ASSERT_EQ(OpenReport(path_.c_str()), 1);
  }
  // The tests register a FakeDisplay that lives on their own stack and is gone by now, so the
  // pointer must be cleared before another test reports.
  void TearDown() override { SetDisplayFacts(nullptr); }
  TempDir dir_;
  std::string path_;
};

}  // namespace

TEST_F(SystemReport, TheMachineLines) {
  ASSERT_EQ(ReportSystemInfo(), 1);
  std::string text = ReadAll(path_);
  // Each line as its own CR LF line, in order; the CPU line only where /proc names a processor.
  std::string cpu = plat::ReadCpuFacts().known ? R"(CPU : .* \d+\r\n)" : "";
  // regex_match has to cover the whole text, so an extra line, such as a display line, fails the
  // test. The dot matches neither CR nor LF, which keeps ".*" from running on into the next line.
  std::regex expected("OS : Linux \\S+ .* PID 2 Build \\d+\\r\\n" + cpu +
                      R"(Mem Total : \d+\.\d{3}MB\r\nMem Free : +\d+MB\r\nHD Free : +\d+MB\r\n)");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
  // The disk line is the capped free space of the current folder's disk.
  double available = static_cast<double>(std::filesystem::space(".").available);
  // The cap is the largest 32-bit signed value. Divided by 1048576 it is just under 2048, which
  // the report rounds up to 2048MB.
  double capped = std::min(available, 2147483647.0);
  // Other processes can use the disk between the two readings, hence a tolerance of one megabyte.
  EXPECT_NEAR(GetDiskFree(nullptr), capped, 1048576.0);
  if (available > 2147483647.0) {
    EXPECT_NE(text.find("HD Free : 2048MB"), std::string::npos);
  }
}

TEST_F(SystemReport, DisplayFactsComeFromTheVideoLayer) {
  FakeDisplay display;
  SetDisplayFacts(&display);
  ASSERT_EQ(ReportSystemInfo(), 1);
  std::string text = ReadAll(path_);
  EXPECT_NE(text.find("HD Free : "), std::string::npos);
  // Taking everything from "Display" to the end also proves that these two lines come last.
  EXPECT_EQ(text.substr(text.find("Display")), "Display : (1920,1080)\r\nSystem Font : IPAGothic (0,-12) 34\r\n");
  // Starting at -1 shows that both values are really written.
  int freeMB = -1, totalMB = -1;
  GetVideoMemory(&freeMB, &totalMB);
  EXPECT_EQ(freeMB, 3);
  EXPECT_EQ(totalMB, 64);
  // With no source the function must write zeros, not leave the 3 and 64 from the call before.
  SetDisplayFacts(nullptr);
  GetVideoMemory(&freeMB, &totalMB);
  EXPECT_EQ(freeMB, 0);
  EXPECT_EQ(totalMB, 0);
}

TEST_F(SystemReport, TheDisplayLinesWithAndWithoutTheFormatTable) {
  FakeDisplay display;
  SetDisplayFacts(&display);
  const std::string head =
      "Mode : Window\r\nBpp : 32\r\nVRAM Total : 64.000MB\r\nVRAM Free : 3.500MB\r\nRR : 60\r\n"
      "TextureMem : 128MB\r\n";
  const std::string first =
      "---デバイス0\r\nDescription : Soft\r\nDriver : soft.so -2\r\nTextureMaxSize : (4096,2048)\r\n"
      "TextureMaxBlend : (8,4)\r\nD3DPTEXTURECAPS_POW2\r\nD3DCAPS2_DYNAMICTEXTURES\r\n";
  const std::string second =
      "---デバイス1\r\nDescription : Second\r\nDriver : soft.so -2\r\nTextureMaxSize : (4096,2048)\r\n"
      "TextureMaxBlend : (8,4)\r\nD3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\r\nD3DPTEXTURECAPS_SQUAREONLY\r\n"
      "D3DCAPS2_DYNAMICTEXTURES\r\n";
  // Both adapters share this table because CheckFormat is not told which adapter is asked about.
  const std::string table =
      "AU-SU× AU-TE○ \r\nDE-SU－ DE-TE？ \r\nDM-SU○ DM-TE○ \r\nDO-SU○ DO-TE○ \r\nDY-SU○ DY-TE○ \r\n"
      "NP-SU○ NP-TE○ \r\nPO-SU○ PO-TE○ \r\nRT-SU○ RT-TE○ \r\nRE-SU○ RE-TE○ \r\nSO-SU○ SO-TE○ \r\n"
      "WR-SU○ WR-TE○ \r\n";
  // With 0 the format table is left out; with 1 it follows each adapter's section.
  ASSERT_EQ(ReportDisplayInfo(0), 1);
  EXPECT_EQ(ReadAll(path_), head + first + second);
  // Opening the report again empties it. Otherwise the next comparison would also see the lines
  // just written.
  ASSERT_EQ(OpenReport(path_.c_str()), 1);
  ASSERT_EQ(ReportDisplayInfo(1), 1);
  EXPECT_EQ(ReadAll(path_), head + first + table + second + table);
  // Without a Direct3D device the section stops after the memory lines.
  display.direct3D = false;
  ASSERT_EQ(OpenReport(path_.c_str()), 1);
  ASSERT_EQ(ReportDisplayInfo(1), 1);
  // The texture memory line goes too, so the expected text is the head cut just before it.
  EXPECT_EQ(ReadAll(path_), head.substr(0, head.find("TextureMem")));
}

TEST_F(SystemReport, NothingWithoutTheReportFile) {
  // The file is removed after SetUp opened the report. Both functions must then return 0 and must
  // not create it again.
  std::filesystem::remove(path_);
  EXPECT_EQ(ReportSystemInfo(), 0);
  EXPECT_EQ(ReportDisplayInfo(1), 0);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST(SystemFacts, VersionTestsAnswerAsForACurrentSystem) {
  int major = 0, minor = -1;
  std::string name;
  GetOSName(&name, &major, &minor);
  EXPECT_EQ(major, 10);
  EXPECT_EQ(minor, 0);
  // Major counts before minor: 6.0 is below 10.0 and passes, while 10.1 fails on the minor number
  // alone.
  EXPECT_TRUE(IsOSVersionAtLeast(6, 0));
  EXPECT_TRUE(IsOSVersionAtLeast(10, 0));
  EXPECT_FALSE(IsOSVersionAtLeast(10, 1));
  EXPECT_FALSE(IsOSVersionAtLeast(11, 0));
  EXPECT_EQ(GetDDIVersion(), 9);
  GetOSName(nullptr, nullptr, nullptr);  // every out may be left out
}

TEST(SystemFacts, ProcessorFromCpuInfo) {
  struct Case {
    const char* text;
    bool known;
    const char* vendor;
    const char* brand;
    unsigned mhz;
  };
  // In the first case only the first processor's block counts, so "Other" and 800 are ignored. Its
  // 2399.998 MHz is cut to 2399, not rounded to 2400.
  const Case cases[] = {
      {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5 CPU @ 2.40GHz\n"
       "cpu MHz\t\t: 2399.998\n\nprocessor\t: 1\nvendor_id\t: Other\ncpu MHz\t\t: 800.000\n",
       true, "GenuineIntel", "Intel(R) Core(TM) i5 CPU @ 2.40GHz", 2399},
      // No processor names at all (some ARM kernels): nothing known.
      {"processor\t: 0\nBogoMIPS\t: 48.00\nCPU implementer\t: 0x41\n", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const Case& c : cases) {
    // The texts are parsed directly, so the results do not depend on the machine that runs the
    // test.
    plat::CpuFacts f = plat::ParseCpuInfo(c.text);
    EXPECT_EQ(f.known, c.known);
    EXPECT_EQ(f.vendor, c.vendor);
    EXPECT_EQ(f.brand, c.brand);
    EXPECT_EQ(f.mhz, c.mhz);
  }
}
