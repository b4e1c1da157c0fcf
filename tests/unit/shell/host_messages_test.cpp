// The host message table and the upkeep timer's rule.
#include <gtest/gtest.h>

#include <set>

#include "common/host_protocol.h"
#include "shell/core/host_messages.h"
#include "shell/core/upkeep.h"

namespace {

// The check of each entry against the one before it is strict, so it rules out duplicates as well
// as disorder. Adding a message means raising the count of 31, and one that carries an atom must
// also join the set below.
TEST(HostMessages, TableIsSortedUniqueAndComplete) {
  int n = 0;
  const shell::HostMessageInfo* t = shell::HostMessageTable(&n);
  ASSERT_EQ(n, 31);
  for (int i = 1; i < n; ++i) EXPECT_LT(t[i - 1].message, t[i].message);
  std::set<uint32_t> with_atoms;
  for (int i = 0; i < n; ++i)
    if (t[i].carries_atom) with_atoms.insert(t[i].message);
  EXPECT_EQ(with_atoms, (std::set<uint32_t>{2075, 2078, 2091, 2093, 2094}));
}

// A number between two real messages, such as 0x081F, must be refused, so a plain range check on
// the first and last message would not do. Asking CarriesAtom about a number such as 0x0400 simply
// gives false.
TEST(HostMessages, LookUp) {
  EXPECT_TRUE(shell::IsHostMessage(host::HM_CLOSE));
  EXPECT_TRUE(shell::IsHostMessage(host::HM_CMD_VOL_DOWN));
  EXPECT_FALSE(shell::IsHostMessage(host::kTrayMessage));
  EXPECT_FALSE(shell::IsHostMessage(0x081F));  // a gap in the numbering
  EXPECT_TRUE(shell::CarriesAtom(host::HM_OPEN_FILE));
  EXPECT_FALSE(shell::CarriesAtom(host::HM_CLEAR_LIST));
  EXPECT_FALSE(shell::CarriesAtom(0x0400));
}

struct TimerCase {
  const char* note;
  bool timer1_enabled;
  bool timer2_on;
  int tools;
  bool runs;
};

// Timer1Needed counts the tools by the size of tool_lib.paths, so the case fills that list with
// equal paths.
TEST(Timer1, RunsOnlyWhenATickFeedsTools) {
  const TimerCase cases[] = {
      {"idle with a tool", true, false, 1, true},
      {"idle without tools: nothing to feed", true, false, 0, false},
      {"playing: the playback poll feeds the tools", true, true, 2, false},
      {"stopped", false, false, 1, false},
  };
  for (const TimerCase& c : cases) {
    shell::HostState s;
    s.timer1_enabled = c.timer1_enabled;
    s.timer2_on = c.timer2_on;
    s.tool_lib.paths.assign(c.tools, "C:\\P\\tool.dll");
    EXPECT_EQ(shell::Timer1Needed(s), c.runs) << c.note;
  }
}

}  // namespace
