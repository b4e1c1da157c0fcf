// File-type associations for the current user, and the two shortcuts to the program.
#include <shlobj.h>

#include "common/text_codec_win.h"
#include "shell/core/ansi_text.h"
#include "shell/core/host_window_win.h"
#include "shell/desktop/desktop_command_win.h"

namespace desktop {
namespace {

// The per-user classes: what HKEY_CLASSES_ROOT shows this user, writable without
// administrator rights.
constexpr char kClassesRoot[] = "Software\\Classes\\";

// Whether the key's default value already holds `value` as text.
bool HoldsDefault(const std::string& path, const std::string& value) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
    return false;
  std::string held(value.size() + 2, '\0');
  DWORD type = 0, size = static_cast<DWORD>(held.size());
  const LONG rc = RegQueryValueExA(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(held.data()),
                                   &size);
  RegCloseKey(h);
  return rc == ERROR_SUCCESS && type == REG_SZ && size == value.size() + 1 &&
         held.compare(0, value.size() + 1, value.c_str(), value.size() + 1) == 0;
}

// Sets the key's default value; `changed` becomes true when it did not hold it already.
bool WriteDefault(const std::string& key, const std::string& value, bool& changed) {
  const std::string path = kClassesRoot + key;
  if (HoldsDefault(path, value)) return true;
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LONG rc = RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(h);
  changed = true;
  return rc == ERROR_SUCCESS;
}

const char* kDescription = "Sonarelle多媒体播放器-播放音频文件，视频文件的多面手";

}  // namespace

std::string SpecialFolderPath(int csidl) {
  std::string path;
  PIDLIST_ABSOLUTE list = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, csidl, &list) != S_OK || !list) return path;
  char buf[MAX_PATH] = {};
  if (SHGetPathFromIDListA(list, buf)) path = buf;
  CoTaskMemFree(list);
  return path;
}

bool CreateShortcut(const std::string& target, const std::string& link_file,
                    const std::string& description) {
  const HRESULT init = CoInitialize(nullptr);
  bool saved = false;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    link->SetPath(target.c_str());
    link->SetDescription(description.c_str());
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      saved = SUCCEEDED(file->Save(codec::AnsiToWide(link_file).c_str(), TRUE));
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return saved;
}

bool AddStartMenuShortcut(const std::string& program) {
  const std::string base = SpecialFolderPath(CSIDL_PROGRAMS);
  if (base.empty()) return false;
  const std::string folder = text::WithBackslash(base) + codec::Utf8ToAnsi("Sonarelle多媒体播放器\\");
  SHCreateDirectoryExW(nullptr, codec::AnsiToWide(folder).c_str(), nullptr);
  return CreateShortcut(program, folder + "Sonarelle.lnk", codec::Utf8ToAnsi(kDescription));
}

bool AddDesktopShortcut(const std::string& program) {
  const std::string base = SpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
  if (base.empty()) return false;
  return CreateShortcut(program, text::WithBackslash(base) + "Sonarelle.lnk",
                        codec::Utf8ToAnsi(kDescription));
}

std::vector<ExtRow> FileTypeRows(const shell::Tquorplayer& host) {
  return BuildExtRows(host.input_lib.filters, host.ext_names, host.ext_checks);
}

void ApplyFileTypeRows(shell::Tquorplayer& host, const std::vector<ExtRow>& rows, bool auto_exc) {
  const std::vector<std::string> associate = ApplyExtRows(rows, host.ext_names, host.ext_checks);
  for (const std::string& ext : associate)
    host.AssociateExtension(ext, "Sonarelle", host.exe_path, host.exe_path + ",0",
                            codec::Utf8ToAnsi("Sonarelle支持的文件类型"));
  host.auto_exc = auto_exc;
}

}  // namespace desktop

namespace shell {

// A refused write ends this extension's association only; the next one is tried.
void Tquorplayer::AssociateExtension(const std::string& extension, const std::string& type_name,
                                     const std::string& program, const std::string& icon,
                                     const std::string& description) {
  const std::string key = desktop::AssociationKey(extension);
  if (key.empty() || program.empty()) return;
  if (!desktop::MayAssociate(extension, input_lib.filters, desktop.list_extension)) return;
  // Every start associates the skin's list files again: the shell hears of it (and its
  // library is loaded for that) only when a value was not already there.
  bool changed = false;
  const bool written = [&] {
    if (!desktop::WriteDefault(key, type_name, changed)) return false;
    if (!desktop::WriteDefault(type_name, description, changed)) return false;
    if (!icon.empty() && !desktop::WriteDefault(type_name + "\\DefaultIcon", icon, changed))
      return false;
    return desktop::WriteDefault(type_name + "\\shell\\open\\command",
                                 "\"" + program + "\" \"%1\"", changed);
  }();
  if (written && changed) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

// While no file-type list is stored: every item of every decoder's filter.
void Tquorplayer::AssociateAtStart() {
  for (const std::string& filter : input_lib.filters)
    for (const std::string& item : desktop::FilterItems(filter))
      AssociateWithProgram(item.substr(1));
}

}  // namespace shell
