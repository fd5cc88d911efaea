/*
 * Turns a TOML file and environment variables into one Settings value and hands it to the network
 * client, the cipher and the store. startUp calls read, logs the problems it gathered and passes
 * the result to setCurrent, which keeps a copy for current(). Inside read the text goes through
 * size and nesting checks before it is parsed, Reader checks the values one by one, and the
 * environment is applied last so that it wins. A refused value or file leaves defaults in place,
 * so reading still ends with a complete Settings.
 */
#include "state/config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "content/url_segment.h"
#include "engine/core/file.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/net/http.h"
#include "state/balance.h"

namespace config {

namespace fs = std::filesystem;

namespace {

Settings inUse;

// The configuration is a few dozen lines; the TOML library recurses once per level of nesting
// (a crafted file of 100 KB can hold 50,000), so size and depth are checked before it parses.
constexpr std::uint64_t kMaxConfigBytes = 256 * 1024;
// The deepest nesting accepted: 32 levels pass, 33 are refused.
constexpr int kMaxConfigNesting = 32;

}  // namespace

// One pass over the characters with a little state and no recursion, so the nesting of the text
// costs no call stack. For "[a.b]" followed by "c = [[1]]" the header gives 2, the key c makes it
// 3 and the two brackets 4 and 5, so the result is 5.
int tomlNesting(std::string_view text) {
  int deepest = 0;
  std::vector<char> open;  // '[' and '{' of values, innermost last
  int tableDepth = 0;      // the parts of the current [table] name
  int keyParts = 0;        // the parts of the key being read
  bool inKey = true, inHeader = false, lineStart = true;
  // Taken at each step down, as the counters fall again when brackets close. A header names the
  // table itself; outside one, the extra 1 stands for the key inside it.
  auto note = [&] {
    deepest = std::max(deepest, tableDepth + int(open.size()) + keyParts + (inHeader ? 0 : 1));
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {  // strings: skipped whole (escapes in basic ones)
      const bool triple = text.substr(i, 3) == std::string(3, c);
      const std::string_view end = triple ? std::string_view(c == '"' ? "\"\"\"" : "\'\'\'")
                                          : std::string_view(c == '"' ? "\"" : "'");
      size_t j = i + end.size();
      while (j < text.size() && text.substr(j, end.size()) != end)
        j += (c == '"' && text[j] == '\\') ? 2 : 1;
      // Stops on the last closing quote, since the loop's ++i steps past it. The min holds an
      // unterminated string, or a backslash as the last character, to the end of the text.
      i = std::min(text.size(), j + end.size()) - 1;
      lineStart = false;
      continue;
    }
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '\n') {
      // Arrays may run over several lines, so a line break starts a new key only when no bracket
      // is open.
      if (open.empty()) {
        lineStart = inKey = true;
        inHeader = false;
        keyParts = 0;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (lineStart && open.empty() && c == '[') {  // a [table] or [[array of tables]] header
      inHeader = true;
      tableDepth = 1;
      // [[name]] counts one level more than [name], for the array that holds the tables.
      if (i + 1 < text.size() && text[i + 1] == '[') ++i, ++tableDepth;
      lineStart = false;
      note();
      continue;
    }
    lineStart = false;
    if (inHeader) {
      if (c == '.') ++tableDepth, note();
      if (c == ']') inHeader = false, inKey = false;
      continue;
    }
    if (inKey) {
      if (c == '.') ++keyParts, note();
      if (c == '=') inKey = false, note();
      continue;
    }
    if (c == '[' || c == '{') {
      open.push_back(c);
      inKey = c == '{';
      keyParts = 0;
      note();
    } else if ((c == ']' || c == '}') && !open.empty()) {
      open.pop_back();
      inKey = false;
    } else if (c == ',' && !open.empty() && open.back() == '{') {
      // A comma in an inline table leads to the next key; in an array the next item is a value, so
      // inKey stays false.
      inKey = true;
      keyParts = 0;
    }
  }
  return deepest;
}

namespace {

// host or host:port: letters, digits, '-', '.', and an optional port of digits. A scheme,
// a path or anything else could redirect where requests go, so it is refused.
// "host", "host:port", either followed by a folder of the host ("cdn.example.org/velmora",
// "host:8443/a/b") so that a tree can live under a folder of a CDN or an object store.
bool validHost(std::string_view h) {
  const size_t slash = h.find('/');
  if (slash != std::string_view::npos) {
    std::string_view folder = h.substr(slash + 1);
    // One closing slash is allowed: "cdn.example.org/velmora/" passes, while "cdn.example.org/"
    // has no folder left and is refused.
    if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    if (folder.empty()) return false;
    size_t start = 0;
    while (start <= folder.size()) {
      size_t end = folder.find('/', start);
      if (end == std::string_view::npos) end = folder.size();
      if (!safeUrlSegment(folder.substr(start, end - start))) return false;
      start = end + 1;
    }
    h = h.substr(0, slash);
  }
  const size_t colon = h.find(':');
  std::string_view name = h.substr(0, colon);
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '.'))
      return false;
  if (colon == std::string_view::npos) return true;
  std::string_view port = h.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  // At most five digits keep atoi in range, so 65535 is accepted and 0 or 65536 refused.
  const int p = std::atoi(std::string(port).c_str());
  return p > 0 && p < 65536;
}

// A host as written, without the closing "/" of its folder.
std::string hostText(std::string_view h) {
  // The address builders add their own "/", so "cdn.example.org/velmora/" must lose its slash to
  // avoid a double one in the URL.
  if (h.size() > 1 && h.back() == '/') h.remove_suffix(1);
  return std::string(h);
}

// Copies checked values from a parsed table into Settings. Each value method writes its target
// only when the value passes; otherwise it records a problem and the earlier value stands.
// Problems wait in found_ until report() is called, so report() has to follow read().
class Reader {
 public:
  Reader(Settings& s, std::vector<std::string>& problems, std::string file)
      : s_(s), problems_(problems), file_(std::move(file)) {}

  void problem(const toml::node& at, const std::string& key, const std::string& what) {
    found_.emplace_back(
        at.source().begin.line,
        file_ + ":" + std::to_string(at.source().begin.line) + ": " + key + ": " + what);
  }
  // Tables keep no order of their own: problems are told in the order of the file.
  void report() {
    // Stable, so two problems on the same line stay in the order they were found.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [line, text] : found_) problems_.push_back(std::move(text));
  }
  void host(const toml::node& n, const std::string& key, std::string& out) {
    auto v = n.value<std::string>();
    if (!v || !validHost(*v))
      problem(n, key, "not a host name, host:port or host/folder (no scheme)");
    else
      out = hostText(*v);
  }
  void text(const toml::node& n, const std::string& key, std::string& out) {
    if (auto v = n.value<std::string>())
      out = *v;
    else
      problem(n, key, "not a text");
  }
  void block(const toml::node& n, const std::string& key, std::optional<CrpData::Block>& out) {
    auto v = n.value<std::string>();
    auto b = v ? CrpData::parseBlock(*v) : std::nullopt;
    if (!b)
      problem(n, key, "not 16 hexadecimal digits");  // the value itself is a secret
    else
      out = b;
  }
  void seconds(const toml::node& n, const std::string& key, double& out) {
    auto v = n.value<double>();
    // Written as a negated range so that TOML's nan, which fails these comparisons, is refused
    // too.
    if (!v || !(*v > 0 && *v <= 3600))
      problem(n, key, "not a number of seconds between 0 and 3600");
    else
      out = *v;
  }
  void megabytes(const toml::node& n, const std::string& key, std::uint64_t& out) {
    auto v = n.value<std::int64_t>();
    // Zero is allowed. The upper limit keeps the shift to bytes far inside 64 bits: 200 becomes
    // 209715200.
    if (!v || *v < 0 || *v > 1'000'000)
      problem(n, key, "not a whole number of megabytes between 0 and 1000000");
    else
      out = std::uint64_t(*v) << 20;
  }

  void read(const toml::table& root) {
    for (const auto& [sectionKey, sectionNode] : root) {
      const std::string section(sectionKey.str());
      const toml::table* table = sectionNode.as_table();
      // The known keys all sit in a section, so a bare value or an array of tables at the top
      // level is unknown.
      if (!table) {
        problem(sectionNode, section, "unknown key");
        continue;
      }
      for (const auto& [k, n] : *table) {
        const std::string key = section + "." + std::string(k.str());
        if (key == "hosts.check")
          host(n, key, s_.checkHost);
        else if (key == "hosts.servers")
          host(n, key, s_.serverHost);
        else if (key == "hosts.bugreport")
          host(n, key, s_.bugReportHost);
        else if (key == "hosts.ca_file")
          text(n, key, s_.caFile);
        else if (key == "cipher.key")
          block(n, key, s_.key);
        else if (key == "cipher.iv")
          block(n, key, s_.iv);
        else if (key == "net.connect_timeout")
          seconds(n, key, s_.connectSeconds);
        else if (key == "net.stall_timeout")
          seconds(n, key, s_.stallSeconds);
        else if (key == "net.total_timeout")
          seconds(n, key, s_.totalSeconds);
        else if (key == "cache.size_mb")
          megabytes(n, key, s_.cacheBytes);
        else if (key == "analytics.endpoint")
          text(n, key, s_.analyticsEndpoint);
        else if (key == "online.broker")
          host(n, key, s_.broker);
        else if (key == "online.ca_file")
          text(n, key, s_.brokerCaFile);
        else if (key == "online.username")
          text(n, key, s_.brokerUser);
        else if (key == "online.password_file")
          text(n, key, s_.brokerPasswordFile);
        else
          problem(n, key, "unknown key");
      }
    }
  }

 private:
  Settings& s_;
  std::vector<std::string>& problems_;
  std::string file_;
  std::vector<std::pair<std::uint32_t, std::string>> found_;
};

void fromEnvironment(Settings& s, std::vector<std::string>& problems) {
  auto hostVar = [&](const char* name, std::string& out) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, and a bad one is reported while the file's value
    // stays.
    if (!v || !*v) return;
    if (validHost(v))
      out = hostText(v);
    else
      problems.push_back(std::string(name) +
                         ": not a host name, host:port or host/folder (no scheme)");
  };
  hostVar("VELMORA_CHECK_HOST", s.checkHost);
  hostVar("VELMORA_SERVER_HOST", s.serverHost);
  hostVar("VELMORA_BUGREPORT_HOST", s.bugReportHost);
  if (const char* v = std::getenv("VELMORA_CA_FILE"); v && *v) s.caFile = v;
  // VELMORA_SETTINGS_KEY / _IV are read by CrpData itself, over these values.
}

}  // namespace

std::string Settings::checkUrl() const {
  return checkHost.empty() ? std::string()
                           : "https://" + checkHost + "/Velmora/Scripts/statistic/v3_0/check.php";
}

fs::path Settings::serverFolder() const {
  return fs::absolute(tree.empty() ? localTree() : tree) / "Velmora/Servers";
}

std::string Settings::serverBase() const {
  if (local()) return eng::net::fileUrl(serverFolder().string()) + "/";
  return "https://" + serverHost + "/Velmora/Servers/";
}

std::string Settings::bugReportBase() const {
  return bugReportHost.empty() ? std::string() : "https://" + bugReportHost + "/";
}

// An empty variable is treated like an unset one; with neither set the path is relative to the
// working directory.
fs::path defaultPath() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return fs::path(x) / "velmora/velmora.toml";
  if (const char* h = std::getenv("HOME"); h && *h)
    return fs::path(h) / ".config/velmora/velmora.toml";
  return ".velmora/velmora.toml";
}

fs::path localTree() {
  return eng::defaultAssetsDir() / "servers";
}

// A whole-file failure (unreadable, too deep, not TOML) gives the defaults, while one bad value
// costs only its own key: size_mb = -5 is reported and the cache stays at 200 MB, with the rest of
// the file in effect.
Settings read(const fs::path& file, bool named, std::vector<std::string>& problems) {
  Settings s;
  const eng::SmallFile text = eng::readSmallFile(file, kMaxConfigBytes);
  if (!text.ok() && !text.missing) {
    problems.push_back(text.error + "; the defaults are used");
  } else if (text.ok() && tomlNesting(text.bytes) > kMaxConfigNesting) {
    problems.push_back(file.string() + ": nested deeper than " + std::to_string(kMaxConfigNesting) +
                       " levels; the defaults are used");
  } else if (text.ok()) {
    try {
      toml::table root = toml::parse(text.bytes, file.string());
      Settings parsed;
      Reader reader(parsed, problems, file.string());
      reader.read(root);
      reader.report();
      s = parsed;
      s.file = file;
    } catch (const toml::parse_error& e) {
      problems.push_back(file.string() + ":" + std::to_string(e.source().begin.line) + ": " +
                         std::string(e.description()) + "; the defaults are used");
    }
  } else if (named) {
    problems.push_back(file.string() + ": cannot be read; the defaults are used");
  }
  // Runs whatever became of the file, so the variables work without one. It must come before the
  // check-host default below, so that VELMORA_SERVER_HOST alone also sets the check host.
  fromEnvironment(s, problems);
  // A check host defaults to the server host: both live on the maker's one web host.
  if (s.checkHost.empty()) s.checkHost = s.serverHost;
  return s;
}

void setCurrent(const Settings& s, bool headless) {
  inUse = s;
  eng::net::Settings n;
  n.connectSeconds = s.connectSeconds;
  n.stallSeconds = s.stallSeconds;
  n.totalSeconds = s.totalSeconds;
  n.caFile = s.caFile;
  // File addresses are allowed only in local mode, where serverBase() gives one.
  n.allowFileUrls = s.local();
  n.pollWaitMs = headless ? 16 : 0;
  eng::net::Client::get().configure(n);
  // Key and vector fall back separately, so a file may give just one of them; loadSettings puts
  // the environment's values over both.
  CrpData::loadSettings(s.key.value_or(CrpData::kDefaultKey), s.iv.value_or(CrpData::kDefaultIv));
  Balance::onLocal = s.local();
  if (s.local()) Balance::myPatch = s.serverBase();
}

void startUp(const std::string& namedFile, bool headless) {
  std::vector<std::string> problems;
  // The name decides whether a missing file is a problem: without one, the default path may be
  // absent.
  const bool named = !namedFile.empty();
  Settings s = read(named ? fs::path(namedFile) : defaultPath(), named, problems);
  for (const auto& p : problems) eng::log("configuration: " + p);
  setCurrent(s, headless);
}

const Settings& current() {
  return inUse;
}

void resetForTests() {
  inUse = Settings{};
}

// Built as a TOML table and printed by the library, which quotes and escapes the texts, so a path
// with a quote or backslash reads back unchanged. One host serves all three roles, and the CA file
// is repeated for the broker, whose password is given only as the name of its file.
std::string configText(const std::string& host, const std::string& caFile,
                       const std::string& broker, const std::string& brokerUser,
                       const std::string& brokerPasswordFile) {
  toml::table hosts{{"check", host}, {"servers", host}, {"bugreport", host}, {"ca_file", caFile}};
  toml::table root{{"hosts", hosts}};
  if (!broker.empty())
    root.insert("online", toml::table{{"broker", broker},
                                      {"ca_file", caFile},
                                      {"username", brokerUser},
                                      {"password_file", brokerPasswordFile}});
  std::ostringstream out;
  out << "# Velmora configuration written by velmora serve\n" << root << "\n";
  return out.str();
}

}  // namespace config
