/*
 * Tells the dispatcher whether a message number belongs to the host window's private set and
 * whether its wParam holds an atom. Both answers come from a binary search in one constant table,
 * which is also handed out whole.
 */
#include "shell/core/host_messages.h"

#include <algorithm>
#include <iterator>

#include "common/host_protocol.h"

namespace shell {
namespace {

using namespace host;

// Keep the entries in ascending message number: Lookup halves the range, so a misplaced entry can
// hide itself or others, and OnMessage would then pass those messages on as foreign.
constexpr HostMessageInfo kTable[] = {
    {HM_OPEN_FILES, false},  {HM_CLOSE, false},        {HM_SEEK, false},
    {HM_PAUSE, false},       {HM_STOP, false},         {HM_PLAY, false},
    {HM_VOLUME, false},      {HM_BAL_LEFT, false},     {HM_BAL_RIGHT, false},
    {HM_BAL_MID, false},     {HM_DISFORM_POS, false},  {HM_POPUP_MENU, false},
    {HM_PLAY_PATH, true},    {HM_ADD_FILES, false},    {HM_ADD_FOLDER, false},
    {HM_LIST_DIALOG, true},  {HM_INSERT_FILE, true},   {HM_CLEAR_LIST, false},
    {HM_ADD_FILE, true},     {HM_OPEN_FILE, true},     {HM_SKIN_VOLUME, false},
    {HM_CMD_PLAY, false},    {HM_CMD_PAUSE, false},    {HM_CMD_PREV, false},
    {HM_CMD_NEXT, false},    {HM_CMD_STOP, false},     {HM_CMD_FAST, false},
    {HM_CMD_OPEN_URL, false}, {HM_CMD_FILE_INFO, false}, {HM_CMD_VOL_UP, false},
    {HM_CMD_VOL_DOWN, false},
};

const HostMessageInfo* Lookup(uint32_t message) {
  // lower_bound yields the first entry not below the number, so a number in a gap lands on its
  // neighbour and one past the last entry on the end; both must give null.
  auto it = std::lower_bound(std::begin(kTable), std::end(kTable), message,
                             [](const HostMessageInfo& m, uint32_t v) { return m.message < v; });
  return it != std::end(kTable) && it->message == message ? it : nullptr;
}

}  // namespace

bool IsHostMessage(uint32_t message) { return Lookup(message) != nullptr; }

bool CarriesAtom(uint32_t message) {
  const HostMessageInfo* m = Lookup(message);
  return m && m->carries_atom;
}

const HostMessageInfo* HostMessageTable(int* count) {
  *count = static_cast<int>(std::size(kTable));
  return kTable;
}

}  // namespace shell
