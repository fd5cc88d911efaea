/*
 * Finds resource files by path and turns them into text, pictures and sounds, and chooses the
 * assets folder to read from. A picture or sound passes through three steps: a start that reads
 * the bytes and checks the header, a decode, and a finish that fills in the request. The blocking
 * calls and the requests share the first and last steps and differ in where the decode runs.
 * Folder listings are shared between threads under a mutex, but the kept pictures have no lock, so
 * picture loads belong on the main thread.
 */
#include "engine/core/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/decode_gate.h"
#include "engine/core/decode_pool.h"

namespace eng {

namespace {
// The order is the priority: when both game.xml and game.txt exist, "game" finds game.xml.
constexpr const char* kExtensions[] = {".xml", ".txt", ".json", ".jpg",   ".jpeg", ".png",
                                       ".wav", ".ogg", ".mp3",  ".bytes", ".csv"};
}

// Works on the text of the path alone and does not touch the disk. Only a whole part equal to ".."
// is refused, so "a/../b" fails while "a..b" passes.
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
  const std::filesystem::path base = folder / std::filesystem::path(std::string{path});
  const std::filesystem::path dir = base.parent_path();
  const std::string name = base.filename().string();
  // One status call on the folder tells whether its files are still those listed: adding,
  // removing or renaming a file changes the folder's time of last change.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  // Held to the end of the function, because the listing is both refilled and searched through a
  // reference into the shared map.
  std::lock_guard<std::mutex> lock(listings_.mutex);
  Listing& l = listings_.folders[dir.string()];
  // Seconds and nanoseconds must both match, or two changes within one second would look like
  // none.
  if (!l.listed || l.changedSec != std::int64_t(st.st_mtim.tv_sec) ||
      l.changedNsec != std::int64_t(st.st_mtim.tv_nsec)) {
    l.files.clear();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      if (it->is_regular_file(kind)) l.files.insert(it->path().filename().string());
    }
    // A listing cut short by an error is not marked as listed, so the next look-up reads the
    // folder again.
    l.listed = !ec;
    // This time was taken before the folder was read. A file added during the reading gives the
    // folder a later time, and the next look-up lists it again.
    l.changedSec = std::int64_t(st.st_mtim.tv_sec);
    l.changedNsec = std::int64_t(st.st_mtim.tv_nsec);
  }
  std::string candidate;
  for (const char* ext : kExtensions) {
    candidate.assign(name).append(ext);
    if (l.files.count(candidate)) {
      std::filesystem::path p = base;
      // Appends rather than replaces, so a name with a dot in it stays whole: "level.1" becomes
      // "level.1.xml".
      p += ext;
      return p;
    }
  }
  // The bare name comes last: for "pic.png" the names "pic.png.xml" and so on are tried before the
  // file itself.
  if (l.files.count(name)) return base;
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
  // An empty file gives an empty string, not nullopt: inserting no characters sets the stream's
  // fail state, which is not consulted here.
  return s.str();
}

// Returns a finished request with no job when the file is missing, a kept picture serves or
// something is refused. Otherwise the request is open and the job carries all that the decode and
// finishTexture need.
std::shared_ptr<PendingTexture> Resources::startTexture(const std::filesystem::path& folder,
                                                        std::string_view path,
                                                        const DecodeLimits& limits,
                                                        std::shared_ptr<TextureJob>& job,
                                                        const AreaOf* areaOf) const {
  auto p = std::make_shared<PendingTexture>();
  auto settle = [&](TexturePtr t) {
    p->result = std::move(t);
    p->done = true;
    return p;
  };
  auto file = locateIn(folder, path);
  if (!file) return settle(nullptr);
  // One status call gives both the time of the last change and the size, which tell whether
  // the decoded picture kept from before still matches the file.
  struct stat st {};
  // Taken before the file is read: if the file changes in between, the stamp kept with the picture
  // is the older one, and the next request decodes again.
  const bool known = ::stat(file->c_str(), &st) == 0;
  Cached stamp;
  stamp.writtenSec = known ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : 0;
  stamp.writtenNsec = known ? static_cast<std::int64_t>(st.st_mtim.tv_nsec) : 0;
  stamp.size = known ? static_cast<std::uintmax_t>(st.st_size) : 0;
  std::string key = file->string();
  auto it = textures_.find(key);
  // A block request skips the look-up, since the entries hold whole pictures.
  if (!areaOf && it != textures_.end() && it->second.writtenSec == stamp.writtenSec &&
      it->second.writtenNsec == stamp.writtenNsec && it->second.size == stamp.size) {
    // A large picture is found only while somebody still holds it; after that the lock gives
    // nullptr and the file is decoded anew.
    TexturePtr t = it->second.kept ? it->second.kept : it->second.shared.lock();
    if (t) {
      // Widened before multiplying, as the byte count can pass the range of int: 30000 x 30000 x 4
      // is 3.6 billion.
      if (!takeFromBudget(limits, std::int64_t(t->width()) * t->height() * 4, "", &p->refusal))
        return settle(nullptr);
      return settle(std::move(t));
    }
  }
  auto bytes = readForDecode(*file, Texture::maxFileBytes(limits), Texture::kKind, &p->refusal);
  if (!bytes) return settle(nullptr);
  admitTexture(std::move(*bytes), limits, areaOf, *p, job);
  // Without a job the header was refused, and admitTexture has already settled the request.
  if (!job) return p;
  job->key = std::move(key);
  job->name = std::filesystem::path(std::string(path)).filename().string();
  job->stamp = stamp;
  return p;
}

void Resources::admitTexture(std::vector<std::uint8_t> bytes, const DecodeLimits& limits,
                             const AreaOf* areaOf, PendingTexture& p,
                             std::shared_ptr<TextureJob>& job) const {
  const auto header = Texture::admit(bytes, limits, &p.refusal);
  if (!header) {
    p.done = true;
    return;
  }
  job = std::make_shared<TextureJob>();
  job->bytes = std::move(bytes);
  job->header = *header;
  job->limits = limits;
  // The callback runs here, on the calling thread and with the header's size, so the job needs to
  // carry only the resulting block.
  if (areaOf) job->area = (*areaOf)(header->width, header->height);
  // A plain pointer, because the request owns the job: a shared one back would form a cycle and
  // neither would be freed.
  job->owner = &p;
}

// Moves the job's outcome into the request, then keeps the picture if it is a whole one from a
// file. A failed decode is not remembered, so the next request tries the file again.
void Resources::finishTexture(PendingTexture& p, TextureJob& job) const {
  p.result = std::move(job.picture);
  p.refusal = std::move(job.refusal);
  p.done = true;
  if (!p.result) return;
  p.result->name = job.name;
  // An empty key marks bytes that came from memory, which have no file to be looked up by.
  if (job.area || job.key.empty()) return;
  constexpr long kKeptPixels = 512 * 512;
  Cached c = job.stamp;
  c.shared = p.result;
  // The limit is on the area, not the sides: 1024 x 256 is exactly 262144 pixels and stays
  // decoded, while 513 x 512 is held weakly only.
  if (long(p.result->width()) * p.result->height() <= kKeptPixels) c.kept = p.result;
  // Replaces the entry of an earlier state of the same file, so one path has at most one picture
  // here.
  textures_[job.key] = std::move(c);
}

TexturePtr Resources::textureIn(const std::filesystem::path& folder, std::string_view path,
                                const DecodeLimits& limits, std::string* refusal) const {
  std::shared_ptr<TextureJob> job;
  auto p = startTexture(folder, path, limits, job);
  if (job) {
    // The job is local and unshared, so the decode can run right here and be finished at once.
    job->picture = Texture::decodeAdmitted(job->bytes, job->header, limits, &job->refusal);
    finishTexture(*p, *job);
  }
  if (refusal) *refusal = p->refusal;
  return p->result;
}

std::shared_ptr<PendingTexture> Resources::requestTextureIn(const std::filesystem::path& folder,
                                                            std::string_view path,
                                                            const DecodeLimits& limits) const {
  return requestAreaIn(folder, path, limits, nullptr);
}

std::shared_ptr<PendingTexture> Resources::requestAreaIn(const std::filesystem::path& folder,
                                                         std::string_view path,
                                                         const DecodeLimits& limits,
                                                         AreaOf areaOf) const {
  std::shared_ptr<TextureJob> job;
  // An empty function becomes nullptr, which asks for the whole picture. The pointer to the
  // parameter is used only during this call.
  auto p = startTexture(folder, path, limits, job, areaOf ? &areaOf : nullptr);
  return decodeOnPool(std::move(p), std::move(job));
}

std::shared_ptr<PendingTexture> Resources::requestDecodedTexture(std::vector<std::uint8_t> bytes,
                                                                 std::string name,
                                                                 const DecodeLimits& limits,
                                                                 AreaOf areaOf) const {
  auto p = std::make_shared<PendingTexture>();
  std::shared_ptr<TextureJob> job;
  admitTexture(std::move(bytes), limits, areaOf ? &areaOf : nullptr, *p, job);
  if (job) job->name = std::move(name);
  return decodeOnPool(std::move(p), std::move(job));
}

std::shared_ptr<PendingTexture> Resources::decodeOnPool(std::shared_ptr<PendingTexture> p,
                                                        std::shared_ptr<TextureJob> job) const {
  // No job means that the request was settled at the start, and it goes back as it is.
  if (!job) return p;
  p->job = job;
  // The pool's hold on the job is a hold on the request, so a dropped request drops it.
  decodePool().run<TextureJob>(
      std::shared_ptr<TextureJob>(p, job.get()),
      [](TextureJob& j) {
        j.picture = j.area ? Texture::decodeArea(j.bytes, j.header, *j.area, j.limits, &j.refusal)
                           : Texture::decodeAdmitted(j.bytes, j.header, j.limits, &j.refusal);
        // Frees the file's bytes right after the decode instead of holding them until the result
        // is handed back.
        j.bytes = {};
      },
      [this](TextureJob& j) {
        PendingTexture& owner = *j.owner;
        finishTexture(owner, j);
        // Comes last, because letting go of the job may free it; nothing may read it afterwards.
        owner.job.reset();
      });
  return p;
}

std::shared_ptr<PendingClip> Resources::startClip(const std::filesystem::path& folder,
                                                  std::string_view path, const DecodeLimits& limits,
                                                  std::shared_ptr<ClipJob>& job) const {
  auto p = std::make_shared<PendingClip>();
  // Starts as done, so that the early returns below need no settling; admitClip opens the request
  // again when a decode remains.
  p->done = true;
  auto file = locateIn(folder, path);
  if (!file) return p;
  auto bytes = readForDecode(*file, AudioClip::maxFileBytes(limits), AudioClip::kKind, &p->refusal);
  if (!bytes) return p;
  admitClip(std::move(*bytes), limits, *p, job);
  if (job) job->name = std::filesystem::path(std::string(path)).filename().string();
  return p;
}

// Settles the request first and reopens it only once the header is admitted, so a refusal leaves
// it done with an empty result.
void Resources::admitClip(std::vector<std::uint8_t> bytes, const DecodeLimits& limits,
                          PendingClip& p, std::shared_ptr<ClipJob>& job) const {
  p.done = true;
  const auto header = AudioClip::admit(bytes, limits, &p.refusal);
  if (!header) return;
  p.done = false;
  job = std::make_shared<ClipJob>();
  job->bytes = std::move(bytes);
  job->header = *header;
  job->limits = limits;
  job->owner = &p;
}

namespace {
// A template because the job type is private to Resources: code outside the class cannot name it,
// but can have it deduced.
template <class Job>
void decodeClip(Job& j) {
  j.clip = AudioClip::decodeAdmitted(j.bytes, j.header, j.limits, &j.refusal);
  if (j.clip) j.clip->name = j.name;
  j.bytes = {};
}
template <class Job>
void settleClip(PendingClip& p, Job& j) {
  p.result = std::move(j.clip);
  p.refusal = std::move(j.refusal);
  p.done = true;
}
}  // namespace

// Sounds are not kept between calls, so each one reads and decodes the file again.
ClipPtr Resources::clipIn(const std::filesystem::path& folder, std::string_view path,
                          const DecodeLimits& limits, std::string* refusal) const {
  std::shared_ptr<ClipJob> job;
  auto p = startClip(folder, path, limits, job);
  if (job) {
    decodeClip(*job);
    settleClip(*p, *job);
  }
  if (refusal) *refusal = p->refusal;
  return p->result;
}

std::shared_ptr<PendingClip> Resources::requestClipIn(const std::filesystem::path& folder,
                                                      std::string_view path,
                                                      const DecodeLimits& limits) const {
  std::shared_ptr<ClipJob> job;
  auto p = startClip(folder, path, limits, job);
  return decodeOnPool(std::move(p), std::move(job));
}

std::shared_ptr<PendingClip> Resources::requestDecodedClip(std::vector<std::uint8_t> bytes,
                                                           std::string name,
                                                           const DecodeLimits& limits) const {
  auto p = std::make_shared<PendingClip>();
  std::shared_ptr<ClipJob> job;
  admitClip(std::move(bytes), limits, *p, job);
  if (job) job->name = std::move(name);
  return decodeOnPool(std::move(p), std::move(job));
}

std::shared_ptr<PendingClip> Resources::decodeOnPool(std::shared_ptr<PendingClip> p,
                                                     std::shared_ptr<ClipJob> job) const {
  if (!job) return p;
  p->job = job;
  // Unlike for pictures, nothing is stored in the Resources at the end, so the callback does not
  // capture it.
  decodePool().run<ClipJob>(
      std::shared_ptr<ClipJob>(p, job.get()), [](ClipJob& j) { decodeClip(j); },
      [](ClipJob& j) {
        PendingClip& owner = *j.owner;
        settleClip(owner, j);
        owner.job.reset();
      });
  return p;
}

// The list is never empty on any return, which defaultAssetsDir relies on.
std::vector<std::filesystem::path> assetsSearch() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) return {fs::path(env)};
  std::vector<fs::path> dirs;
  char buf[4096];
  // readlink writes no terminating zero, so one byte of the buffer is kept back for it.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return {VELMORA_SOURCE_ASSETS};
  buf[n] = 0;
  const fs::path bin = fs::path(buf).parent_path();
  dirs = {bin / "assets", bin.parent_path() / "assets",
          (bin / VELMORA_INSTALLED_ASSETS).lexically_normal()};
  // Only a program inside the build folder (the program, tests, benchmarks) falls back on the
  // source tree.
  const fs::path build = fs::path(VELMORA_BUILD_DIR).lexically_normal();
  // Compares whole path parts, not characters, so a program in /src/build2 is not taken to be
  // inside /src/build.
  const auto [b, p] = std::mismatch(build.begin(), build.end(), bin.begin(), bin.end());
  // The program is inside when every part of the build path matched. A build path ending in a
  // slash has an empty last part, which may stay unmatched.
  if (b == build.end() || (std::next(b) == build.end() && b->empty()))
    dirs.emplace_back(VELMORA_SOURCE_ASSETS);
  return dirs;
}

std::optional<std::filesystem::path> findAssetsDir() {
  std::error_code ec;
  // With an error code given, a folder that cannot be examined is passed over instead of raising
  // an exception.
  for (const auto& dir : assetsSearch())
    if (std::filesystem::is_directory(dir / "Resources", ec)) return dir;
  return std::nullopt;
}

std::filesystem::path defaultAssetsDir() {
  auto dir = findAssetsDir();
  return dir ? *dir : assetsSearch().front();
}

}  // namespace eng
