// The contract between the shell's hidden host window and everything that talks to it:
// plug-ins (which find the window by class name before every message) and a second instance.
// Platform-free: message numbers are plain integers here.
#pragma once
#include <cstdint>

namespace host {

inline constexpr const char kHostClassName[] = "Tquorplayer";
inline constexpr const char kMutexName[] = "TSonarelle_player_QZ";

inline constexpr const char kSkinSignature[] = "QUOR SKINS LIB";
inline constexpr const char kDecoderSignature[] = "QUOR INPUT LIB";
inline constexpr const char kToolSignature[] = "QUOR TOOL LIB";

// Registered message a decoder may post to the host window when its track has played to the
// end by itself (wParam 0, lParam 0): the shell polls it at once instead of at its next tick.
// Decoders that never post it are polled as before.
inline constexpr const char kTrackEndedMessageName[] = "Sonarelle.TrackEnded";

// The second text of a decoder's get_dis_name for the file it was just handed when that file
// holds nothing it can play: the skin may pass over it at once, as over a track that ended.
inline constexpr const char kCannotPlayText[] = "cannot play";

// Registered message a skin posts to the host window whenever its equaliser changes (wParam 0,
// lParam 0): the shell reads the state with the skin's get_eq and hands it to the current
// decoder's set_eq. It does the same on its own after a decoder is loaded.
inline constexpr const char kEqualiserChangedMessageName[] = "Sonarelle.EqualiserChanged";

// Tray notification icons report through this message.
inline constexpr uint32_t kTrayMessage = 0x0468;

// Longest text an atom carries (the reader's buffer is 256 bytes).
inline constexpr int kAtomTextMax = 255;

enum HostMessage : uint32_t {
  HM_OPEN_FILES = 0x080F,     // 2063
  HM_CLOSE = 0x0810,          // 2064, posted
  HM_SEEK = 0x0811,           // 2065
  HM_PAUSE = 0x0812,          // 2066
  HM_STOP = 0x0813,           // 2067
  HM_PLAY = 0x0814,           // 2068
  HM_VOLUME = 0x0815,         // 2069
  HM_BAL_LEFT = 0x0816,       // 2070
  HM_BAL_RIGHT = 0x0817,      // 2071
  HM_BAL_MID = 0x0818,        // 2072
  HM_DISFORM_POS = 0x0819,    // 2073
  HM_POPUP_MENU = 0x081A,     // 2074
  HM_PLAY_PATH = 0x081B,      // 2075
  HM_ADD_FILES = 0x081C,      // 2076
  HM_ADD_FOLDER = 0x081D,     // 2077
  HM_LIST_DIALOG = 0x081E,    // 2078
  HM_INSERT_FILE = 0x082B,    // 2091
  HM_CLEAR_LIST = 0x082C,     // 2092
  HM_ADD_FILE = 0x082D,       // 2093
  HM_OPEN_FILE = 0x082E,      // 2094
  HM_SKIN_VOLUME = 0x0846,    // 2118
  HM_CMD_PLAY = 0x0C28,       // 3112
  HM_CMD_PAUSE = 0x0C29,      // 3113
  HM_CMD_PREV = 0x0C2A,       // 3114
  HM_CMD_NEXT = 0x0C2B,       // 3115
  HM_CMD_STOP = 0x0C2C,       // 3116
  HM_CMD_FAST = 0x0C31,       // 3121
  HM_CMD_OPEN_URL = 0x0C33,   // 3123
  HM_CMD_FILE_INFO = 0x0C37,  // 3127
  HM_CMD_VOL_UP = 0x0C3C,     // 3132
  HM_CMD_VOL_DOWN = 0x0C3D,   // 3133
};

}  // namespace host
