#include "engine/core/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng {

namespace {
constexpr const char* kExtensions[] = {".xml", ".txt", ".json", ".jpg",   ".jpeg", ".png",
                                       ".wav", ".ogg", ".mp3",  ".bytes", ".csv"};
}

bool Resources::safePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::locateIn(const std::filesystem::path& folder,
                                                         std::string_view path) const {
  if (!safePath(path)) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path base = folder / std::filesystem::path(std::string{path});
  for (const char* ext : kExtensions) {
    std::filesystem::path p = base;
    p += ext;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  if (std::filesystem::is_regular_file(base, ec)) return base;
  return std::nullopt;
}

std::optional<std::uintmax_t> Resources::fileSizeIn(const std::filesystem::path& folder,
                                                    std::string_view path) const {
  auto file = locateIn(folder, path);
  if (!file) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(*file, ec);
  if (ec) return std::nullopt;
  return size;
}

std::optional<std::string> Resources::textIn(const std::filesystem::path& folder,
                                             std::string_view path) const {
  auto file = locateIn(folder, path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TexturePtr Resources::textureIn(const std::filesystem::path& folder, std::string_view path,
                                const DecodeLimits& limits, std::string* refusal) const {
  if (refusal) refusal->clear();
  auto file = locateIn(folder, path);
  if (!file) return nullptr;
  // One status call gives both the time of the last change and the size, which tell whether
  // the decoded picture kept from before still matches the file.
  struct stat st {};
  const bool known = ::stat(file->c_str(), &st) == 0;
  const std::int64_t sec = known ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : 0;
  const std::int64_t nsec = known ? static_cast<std::int64_t>(st.st_mtim.tv_nsec) : 0;
  const std::uintmax_t size = known ? static_cast<std::uintmax_t>(st.st_size) : 0;
  const std::string key = file->string();
  auto it = textures_.find(key);
  if (it != textures_.end() && it->second.writtenSec == sec && it->second.writtenNsec == nsec &&
      it->second.size == size) {
    TexturePtr t = it->second.kept ? it->second.kept : it->second.shared.lock();
    if (t) {
      if (limits.budget && !limits.budget->take(std::int64_t(t->width()) * t->height() * 4)) {
        if (refusal)
          *refusal = "does not fit into what is left of the budget (" +
                     std::to_string(limits.budget->left() >> 20) + " MB)";
        return nullptr;
      }
      return t;
    }
  }
  auto t = Texture::load(*file, limits, refusal);
  if (!t) return nullptr;
  t->name = std::filesystem::path(std::string(path)).filename().string();
  constexpr long kKeptPixels = 512 * 512;
  Cached c{sec, nsec, size, nullptr, t};
  if (long(t->width()) * t->height() <= kKeptPixels) c.kept = t;
  textures_[key] = std::move(c);
  return t;
}

ClipPtr Resources::clipIn(const std::filesystem::path& folder, std::string_view path,
                          const DecodeLimits& limits, std::string* refusal) const {
  if (refusal) refusal->clear();
  auto file = locateIn(folder, path);
  if (!file) return nullptr;
  auto c = AudioClip::load(*file, limits, refusal);
  if (c) c->name = std::filesystem::path(std::string(path)).filename().string();
  return c;
}

std::filesystem::path defaultAssetsDir() {
  std::error_code ec;
  if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) return env;
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n > 0) {
    buf[n] = 0;
    std::filesystem::path exe(buf);
    for (auto dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                     exe.parent_path().parent_path() / "share/velmora/assets"}) {
      if (std::filesystem::is_directory(dir / "Resources", ec)) return dir;
    }
  }
  if (std::filesystem::is_directory("assets/Resources", ec))
    return std::filesystem::absolute("assets", ec);
  return VELMORA_SOURCE_ASSETS;
}

}  // namespace eng
