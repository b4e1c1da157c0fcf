// The two shortcuts to the program: Start menu folder and desktop.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "shell/desktop/desktop_command_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

// Any result other than S_OK gives an empty string, so a path built on it would start at the
// backslash.
std::wstring Folder(int csidl) {
  wchar_t buf[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, csidl, nullptr, 0, buf) != S_OK) return {};
  return buf;
}

struct Link {
  std::wstring target;
  std::wstring description;
};

// Load, called through the link's IPersistFile interface, fills the same object that GetPath and
// GetDescription then query. A failure at any step up to Load leaves the result empty, which the
// test reports as no link. Both interfaces are released before CoUninitialize, since COM pointers
// must not be used after it.
std::optional<Link> ReadLink(const std::wstring& file) {
  std::optional<Link> out;
  CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* pf = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf)))) {
      if (SUCCEEDED(pf->Load(file.c_str(), STGM_READ))) {
        wchar_t path[MAX_PATH] = {}, desc[512] = {};
        link->GetPath(path, MAX_PATH, nullptr, 0);
        link->GetDescription(desc, 512);
        out = Link{path, desc};
      }
      pf->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return out;
}

std::wstring ThisProgram() {
  wchar_t buf[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, buf, MAX_PATH);
  return buf;
}

TEST(Shortcuts, StartMenuAndDesktopPointAtTheProgram) {
  const std::wstring program = ThisProgram();
  const std::string program_ansi = wt::WideToAnsi(program);
  struct Row {
    const char* note;
    bool (*make)(const std::string&);
    std::wstring file;
  };
  const Row rows[] = {
      {"start menu", desktop::AddStartMenuShortcut,
       Folder(CSIDL_PROGRAMS) + wt::Utf8ToWide("\\Sonarelle多媒体播放器\\Sonarelle.lnk")},
      {"desktop", desktop::AddDesktopShortcut, Folder(CSIDL_DESKTOPDIRECTORY) + L"\\Sonarelle.lnk"},
  };
  for (const Row& r : rows) {
    // Clears a link left by an earlier run, so that the first call has to create one and the
    // second meets an existing file.
    DeleteFileW(r.file.c_str());
    ASSERT_TRUE(r.make(program_ansi)) << r.note;
    ASSERT_TRUE(r.make(program_ansi)) << r.note << ": an existing link is replaced";
    const auto link = ReadLink(r.file);
    ASSERT_TRUE(link) << r.note << ": no link at " << wt::WideToAnsi(r.file);
    // Windows paths ignore case, so a target that differs only in case still matches.
    EXPECT_EQ(_wcsicmp(link->target.c_str(), program.c_str()), 0)
        << r.note << ": " << wt::WideToAnsi(link->target);
    EXPECT_EQ(link->description,
              wt::Utf8ToWide("Sonarelle多媒体播放器-播放音频文件，视频文件的多面手"))
        << r.note;
    DeleteFileW(r.file.c_str());
  }
  // RemoveDirectoryW removes only an empty folder, so this follows the loop that deletes the link.
  RemoveDirectoryW((Folder(CSIDL_PROGRAMS) + wt::Utf8ToWide("\\Sonarelle多媒体播放器")).c_str());
}

}  // namespace
