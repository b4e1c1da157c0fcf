// Every timer of the host window, in one table: two of them once shared an id, and the later
// SetTimer silently replaced the earlier one.
#pragma once
#include <windows.h>

namespace shell {

enum HostTimer : UINT_PTR {
  kTimer1Id = 1,           // idle feed of the skin plug-in
  kTimer2Id = 2,           // the once-a-second playback poll
  kEndRecheckTimerId = 3,  // the second poll shortly after a track's end
  kVisTimerId = 4,         // visualisation frames, while the skin shows them
};

}  // namespace shell
