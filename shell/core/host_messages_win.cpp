// The host window's private messages. One entry per message; every message returns 0.
#include "common/atoms_win.h"
#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "shell/core/command_ids.h"
#include "shell/core/dialog_texts.h"
#include "shell/core/host_messages.h"
#include "shell/core/host_window_win.h"
#include "shell/core/single_instance_win.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/skin_calls_win.h"

namespace shell {

// OnMessage calls this only for numbers IsHostMessage knows. The cases serve three receivers: the
// host's own methods, the decoder and the skin. A number in the table without a case here still
// has its atom deleted and the tools fed.
LRESULT Tquorplayer::OnHostMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  using namespace host;
  // Texts arrive as atoms; each is read and deleted before anything else happens.
  const std::string text = CarriesAtom(message) ? atoms::ReadAndDelete(wparam) : std::string();
  // Keeps the low 32 bits as a signed number, so a balance of -30 stays below zero. Cases that
  // need the full width, such as the list dialog, take lparam itself.
  const int32_t value = static_cast<int32_t>(lparam);
  switch (message) {
    case HM_OPEN_FILES: OpenFilesDialog(); break;
    case HM_CLOSE: OnClose(); break;
    case HM_SEEK: decoder::set_position(CurrentDecoder(), "", "", value, play_len); break;
    case HM_PAUSE: DecoderPause(); break;
    case HM_STOP: DecoderStop(); break;
    case HM_PLAY: DecoderPlay(); break;
    // This volume goes to the decoder and is remembered in last_volume, while HM_SKIN_VOLUME only
    // passes its value to the skin.
    case HM_VOLUME:
      last_volume = value;
      SetDecoderVolume(value);
      break;
    // The three balance messages test the sign and drop the amount: -30 and -1 both make the same
    // set_bal_left call, and a value of the wrong sign does nothing.
    case HM_BAL_LEFT:
      if (value < 0) decoder::set_bal_left(CreatedDecoder());
      break;
    case HM_BAL_RIGHT:
      if (value > 0) decoder::set_bal_right(CreatedDecoder());
      break;
    case HM_BAL_MID:
      if (value == 0) decoder::set_bal_mid(CreatedDecoder());
      break;
    case HM_DISFORM_POS: DisformPosition(lparam); break;
    case HM_POPUP_MENU:
      if (wparam == 0) PopupMainMenu();
      else if (wparam == 1) PopupListMenu();
      break;
    // Text that names no existing file is taken as an address. Either way the position restarts at
    // 0 and Timer2 starts polling.
    case HM_PLAY_PATH:
      if (IsExistingFile(text)) PlayPath(text);
      else PlayAddress(text);
      play_pos = 0;
      SetTimer2(true);
      break;
    case HM_ADD_FILES: AddFilesDialog(); break;
    case HM_ADD_FOLDER: AddFolder(); break;
    case HM_LIST_DIALOG:
      ListFileDialog(dialogs::ListFilter(codec::Utf8ToAnsi("列表文件"), text), lparam);
      break;
    case HM_INSERT_FILE: InsertFileAt(text, value); break;
    case HM_CLEAR_LIST: skin::delete_all_file(CurrentSkin()); break;
    // Only exactly 1 sets the flag here and in HM_OPEN_FILE; any other value, 2 for instance,
    // counts as false.
    case HM_ADD_FILE: AddOneFile(text, value == 1); break;
    case HM_OPEN_FILE: OpenCommandFile(text, value == 1); break;
    case HM_SKIN_VOLUME: skin::set_vol(CurrentSkin(), value); break;
    case HM_CMD_PLAY: skin::play(CurrentSkin()); break;
    case HM_CMD_PAUSE: skin::pause(CurrentSkin()); break;
    case HM_CMD_PREV: skin::prev_file(CurrentSkin()); break;
    case HM_CMD_NEXT: skin::next_file(CurrentSkin()); break;
    case HM_CMD_STOP: skin::stop(CurrentSkin()); break;
    // wParam picks the direction, 0 forward and 1 back; other values run no command.
    case HM_CMD_FAST:
      if (wparam == 0) RunCommand(cmd::kFastForward);
      else if (wparam == 1) RunCommand(cmd::kFastBack);
      break;
    case HM_CMD_OPEN_URL: RunCommand(cmd::kOpenUrl); break;
    case HM_CMD_FILE_INFO: RunCommand(cmd::kFileInfo); break;
    case HM_CMD_VOL_UP: RunCommand(cmd::kVolumeUp); break;
    case HM_CMD_VOL_DOWN: RunCommand(cmd::kVolumeDown); break;
  }
  // State, volume or title may have changed: idle tools hear of it now.
  FeedToolsIfIdle();
  return 0;
}

}  // namespace shell
