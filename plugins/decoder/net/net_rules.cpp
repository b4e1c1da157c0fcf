/*
 * Holds the text rules for reaching a station, with no network access of its own: taking addresses
 * apart and putting them together, following redirects, spacing retries, and recognising and
 * reading playlist files. ParseUrl is the common gate, since absolute redirects and playlist
 * entries both pass through it. The functions keep no state between calls, and failure comes back
 * as an empty result.
 */
#include "plugins/decoder/net/net_rules.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace quor::net {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

// Reads no further than kMaxStationFile bytes. A CRLF pair yields an extra empty line, which the
// playlist parser skips.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  const size_t end = std::min(text.size(), kMaxStationFile);
  while (at < end) {
    size_t nl = text.find_first_of("\r\n", at);
    if (nl == std::string::npos || nl > end) nl = end;
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

}  // namespace

// Works from left to right: scheme, authority, host and port, then path. `problem` may be null;
// otherwise it is reset first, so it reads None after a success.
std::optional<Url> ParseUrl(const std::string& raw, UrlProblem* problem) {
  UrlProblem dummy;
  UrlProblem& why = problem ? *problem : dummy;
  why = UrlProblem::None;
  const std::string text = Trim(raw);
  const size_t colon = text.find("://");
  if (colon == std::string::npos || colon == 0) {
    why = UrlProblem::NotAnAddress;
    return std::nullopt;
  }
  const std::string scheme = Lower(text.substr(0, colon));
  Url u;
  if (scheme == "http") {
    u.port = 80;
  } else if (scheme == "https") {
    u.https = true;
    u.port = 443;
  } else {
    why = UrlProblem::OtherScheme;
    return std::nullopt;
  }
  const size_t host_from = colon + 3;
  // The authority ends at the first of these characters, which keeps an '@' or ':' in the path or
  // query from being read as part of the host.
  size_t path_from = text.find_first_of("/?#", host_from);
  if (path_from == std::string::npos) path_from = text.size();
  std::string authority = text.substr(host_from, path_from - host_from);
  // User names and passwords in addresses are not sent anywhere.
  const size_t at = authority.rfind('@');
  // Cutting at the last '@' removes a password that itself contains one: "u:p@ss@host" leaves
  // "host".
  if (at != std::string::npos) authority = authority.substr(at + 1);
  std::string port_text;
  // An IPv6 address has colons of its own, so only a colon after the closing bracket starts the
  // port. The host is stored without brackets.
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) {
      why = UrlProblem::BadHost;
      return std::nullopt;
    }
    u.host = authority.substr(1, close - 1);
    const std::string rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') {
        why = UrlProblem::BadHost;
        return std::nullopt;
      }
      port_text = rest.substr(1);
    }
    for (char c : u.host)
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) {
        why = UrlProblem::BadHost;
        return std::nullopt;
      }
  } else {
    const size_t pc = authority.find(':');
    u.host = authority.substr(0, pc);
    if (pc != std::string::npos) port_text = authority.substr(pc + 1);
    for (char c : u.host)
      if (!HostChar(c)) {
        why = UrlProblem::BadHost;
        return std::nullopt;
      }
  }
  if (u.host.empty()) {
    why = UrlProblem::BadHost;
    return std::nullopt;
  }
  if (!port_text.empty()) {
    // With at most five digits, std::stol cannot go out of range. A bare "host:" never gets here
    // and keeps the scheme's default port.
    if (port_text.size() > 5 || port_text.find_first_not_of("0123456789") != std::string::npos) {
      why = UrlProblem::BadPort;
      return std::nullopt;
    }
    const long p = std::stol(port_text);
    if (p < 1 || p > 65535) {
      why = UrlProblem::BadPort;
      return std::nullopt;
    }
    u.port = static_cast<uint16_t>(p);
  }
  u.path = text.substr(path_from);
  const size_t hash = u.path.find('#');
  if (hash != std::string::npos) u.path.resize(hash);
  if (u.path.empty() || u.path[0] != '/') u.path = "/" + u.path;
  return u;
}

std::string FormatUrl(const Url& u) {
  const bool v6 = u.host.find(':') != std::string::npos;
  std::string s = u.https ? "https://" : "http://";
  s += v6 ? "[" + u.host + "]" : u.host;
  if (u.port != (u.https ? 443 : 80)) s += ":" + std::to_string(u.port);
  return s + u.path;
}

std::optional<Url> ResolveLocation(const Url& base, const std::string& raw) {
  const std::string loc = Trim(raw);
  if (loc.empty()) return std::nullopt;
  if (loc.find("://") != std::string::npos) return ParseUrl(loc);
  if (loc.size() >= 2 && loc[0] == '/' && loc[1] == '/')
    return ParseUrl((base.https ? "https:" : "http:") + loc);
  Url u = base;
  if (loc[0] == '/') {
    u.path = loc;
  } else {
    // The query goes first because it may contain slashes: base path "/a/b?x=/c" with location "d"
    // gives "/a/d".
    std::string dir = base.path.substr(0, base.path.find('?'));
    dir.resize(dir.rfind('/') + 1);
    u.path = dir + loc;
  }
  return u;
}

// The wait doubles with each try, counted from 1: 500, 1000, 2000 ms. None means there are no
// tries left.
std::optional<int> BackoffMs(int n) {
  if (n < 1 || n > kMaxTries) return std::nullopt;
  return 500 << (n - 1);
}

StationKind StationKindOf(const std::string& path, const std::string& content_type) {
  // The declared type is compared without its parameters and decides before the file extension,
  // which counts only when the type is not a known playlist type.
  const std::string type = Lower(Trim(content_type.substr(0, content_type.find(';'))));
  if (type == "audio/x-scpls") return StationKind::Pls;
  if (type == "audio/x-mpegurl" || type == "audio/mpegurl" || type == "application/x-mpegurl" ||
      type == "application/vnd.apple.mpegurl")
    return StationKind::M3u;
  std::string p = Lower(path.substr(0, path.find_first_of("?#")));
  auto ends = [&](const char* ext) {
    const std::string e = ext;
    return p.size() >= e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".pls")) return StationKind::Pls;
  if (ends(".m3u") || ends(".m3u8")) return StationKind::M3u;
  return StationKind::None;
}

std::vector<std::string> ParseStationFile(StationKind kind, const std::string& text) {
  std::vector<std::string> out;
  auto take = [&](const std::string& entry) {
    // Entries that ParseUrl refuses do not use up the limit. The trimmed text is kept, not the
    // parsed form.
    if (out.size() < kMaxStationEntries && ParseUrl(entry)) out.push_back(Trim(entry));
  };
  std::vector<std::string> lines = Lines(text);
  // A byte-order mark left in place would hide a leading '#' or spoil the scheme of an address on
  // the first line.
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  if (kind == StationKind::M3u) {
    for (const std::string& line : lines) {
      const std::string t = Trim(line);
      if (t.empty() || t[0] == '#') continue;
      take(t);
    }
  } else if (kind == StationKind::Pls) {
    // Sorting by number puts File2 before File10 whatever their order in the file; when a number
    // repeats, emplace keeps the first entry.
    std::map<long, std::string> files;
    for (const std::string& line : lines) {
      const std::string t = Trim(line);
      const size_t eq = t.find('=');
      // Five characters is the shortest usable key, "file" and one digit.
      if (eq == std::string::npos || eq < 5) continue;
      const std::string key = Lower(t.substr(0, eq));
      if (key.compare(0, 4, "file") != 0) continue;
      const std::string num = key.substr(4);
      // The six-digit limit keeps std::stol below within range.
      if (num.empty() || num.size() > 6 || num.find_first_not_of("0123456789") != std::string::npos)
        continue;
      files.emplace(std::stol(num), t.substr(eq + 1));
    }
    for (const auto& [n, entry] : files) take(entry);
  }
  return out;
}

}  // namespace quor::net
