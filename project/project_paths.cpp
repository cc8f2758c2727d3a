/*
 * Holds two constant string tables, one of relative paths and one of file extensions, that other
 * code reads by index through the enumerations in the header. EnsureDataFolder, for example, looks
 * up the data and default folders here, and the save code takes the story prefix and the challenge
 * file from it. Nothing is computed or checked here, so the order of the strings is the whole
 * contract with those enumerations.
 */
#include "project/project_paths.h"

// The position of a string is its meaning: inserting or removing one shifts the later entries away
// from their ePathEntry numbers, and a list that is too short would leave null pointers at the
// end. From 10 to 41 the entries come in pairs, the file under data at an even index and its
// counterpart under default at the next one. Entries 42 and 47 are prefixes, not folders:
// StoryFileName completes 47 for slot 0 to "user_data\story\Story01.dat".
const char* const PathTable[kPathTableSize] = {
    "data\\",                                  // 0
    "default\\",                               // 1
    "data\\stg4\\",                            // 2
    "data\\stg4\\old_ver\\",                   // 3
    "data\\work\\",                            // 4
    "data_backup\\",                           // 5
    "e_data\\",                                // 6
    "e_data\\SheetSize.dat",                   // 7
    "e_data\\EditConfig.dat",                  // 8
    "e_data_backup\\",                         // 9
    "data\\PrjOption.dat",                     // 10
    "default\\PrjOption.dat",                  // 11
    "data\\CommonPalette.cplt4",               // 12
    "default\\CommonPalette.cplt4",            // 13
    "data\\GValInfo.dat",                      // 14
    "default\\GValInfo.dat",                   // 15
    "data\\stg4\\Default.stg4_***",            // 16
    "default\\stg4\\Default.stg4_***",         // 17
    "data\\WorldMap.dat",                      // 18
    "default\\WorldMap.dat",                   // 19
    "data\\database\\AnimeSet.dat",            // 20
    "default\\database\\AnimeSet.dat",         // 21
    "data\\database\\Anime.dat",               // 22
    "default\\database\\Anime.dat",            // 23
    "data\\database\\Bmp_CharaExc.dat",        // 24
    "default\\database\\Bmp_CharaExc.dat",     // 25
    "data\\database\\SwordType.dat",           // 26
    "default\\database\\SwordType.dat",        // 27
    "data\\database\\Effect.dat",              // 28
    "default\\database\\Effect.dat",           // 29
    "data\\database\\CharaEffect.dat",         // 30
    "default\\database\\CharaEffect.dat",      // 31
    "data\\database\\ScrEffect.dat",           // 32
    "default\\database\\ScrEffect.dat",        // 33
    "data\\database\\Picture.dat",             // 34
    "default\\database\\Picture.dat",          // 35
    "data\\database\\Sound.dat",               // 36
    "default\\database\\Sound.dat",            // 37
    "data\\database\\Bgm.dat",                 // 38
    "default\\database\\Bgm.dat",              // 39
    "data\\System.dat",                        // 40
    "default\\System.dat",                     // 41
    "data\\stg4\\c",                           // 42
    "user_data\\story\\",                      // 43
    "user_data\\challenge\\",                  // 44
    "user_data\\free\\",                       // 45
    "user_data\\rpl4\\",                       // 46
    "user_data\\story\\Story",                 // 47
    "user_data\\challenge\\Challenge.dat",     // 48
    "user_data\\Free.dat",                     // 49
    "user_data\\Replay.dat",                   // 50
    "user_data\\Option.dat",                   // 51
    "user_data\\",                             // 52
    "user_data\\KeyConfig.dat",                // 53
    "user_data\\Boot.dat",                     // 54
    "user_data\\Window.dat",                   // 55
};

// Same order as eExtEntry. Code that builds a file name has to add the dot itself.
const char* const ExtTable[kExtTableSize] = {"cplt4", "stg4", "plt4", "rpl4", "rkg"};
