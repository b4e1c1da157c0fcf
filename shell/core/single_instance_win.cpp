/*
 * Lets a second start pass its file on: AnotherInstanceRuns tests the mutex, and
 * HandToFirstInstance rebuilds the name from the command line, checks that it exists and posts it
 * as an atom.
 */
#include "shell/core/single_instance_win.h"

#include <shellapi.h>

#include <vector>

#include "common/ansi_path_win.h"
#include "common/atoms_win.h"
#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "shell/core/command_line.h"

namespace shell {

std::string CommandLineFile() {
  const wchar_t* line = GetCommandLineW();
  if (!HasArguments(line)) return {};
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(line, &argc);
  if (!argv) return {};
  // Joined in UTF-8, so that a name the code page cannot hold still names its file.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(codec::WideToUtf8(argv[i]));
  LocalFree(argv);
  return paths::AnsiPath(codec::Utf8ToWide(JoinCommandLine(args)));
}

bool IsExistingFile(const std::string& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool AnotherInstanceRuns() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, host::kMutexName);
  // A wait that succeeds leaves this thread owning the mutex, which makes later starts time out; a
  // failed creation also gives false.
  return WaitForSingleObject(mutex, 0) == WAIT_TIMEOUT;
}

void HandToFirstInstance() {
  const std::string file = CommandLineFile();
  if (!IsExistingFile(file)) return;
  const ATOM atom = atoms::AddText(file);
  if (!atom) return;  // longer than an atom can hold
  HWND first = FindWindowA(host::kHostClassName, nullptr);
  // A global atom outlives the process, so it is deleted here when no message carries it away.
  if (!first || !PostMessageA(first, host::HM_OPEN_FILE, atom, 1)) GlobalDeleteAtom(atom);
}

}  // namespace shell
