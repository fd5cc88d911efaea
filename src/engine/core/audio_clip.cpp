#include "engine/core/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/file.h"

namespace eng {

namespace {
struct Memory {
  const std::vector<std::uint8_t>* bytes;
  sf_count_t pos = 0;
};
sf_count_t vLength(void* u) {
  return static_cast<sf_count_t>(static_cast<Memory*>(u)->bytes->size());
}
sf_count_t vSeek(sf_count_t offset, int whence, void* u) {
  auto* m = static_cast<Memory*>(u);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : vLength(u);
  sf_count_t p = base + offset;
  if (p < 0 || p > vLength(u)) return -1;
  m->pos = p;
  return p;
}
sf_count_t vRead(void* ptr, sf_count_t count, void* u) {
  auto* m = static_cast<Memory*>(u);
  sf_count_t left = vLength(u) - m->pos;
  if (count > left) count = left;
  if (count <= 0) return 0;
  std::memcpy(ptr, m->bytes->data() + m->pos, size_t(count));
  m->pos += count;
  return count;
}
sf_count_t vWrite(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t vTell(void* u) {
  return static_cast<Memory*>(u)->pos;
}
void say(std::string* refusal, std::string text) {
  if (refusal) *refusal = std::move(text);
}

// An open libsndfile reader over bytes in memory, closed with the object.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : mem_{&bytes} {
    if (!bytes.empty()) file_ = sf_open_virtual(&io_, SFM_READ, &info_, &mem_);
  }
  ~Reader() {
    if (file_) sf_close(file_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  SNDFILE* file() const { return file_; }
  const SF_INFO& info() const { return info_; }

 private:
  Memory mem_;
  SF_VIRTUAL_IO io_{vLength, vSeek, vRead, vWrite, vTell};
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
};

}  // namespace

std::optional<AudioClip::Header> AudioClip::probe(const std::vector<std::uint8_t>& bytes) {
  Reader r(bytes);
  if (!r.file()) return std::nullopt;
  return Header{static_cast<std::int64_t>(r.info().frames), r.info().channels, r.info().samplerate};
}

std::shared_ptr<AudioClip> AudioClip::decode(const std::vector<std::uint8_t>& bytes,
                                             const DecodeLimits& limits, std::string* refusal) {
  Reader r(bytes);
  if (!r.file()) {
    say(refusal, bytes.empty() ? "empty file" : "not a sound");
    return nullptr;
  }
  const SF_INFO& info = r.info();
  if (info.channels <= 0 || info.channels > limits.maxSoundChannels || info.samplerate <= 0 ||
      info.frames < 0) {
    say(refusal, std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                     " Hz is not a sound this plays");
    return nullptr;
  }
  // The decode stops at whichever limit comes first: length or decoded size.
  const std::int64_t byLength = static_cast<std::int64_t>(limits.maxSoundSeconds * info.samplerate);
  const std::int64_t bySize = limits.maxSoundBytes / 2 / info.channels;
  const std::int64_t maxFrames = std::min(byLength, bySize);
  const std::int64_t frames = info.frames;
  auto tooLong = [&](std::int64_t n) {
    say(refusal, std::to_string(n) + " frames of " + std::to_string(info.channels) +
                     " channels at " + std::to_string(info.samplerate) + " Hz is longer than " +
                     std::to_string(int(limits.maxSoundSeconds)) + " s or larger than " +
                     std::to_string(limits.maxSoundBytes >> 20) + " MB decoded");
    return nullptr;
  };
  if (frames > maxFrames) return tooLong(frames);
  // Headers of compressed sounds may understate the length: the budget is taken for the
  // declared length and topped up as more arrives.
  std::int64_t taken = 0;
  auto takeFor = [&](std::int64_t framesNow) {
    const std::int64_t need = framesNow * info.channels * 2;
    if (!limits.budget || need <= taken) return true;
    if (!limits.budget->take(need - taken)) return false;
    taken = need;
    return true;
  };
  auto giveBack = [&] {
    if (limits.budget) limits.budget->give(taken);
  };
  if (!takeFor(frames)) {
    say(refusal, std::to_string((frames * info.channels * 2) >> 20) +
                     " MB decoded does not fit into what is left of the budget (" +
                     std::to_string(limits.budget->left() >> 20) + " MB)");
    return nullptr;
  }
  try {
    std::vector<std::int16_t> samples;
    samples.reserve(size_t(frames) * size_t(info.channels));
    std::vector<std::int16_t> chunk(4096 * size_t(info.channels));
    std::int64_t got = 0;
    for (;;) {
      const sf_count_t n = sf_readf_short(r.file(), chunk.data(), 4096);
      if (n <= 0) break;
      got += n;
      if (got > maxFrames) {
        giveBack();
        return tooLong(got);
      }
      if (!takeFor(got)) {
        giveBack();
        say(refusal, "longer than its header says and over the budget");
        return nullptr;
      }
      samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
    }
    return std::make_shared<AudioClip>(std::move(samples), info.channels, info.samplerate);
  } catch (const std::bad_alloc&) {
    giveBack();
    say(refusal, "out of memory");
    return nullptr;
  }
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file,
                                           const DecodeLimits& limits, std::string* refusal) {
  // No sound file this decodes takes more than four bytes per decoded sample.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && std::int64_t(size) > limits.maxSoundBytes * 2 + (1 << 20)) {
    say(refusal, "file of " + std::to_string(size >> 20) + " MB is too large for a sound");
    return nullptr;
  }
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = readFile(file);
  } catch (const std::bad_alloc&) {
    say(refusal, "out of memory");
    return nullptr;
  }
  if (!bytes) {
    say(refusal, "cannot be read");
    return nullptr;
  }
  auto c = decode(*bytes, limits, refusal);
  if (c) c->name = file.stem().string();
  return c;
}

}  // namespace eng
