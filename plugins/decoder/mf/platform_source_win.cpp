#include "plugins/decoder/mf/platform_source_win.h"

#include <windows.h>
#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <propsys.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "common/text_codec_win.h"
#include "plugins/decoder/decoder_texts.h"
#include "plugins/decoder/mf/container_tags.h"
#include "plugins/decoder/mf/media_formats.h"

namespace quor::mf {

namespace {

constexpr PROPERTYKEY kTitleKey = {{0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}}, 2};
constexpr PROPERTYKEY kArtistKey = {{0x56A3372E, 0xCE9C, 0x11D2, {0x9F, 0x0E, 0x00, 0x60, 0x97, 0xC6, 0x86, 0xF6}}, 2};
constexpr DWORD kAudio = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);
// A format's first file loads GStreamer's plug-ins under Wine: seconds on a loaded machine.
constexpr DWORD kTaskTimeoutMs = 8000;

// Looked up when the media thread starts: a system without Media Foundation (Windows N
// editions) still loads the decoder and plays WAV and MP3.
struct MfApi {
  HRESULT(WINAPI* startup)(ULONG, DWORD) = nullptr;
  HRESULT(WINAPI* shutdown)() = nullptr;
  HRESULT(WINAPI* create_type)(IMFMediaType**) = nullptr;
  HRESULT(WINAPI* create_reader)(LPCWSTR, IMFAttributes*, IMFSourceReader**) = nullptr;

  bool Load() {
    HMODULE plat = LoadLibraryW(L"mfplat.dll");
    HMODULE rw = LoadLibraryW(L"mfreadwrite.dll");
    if (!plat || !rw) return false;
    Get(plat, "MFStartup", &startup);
    Get(plat, "MFShutdown", &shutdown);
    Get(plat, "MFCreateMediaType", &create_type);
    Get(rw, "MFCreateSourceReaderFromURL", &create_reader);
    return startup && shutdown && create_type && create_reader;
  }
  template <typename F>
  static void Get(HMODULE m, const char* name, F* out) {
    *out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
  }
};
MfApi g_mf;

bool LoadMf() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = g_mf.Load(); });
  return ok;
}

template <typename T>
void SafeRelease(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// The decoder's own COM thread: tasks run there one at a time, the caller waiting. A task that
// does not come back in time (Wine's GStreamer source has been seen to hang on a cut MPEG-4
// file) leaves its thread behind: the caller goes on, and later tasks get a fresh thread.
class MediaThread {
 public:
  static MediaThread& Current() {
    std::lock_guard<std::mutex> g(CurrentLock());
    MediaThread*& t = CurrentSlot();
    if (!t) t = new MediaThread;  // never destroyed: see the exports' Decoder
    return *t;
  }

  void Start() {
    std::unique_lock<std::mutex> g(lock_);
    if (thread_.joinable()) return;
    quit_ = false;
    ready_ = false;
    thread_ = std::thread([this] { Run(); });
    id_ = thread_.get_id();
    changed_.wait(g, [this] { return ready_; });
  }

  void End() {
    {
      std::lock_guard<std::mutex> g(lock_);
      if (!thread_.joinable()) return;
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
    std::lock_guard<std::mutex> g(lock_);
    id_ = {};
  }

  bool Started() {
    std::lock_guard<std::mutex> g(lock_);
    return started_ok_ && thread_.joinable();
  }

  // Runs `task` on the thread; false when it did not end within `timeout_ms` (then anything
  // the task touches must be owned by the task itself).
  bool Call(const std::function<void()>& task, DWORD timeout_ms = INFINITE) {
    Start();
    std::unique_lock<std::mutex> g(lock_);
    if (std::this_thread::get_id() == id_) {
      g.unlock();
      task();
      return true;
    }
    auto done = std::make_shared<bool>(false);
    tasks_.push_back([this, task, done] {
      task();
      std::lock_guard<std::mutex> gg(lock_);
      *done = true;
    });
    changed_.notify_all();
    if (timeout_ms == INFINITE) {
      changed_.wait(g, [&] { return *done; });
      return true;
    }
    if (changed_.wait_for(g, std::chrono::milliseconds(timeout_ms), [&] { return *done; })) return true;
    quit_ = true;  // it ends when (if) the task comes back
    thread_.detach();
    g.unlock();
    std::lock_guard<std::mutex> gc(CurrentLock());
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
    return false;
  }

 private:
  static std::mutex& CurrentLock() {
    static std::mutex* m = new std::mutex;
    return *m;
  }
  static MediaThread*& CurrentSlot() {
    static MediaThread* t = nullptr;
    return t;
  }

  void Run() {
    using SetName = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    if (auto set_name = reinterpret_cast<SetName>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription"))))
      set_name(GetCurrentThread(), L"quor_media");
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    const bool mf = com && LoadMf() && SUCCEEDED(g_mf.startup(MF_VERSION, MFSTARTUP_LITE));
    {
      std::lock_guard<std::mutex> g(lock_);
      started_ok_ = mf;
      ready_ = true;
    }
    changed_.notify_all();
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
      changed_.wait(g, [this] { return quit_ || !tasks_.empty(); });
      if (quit_) break;  // tasks still queued belong to callers that gave up
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      g.unlock();
      task();
      g.lock();
      changed_.notify_all();
    }
    g.unlock();
    if (mf) g_mf.shutdown();
    if (com) CoUninitialize();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  std::thread thread_;
  std::thread::id id_;
  bool quit_ = false, ready_ = false, started_ok_ = false;
};

bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

bool HandlerRegistered(const std::string& ext) {
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows Media Foundation\\ByteStreamHandlers\\" +
                           std::wstring(ext.begin(), ext.end());
  return KeyExists(HKEY_LOCAL_MACHINE, key) || KeyExists(HKEY_CURRENT_USER, key);
}

// Wine's source resolver gives files of unregistered types to its GStreamer handler.
bool WineGstreamerFallback() {
  if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) return false;
  return KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\{317DF618-5E5A-468A-9F15-D827A9A08162}\\InprocServer32");
}

// The host's GStreamer plug-in folders as DOS paths.
std::vector<std::wstring> GstFolders() {
  using ToDos = WCHAR*(CDECL*)(const char*);
  auto to_dos = reinterpret_cast<ToDos>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  std::vector<std::string> unix_dirs;
  for (const char* var : {"GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_PATH"}) {
    char buf[4096];
    DWORD n = GetEnvironmentVariableA(var, buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) continue;
    std::string list(buf, n);
    size_t at = 0;
    while (at <= list.size()) {
      size_t colon = list.find(':', at);
      if (colon == std::string::npos) colon = list.size();
      if (colon > at) unix_dirs.push_back(list.substr(at, colon - at));
      at = colon + 1;
    }
  }
  for (const char* d : {"/usr/lib/x86_64-linux-gnu/gstreamer-1.0", "/usr/lib64/gstreamer-1.0",
                        "/usr/lib/gstreamer-1.0", "/usr/local/lib/gstreamer-1.0"})
    unix_dirs.push_back(d);
  std::vector<std::wstring> out;
  for (const auto& d : unix_dirs) {
    if (!to_dos) break;
    if (WCHAR* dos = to_dos(d.c_str())) {
      out.push_back(dos);
      HeapFree(GetProcessHeap(), 0, dos);
    }
  }
  return out;
}

bool SystemDllThere(const wchar_t* name) {
  wchar_t found[MAX_PATH];
  return SearchPathW(nullptr, name, nullptr, MAX_PATH, found, nullptr) > 0;
}

std::vector<std::string> FindPlatformExtensions() {
  if (!SystemDllThere(L"mfplat.dll") || !SystemDllThere(L"mfreadwrite.dll")) return {};
  MachineLookups machine;
  machine.handler_registered = HandlerRegistered;
  machine.gst_fallback = WineGstreamerFallback();
  std::vector<std::wstring> folders;
  if (machine.gst_fallback) folders = GstFolders();
  machine.gst_has = [&](const std::string& file) {
    for (const auto& dir : folders) {
      const std::wstring path = dir + L"\\" + std::wstring(file.begin(), file.end());
      const DWORD a = GetFileAttributesW(path.c_str());
      if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) return true;
    }
    return false;
  };
  return OpenableExtensions(machine);
}

std::string WideToUtf8(const wchar_t* w) { return w ? codec::WideToUtf8(w) : std::string(); }

std::string PropText(IPropertyStore* store, const PROPERTYKEY& key) {
  PROPVARIANT v;
  PropVariantInit(&v);
  std::string out;
  if (SUCCEEDED(store->GetValue(key, &v))) {
    if (v.vt == VT_LPWSTR) out = WideToUtf8(v.pwszVal);
    else if (v.vt == (VT_VECTOR | VT_LPWSTR) && v.calpwstr.cElems > 0) out = WideToUtf8(v.calpwstr.pElems[0]);
  }
  PropVariantClear(&v);
  return out;
}

// What a reader knows: the file's own format, its length and tags.
struct ReaderFacts {
  int rate = 0, channels = 0, bits = 0, kbps = 0;
  uint32_t length_ms = 0;
  std::string title, artist;  // UTF-8
};

void ReadFacts(IMFSourceReader* reader, ReaderFacts* f) {
  IMFMediaType* native = nullptr;
  if (SUCCEEDED(reader->GetNativeMediaType(kAudio, 0, &native))) {
    UINT32 v = 0;
    if (SUCCEEDED(native->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &v))) f->rate = static_cast<int>(v);
    if (SUCCEEDED(native->GetUINT32(MF_MT_AUDIO_NUM_CHANNELS, &v))) f->channels = static_cast<int>(v);
    if (SUCCEEDED(native->GetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, &v))) f->bits = static_cast<int>(v);
    if (SUCCEEDED(native->GetUINT32(MF_MT_AUDIO_AVG_BYTES_PER_SECOND, &v))) f->kbps = static_cast<int>(v / 125);
    native->Release();
  }
  PROPVARIANT d;
  PropVariantInit(&d);
  if (SUCCEEDED(reader->GetPresentationAttribute(MF_SOURCE_READER_MEDIASOURCE, MF_PD_DURATION, &d)) &&
      d.vt == VT_UI8)
    f->length_ms = static_cast<uint32_t>(std::min<ULONGLONG>(d.uhVal.QuadPart / 10000, 0xFFFFFFF0u));
  PropVariantClear(&d);
  IMFGetService* service = nullptr;
  IPropertyStore* store = nullptr;
  if (SUCCEEDED(reader->GetServiceForStream(MF_SOURCE_READER_MEDIASOURCE, GUID_NULL,
                                            IID_PPV_ARGS(&service))) &&
      SUCCEEDED(service->GetService(MF_PROPERTY_HANDLER_SERVICE, IID_PPV_ARGS(&store)))) {
    f->title = PropText(store, kTitleKey);
    f->artist = PropText(store, kArtistKey);
  }
  SafeRelease(store);
  SafeRelease(service);
}

// Asks for 16-bit PCM at the file's own rate, at most two channels.
bool SetPcmOutput(IMFSourceReader* reader, int native_channels, int* rate, int* channels) {
  reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
  if (FAILED(reader->SetStreamSelection(kAudio, TRUE))) return false;
  IMFMediaType* want = nullptr;
  if (FAILED(g_mf.create_type(&want))) return false;
  want->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
  want->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM);
  want->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
  if (native_channels > 2) want->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, 2);
  HRESULT hr = reader->SetCurrentMediaType(kAudio, nullptr, want);
  want->Release();
  if (FAILED(hr)) return false;
  IMFMediaType* got = nullptr;
  if (FAILED(reader->GetCurrentMediaType(kAudio, &got))) return false;
  UINT32 r = 0, c = 0, b = 0;
  got->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &r);
  got->GetUINT32(MF_MT_AUDIO_NUM_CHANNELS, &c);
  got->GetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, &b);
  got->Release();
  if (r == 0 || c == 0 || c > 2 || b != 16) return false;
  *rate = static_cast<int>(r);
  *channels = static_cast<int>(c);
  return true;
}

class PlatformSource : public PcmSource {
 public:
  PlatformSource(IMFSourceReader* reader, int rate, int channels, uint32_t length_ms)
      : reader_(reader), rate_(rate), channels_(channels), length_ms_(length_ms) {}
  ~PlatformSource() override {
    IMFSourceReader* r = reader_;
    reader_ = nullptr;
    MediaThread::Current().Call([r] { r->Release(); }, kTaskTimeoutMs);
  }

  int Channels() const override { return channels_; }
  int Rate() const override { return rate_; }
  uint32_t LengthMs() const override { return length_ms_; }

  // One sample into `pending_`; false at the end or on a decoding error (the track ends there).
  bool Next() {
    pending_.clear();
    pending_pos_ = 0;
    while (!ended_) {
      DWORD flags = 0;
      LONGLONG at = 0;
      IMFSample* sample = nullptr;
      if (FAILED(reader_->ReadSample(kAudio, 0, nullptr, &flags, &at, &sample))) {
        ended_ = true;
        break;
      }
      if (flags & (MF_SOURCE_READERF_ENDOFSTREAM | MF_SOURCE_READERF_ERROR)) ended_ = true;
      if (!sample) continue;
      IMFMediaBuffer* buffer = nullptr;
      if (SUCCEEDED(sample->ConvertToContiguousBuffer(&buffer))) {
        BYTE* data = nullptr;
        DWORD len = 0;
        if (SUCCEEDED(buffer->Lock(&data, nullptr, &len))) {
          const size_t frame_bytes = 2 * static_cast<size_t>(channels_);
          size_t skip = 0;
          // After a seek the first sample may start before the place asked for.
          if (skip_to_ > at) skip = static_cast<size_t>((skip_to_ - at) * rate_ / 10000000) * frame_bytes;
          if (skip < len) {
            const size_t n = (len - skip) / 2;
            pending_.resize(n);
            std::memcpy(pending_.data(), data + skip, n * 2);
          }
          buffer->Unlock();
        }
        buffer->Release();
      }
      sample->Release();
      if (!pending_.empty()) {
        skip_to_ = 0;
        return true;
      }
    }
    return false;
  }

  size_t Read(int16_t* out, size_t frames) override {
    const size_t ch = static_cast<size_t>(channels_);
    size_t done = 0;
    while (done < frames) {
      if (pending_pos_ >= pending_.size() && !Next()) break;
      const size_t k = std::min((pending_.size() - pending_pos_) / ch, frames - done);
      if (k == 0) {
        pending_pos_ = pending_.size();  // a partial frame is dropped
        continue;
      }
      std::memcpy(out + done * ch, pending_.data() + pending_pos_, k * ch * sizeof(int16_t));
      pending_pos_ += k * ch;
      done += k;
    }
    return done;
  }

  uint32_t Seek(uint32_t ms) override {
    ms = std::min(ms, length_ms_);
    PROPVARIANT to;
    PropVariantInit(&to);
    to.vt = VT_I8;
    to.hVal.QuadPart = static_cast<LONGLONG>(ms) * 10000;
    pending_.clear();
    pending_pos_ = 0;
    if (SUCCEEDED(reader_->SetCurrentPosition(GUID_NULL, to))) {
      ended_ = false;
      skip_to_ = to.hVal.QuadPart;
    } else {
      ended_ = true;
    }
    return ms;
  }

 private:
  IMFSourceReader* reader_;
  int rate_, channels_;
  uint32_t length_ms_;
  std::vector<int16_t> pending_;
  size_t pending_pos_ = 0;
  bool ended_ = false;
  LONGLONG skip_to_ = 0;  // 100 ns units
};

// Opens a reader for 16-bit output and reads its first sample, so a file that opens but holds
// no audio is refused here. Runs on the media thread.
std::unique_ptr<PlatformSource> OpenOnMediaThread(MediaThread& thread, const std::wstring& path,
                                                  ReaderFacts* facts, std::string* error) {
  if (!thread.Started()) {
    *error = "the system's media decoders did not start";
    return nullptr;
  }
  IMFSourceReader* reader = nullptr;
  if (FAILED(g_mf.create_reader(path.c_str(), nullptr, &reader))) {
    *error = "the system cannot open this file";
    return nullptr;
  }
  ReadFacts(reader, facts);
  int rate = 0, channels = 0;
  if (!SetPcmOutput(reader, facts->channels, &rate, &channels)) {
    reader->Release();
    *error = "the system cannot decode this file";
    return nullptr;
  }
  auto src = std::make_unique<PlatformSource>(reader, rate, channels, facts->length_ms);
  if (facts->length_ms == 0 || !src->Next()) {
    *error = "no audio";
    src.reset();
  }
  return src;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

MediaFacts Describe(const std::string& ansi_path, const ReaderFacts& rf) {
  MediaFacts f;
  const PlatformFormat* format = FormatOfExtension(Extension(ansi_path));
  f.kind = format ? format->name : Lower(Extension(ansi_path));
  f.rate = rf.rate;
  f.channels = rf.channels;
  f.bits = rf.bits;
  f.kbps = rf.kbps;
  f.length_ms = rf.length_ms;
  std::string title = rf.title, artist = rf.artist;
  if (title.empty() && artist.empty()) {
    // The system gave none (Wine's sources have no property store): the container's own.
    if (auto bytes = FileBytes::Open(ansi_path)) {
      ContainerTags t = ReadContainerTags(*bytes);
      title = t.title;
      artist = t.artist;
    }
  }
  f.title_ansi = codec::Utf8ToAnsi(title);
  f.artist_ansi = codec::Utf8ToAnsi(artist);
  if (f.kbps == 0 && f.length_ms > 0) {
    if (auto bytes = FileBytes::Open(ansi_path))
      f.kbps = static_cast<int>(bytes->Size() * 8 / f.length_ms);
  }
  return f;
}

}  // namespace

const std::vector<std::string>& PlatformExtensions() {
  static const std::vector<std::string> exts = FindPlatformExtensions();
  return exts;
}

bool HandlesPath(const std::string& ansi_path) {
  return Contains(PlatformExtensions(), Extension(ansi_path));
}

MediaFacts ProbePlatform(const std::string& ansi_path) {
  MediaFacts f;
  OpenPlatformSource(ansi_path, &f);
  return f;
}

std::unique_ptr<PcmSource> OpenPlatformSource(const std::string& ansi_path, MediaFacts* facts) {
  // Owned by the task too: a task given up on still writes here when it comes back.
  struct Job {
    std::wstring path;
    ReaderFacts rf;
    std::string error;
    std::unique_ptr<PlatformSource> src;
  };
  if (auto bytes = FileBytes::Open(ansi_path); bytes && CutContainer(*bytes)) {
    *facts = Describe(ansi_path, ReaderFacts{});
    facts->ok = false;
    facts->error = "the file is cut short";
    return nullptr;
  }
  auto job = std::make_shared<Job>();
  job->path = codec::AnsiToWide(ansi_path);
  MediaThread& thread = MediaThread::Current();
  if (!thread.Call([job, &thread] { job->src = OpenOnMediaThread(thread, job->path, &job->rf, &job->error); },
                   kTaskTimeoutMs)) {
    *facts = Describe(ansi_path, ReaderFacts{});
    facts->ok = false;
    facts->error = "the system's decoder did not answer";
    return nullptr;
  }
  *facts = Describe(ansi_path, job->rf);
  facts->ok = job->src != nullptr;
  facts->error = job->error;
  return std::move(job->src);
}

void StartMediaThread() { MediaThread::Current().Start(); }
void EndMediaThread() { MediaThread::Current().End(); }

}  // namespace quor::mf
