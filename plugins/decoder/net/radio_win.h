// Internet radio for the decoder: an http/https address fetched through WinHTTP on a network
// thread of its own, its audio handed through a bounded ring to an MP3 source that the Player
// plays on its playback thread.
//
// Threads: every Radio function runs on the shell's thread and returns without waiting on the
// network. The network thread (one per opened address) owns its WinHTTP handles; it is never
// joined: Stop marks it cancelled and lets go, and the thread ends itself when its call returns
// (it holds a reference on the module meanwhile). The source handed out reads the ring on the
// playback thread; Stop wakes it.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "plugins/decoder/sources_win.h"

namespace quor::net {

struct Station;

class Radio {
 public:
  using Tell = void (*)(const wchar_t* text);
  explicit Radio(Tell tell) : tell_(tell) {}
  ~Radio() { Stop(); }

  // Starts fetching an address (or the stations a local .pls/.m3u file lists). False, with the
  // reason in `why` and the user told, when there is nothing to fetch.
  bool Open(const std::string& address, std::string* why);
  void Stop();

  bool Active() const { return station_ != nullptr; }
  bool Owns(const std::string& address) const { return station_ && address == address_; }

  // Once the stream is buffered: the source to play and its facts; null before (and after).
  std::unique_ptr<PcmSource> TakeSource(MediaFacts* facts);

  // The station's title as it changes (ANSI), else its name, else empty.
  std::string Name() const;
  // Why the station stopped, empty while it plays.
  std::string Failure() const;

 private:
  Tell tell_;
  std::string address_;
  std::shared_ptr<Station> station_;
};

// A local file whose name says it lists stations (.pls, .m3u, .m3u8).
bool IsStationFileName(const std::string& path);

}  // namespace quor::net
