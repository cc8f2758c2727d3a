// The table of fuzz targets. A new target is added here and to the list in
// fuzz/CMakeLists.txt, with its seed inputs under fuzz/corpus/<name>/.
#include "fuzz/fuzz_target.h"

// These declarations stand in for a header: the functions are defined in other sources of the fuzz
// program, so a parameter list that differs from the definition shows up only when the program is
// linked.
void FuzzRecordFiles(const uint8_t* data, size_t size);
void InitDatabase();
void FuzzDatabase(const uint8_t* data, size_t size);
void FuzzStageLoad(const uint8_t* data, size_t size);
void FuzzRankings(const uint8_t* data, size_t size);
void FuzzReplayFile(const uint8_t* data, size_t size);
void FuzzSaveFiles(const uint8_t* data, size_t size);
void FuzzKeyConfig(const uint8_t* data, size_t size);
void FuzzSystemIni(const uint8_t* data, size_t size);
void FuzzCommandLine(const uint8_t* data, size_t size);
void FuzzDib(const uint8_t* data, size_t size);
void FuzzSurface(const uint8_t* data, size_t size);
void FuzzPaletteFiles(const uint8_t* data, size_t size);
void FuzzWave(const uint8_t* data, size_t size);
void FuzzSmf(const uint8_t* data, size_t size);
void FuzzSmfSong(const uint8_t* data, size_t size);
// FuzzVox needs this run first, as it opens the null audio output that the stream is rendered to.
void InitVox();
void FuzzVox(const uint8_t* data, size_t size);
void FuzzExpression(const uint8_t* data, size_t size);
void FuzzPopupText(const uint8_t* data, size_t size);
void FuzzShiftJis(const uint8_t* data, size_t size);
void FuzzNames(const uint8_t* data, size_t size);

namespace {

// Each row holds the target's name, the function that takes one input, and a set-up function or
// null. Only "database" and "vox" have a set-up. The row of nulls marks the end, since the table
// is handed out without a count, so new rows go above it.
const FuzzTarget kTargets[] = {
    {"records", FuzzRecordFiles, nullptr},
    {"database", FuzzDatabase, InitDatabase},
    {"stage_load", FuzzStageLoad, nullptr},
    {"rankings", FuzzRankings, nullptr},
    {"replay_file", FuzzReplayFile, nullptr},
    {"save_files", FuzzSaveFiles, nullptr},
    {"key_config", FuzzKeyConfig, nullptr},
    {"system_ini", FuzzSystemIni, nullptr},
    {"command_line", FuzzCommandLine, nullptr},
    {"dib", FuzzDib, nullptr},
    {"surface", FuzzSurface, nullptr},
    {"palette_files", FuzzPaletteFiles, nullptr},
    {"wave", FuzzWave, nullptr},
    {"smf", FuzzSmf, nullptr},
    {"smf_song", FuzzSmfSong, nullptr},
    {"vox", FuzzVox, InitVox},
    {"expression", FuzzExpression, nullptr},
    {"popup_text", FuzzPopupText, nullptr},
    {"shift_jis", FuzzShiftJis, nullptr},
    {"names", FuzzNames, nullptr},
    {nullptr, nullptr, nullptr},
};

}  // namespace

// Gives the first row. The table is static, so the pointer stays good for the whole run.
const FuzzTarget* FuzzTargets() { return kTargets; }
