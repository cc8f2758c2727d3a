// The project's files and folders, relative to the folder the program runs in,
// and the extensions of the project's own file formats. Folder entries end
// with a backslash. Both tables are fixed for the whole run.
#pragma once

inline constexpr int kPathTableSize = 56;
inline constexpr int kExtTableSize = 5;

extern const char* const PathTable[kPathTableSize];
extern const char* const ExtTable[kExtTableSize];

// Entries of PathTable the program names in code.
enum ePathEntry : int {
  PATH_DATA = 0,               // "data\"
  PATH_DEFAULT = 1,            // "default\"
  PATH_STAGE_FOLDER = 2,       // "data\stg4\"
  PATH_COMMON_PALETTE = 12,    // "data\CommonPalette.cplt4"
  PATH_WORLD_MAP = 18,         // "data\WorldMap.dat"
  PATH_SYSTEM_DATA = 40,       // "data\System.dat"
  PATH_CHALLENGE_PREFIX = 42,  // "data\stg4\c"
  PATH_RANKING_FOLDER = 43,    // + mode (0 story, 1 challenge, 2 free)
  PATH_REPLAY_FOLDER = 46,     // "user_data\rpl4\"
  PATH_STORY_PREFIX = 47,      // "user_data\story\Story"
  PATH_CHALLENGE_DATA = 48,
  PATH_FREE_DATA = 49,
  PATH_REPLAY_DATA = 50,
  PATH_OPTION_DATA = 51,
  PATH_USER_DATA = 52,
  PATH_KEY_CONFIG = 53,
  PATH_BOOT_DATA = 54,
  PATH_WINDOW_DATA = 55,
};

// Entries of ExtTable (given without the dot).
enum eExtEntry : int {
  EXT_COMMON_PALETTE = 0,  // "cplt4"
  EXT_STAGE = 1,           // "stg4"
  EXT_PALETTE = 2,         // "plt4"
  EXT_REPLAY = 3,          // "rpl4"
  EXT_RANKING = 4,         // "rkg"
};
