#include "skinplugin/lengths/length_filler_win.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "skinplugin/lengths/length_book.h"

namespace lengths {
namespace {

// A file read in place through positioned reads; shared with writers, so a file being copied
// in is read as far as it is.
class FileBytes : public quor::ByteSource {
 public:
  static std::unique_ptr<FileBytes> Open(const std::string& ansi_path) {
    HANDLE h = CreateFileA(ansi_path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) {
      CloseHandle(h);
      return nullptr;
    }
    return std::unique_ptr<FileBytes>(new FileBytes(h, static_cast<uint64_t>(size.QuadPart)));
  }
  ~FileBytes() override { CloseHandle(handle_); }
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override {
    if (offset >= size_ || n == 0) return 0;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<uint64_t>(n, 1u << 30));
    if (!ReadFile(handle_, out, want, &got, &at)) return 0;
    return got;
  }

 private:
  FileBytes(HANDLE h, uint64_t size) : handle_(h), size_(size) {}
  HANDLE handle_;
  uint64_t size_;
};

}  // namespace

LengthFiller::~LengthFiller() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void LengthFiller::Ask(std::vector<std::string> paths) {
  if (paths.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    for (std::string& p : paths) queue_.push_back(std::move(p));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

std::vector<LengthFiller::Found> LengthFiller::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Found> out;
  out.swap(found_);
  return out;
}

void LengthFiller::Run() {
  // Behind the sound and the windows: the background mode also lowers the thread's disk
  // priority where the system has it.
  if (!SetThreadPriority(GetCurrentThread(), THREAD_MODE_BACKGROUND_BEGIN))
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
  for (;;) {
    std::string path;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      path = std::move(queue_.front());
      queue_.pop_front();
    }
    std::optional<uint32_t> ms;
    try {
      if (auto bytes = FileBytes::Open(path)) ms = ReadLengthMs(*bytes);
    } catch (...) {
      // A file the readers cannot take keeps its row empty, as before.
    }
    if (!ms) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      found_.push_back({std::move(path), LengthText(*ms)});
    }
    PostMessageW(window_, message_, 0, 0);
  }
}

}  // namespace lengths
