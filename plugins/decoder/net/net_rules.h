// What an address may be and how the network side behaves: the schemes played, the parts of an
// address, where a redirect leads, how long to wait before each new try, and the station files
// (.pls, .m3u, .m3u8) whose first reachable stream plays. Plain text in, plain data out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quor::net {

constexpr int kMaxRedirects = 5;
constexpr int kMaxTries = 5;              // new connections after a stream was lost
constexpr size_t kMaxStationFile = 64 * 1024;
constexpr size_t kMaxStationEntries = 64;

struct Url {
  bool https = false;
  std::string host;     // without brackets for IPv6
  uint16_t port = 0;
  std::string path;     // from the first '/', with the query; "/" when none
};

enum class UrlProblem { None, NotAnAddress, OtherScheme, BadHost, BadPort };

// An http:// or https:// address (scheme in any case); `problem` says why not.
std::optional<Url> ParseUrl(const std::string& text, UrlProblem* problem = nullptr);
std::string FormatUrl(const Url& u);

// Where a Location header leads from `base`: absolute, scheme-relative, absolute path or
// relative path. None when it leads outside http/https.
std::optional<Url> ResolveLocation(const Url& base, const std::string& location);

// Milliseconds to wait before try `n` (1-based) after a lost connection: 500, 1000, 2000, 4000,
// 8000; none past kMaxTries.
std::optional<int> BackoffMs(int n);

enum class StationKind { None, Pls, M3u };
// By the path's extension (query ignored) or by the content type sent.
StationKind StationKindOf(const std::string& path, const std::string& content_type);

// The http/https addresses a station file lists, in its order (PLS by its FileN numbers), at most
// kMaxStationEntries; the text is cut at kMaxStationFile.
std::vector<std::string> ParseStationFile(StationKind kind, const std::string& text);

}  // namespace quor::net
