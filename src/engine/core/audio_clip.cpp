/*
 * Decodes sounds held in memory to 16-bit samples through libsndfile, within limits on length,
 * size and an optional shared budget. admit() reads only the header, checks it and takes the
 * declared decoded size from the budget. decodeAdmitted() then opens the bytes again and reads
 * them in chunks, checking the real length as it grows, since a header may be wrong. decode() runs
 * both in turn, and each refusal leaves its reason in `refusal`.
 */
#include "engine/core/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/decode_gate.h"

namespace eng {

namespace {
// The read position libsndfile moves through the callbacks below. The bytes are borrowed and must
// outlive the reader.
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
  // A target outside 0..size fails and leaves the position alone, so vRead never starts past the
  // end. The end itself is allowed.
  if (p < 0 || p > vLength(u)) return -1;
  m->pos = p;
  return p;
}
sf_count_t vRead(void* ptr, sf_count_t count, void* u) {
  auto* m = static_cast<Memory*>(u);
  sf_count_t left = vLength(u) - m->pos;
  // Shortens a read at the end: with 10 bytes, position 8 and a count of 4 it returns 2, and the
  // next read returns 0.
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

// An open libsndfile reader over bytes in memory, closed with the object.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : mem_{&bytes} {
    // Empty data is never opened, so file() stays null as it does for data libsndfile rejects.
    if (!bytes.empty()) file_ = sf_open_virtual(&io_, SFM_READ, &info_, &mem_);
  }
  ~Reader() {
    if (file_) sf_close(file_);
  }
  // libsndfile holds a pointer to mem_, and a copy would also close the same file twice.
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

namespace {

// The most frames a sound of `h` may decode to: whichever limit comes first, length or size.
std::int64_t maxFrames(const AudioClip::Header& h, const DecodeLimits& limits) {
  // With limits of 600 s and 100 MB, 48000 Hz stereo may last 28800000 frames by length but
  // 26214400 by size, so size decides. The division below needs a channel count above zero.
  const std::int64_t byLength = static_cast<std::int64_t>(limits.maxSoundSeconds * h.sampleRate);
  const std::int64_t bySize = limits.maxSoundBytes / 2 / h.channels;
  return std::min(byLength, bySize);
}

std::nullptr_t tooLong(std::int64_t frames, const AudioClip::Header& h, const DecodeLimits& limits,
                       std::string* refusal) {
  sayRefusal(refusal, std::to_string(frames) + " frames of " + std::to_string(h.channels) +
                          " channels at " + std::to_string(h.sampleRate) + " Hz is longer than " +
                          std::to_string(int(limits.maxSoundSeconds)) + " s or larger than " +
                          std::to_string(limits.maxSoundBytes >> 20) + " MB decoded");
  return nullptr;
}

}  // namespace

std::optional<AudioClip::Header> AudioClip::admit(const std::vector<std::uint8_t>& bytes,
                                                  const DecodeLimits& limits,
                                                  std::string* refusal) {
  Reader r(bytes);
  if (!r.file()) {
    sayRefusal(refusal, bytes.empty() ? "empty file" : "not a sound");
    return std::nullopt;
  }
  const SF_INFO& info = r.info();
  const Header h{static_cast<std::int64_t>(info.frames), info.channels, info.samplerate};
  // Has to come before maxFrames(), which divides by the channel count.
  if (h.channels <= 0 || h.channels > limits.maxSoundChannels || h.sampleRate <= 0 ||
      h.frames < 0) {
    sayRefusal(refusal, std::to_string(h.channels) + " channels at " +
                            std::to_string(h.sampleRate) + " Hz is not a sound this plays");
    return std::nullopt;
  }
  if (h.frames > maxFrames(h, limits)) {
    tooLong(h.frames, h, limits, refusal);
    return std::nullopt;
  }
  // Two bytes per sample: 44100 stereo frames take 176400 bytes. The budget is asked last, so the
  // refusals above have nothing to give back.
  const std::int64_t bytesDecoded = h.frames * h.channels * 2;
  if (!takeFromBudget(limits, bytesDecoded, std::to_string(bytesDecoded >> 20) + " MB decoded",
                      refusal))
    return std::nullopt;
  return h;
}

std::shared_ptr<AudioClip> AudioClip::decodeAdmitted(const std::vector<std::uint8_t>& bytes,
                                                     const Header& h, const DecodeLimits& limits,
                                                     std::string* refusal) {
  // Headers of compressed sounds may understate the length: admit took the budget for the
  // declared length, and it is topped up as more arrives.
  std::int64_t taken = h.frames * h.channels * 2;
  // Takes just the difference: a header of 1000 stereo frames paid 4000 bytes, so 1500 frames need
  // 6000 and take 2000 more. Without a budget it always agrees.
  auto takeFor = [&](std::int64_t framesNow) {
    const std::int64_t need = framesNow * h.channels * 2;
    if (!limits.budget || need <= taken) return true;
    if (!limits.budget->take(need - taken)) return false;
    taken = need;
    return true;
  };
  // Every refusal goes through here, so the declared size and all top-ups return to the budget.
  auto refuse = [&](std::string why) -> std::shared_ptr<AudioClip> {
    if (limits.budget) limits.budget->give(taken);
    sayRefusal(refusal, std::move(why));
    return nullptr;
  };
  Reader r(bytes);
  // The chunk is sized from h.channels while libsndfile writes the file's own count, so a mismatch
  // would overrun it.
  if (!r.file() || r.info().channels != h.channels) return refuse("not a sound");
  const std::int64_t most = maxFrames(h, limits);
  try {
    std::vector<std::int16_t> samples;
    // Inside the try, because the declared length may already ask for more memory than there is.
    samples.reserve(size_t(h.frames) * size_t(h.channels));
    std::vector<std::int16_t> chunk(4096 * size_t(h.channels));
    std::int64_t got = 0;
    for (;;) {
      const sf_count_t n = sf_readf_short(r.file(), chunk.data(), 4096);
      if (n <= 0) break;
      got += n;
      // Both checks come before the chunk is appended, so the samples never pass the limit or what
      // the budget has paid for.
      if (got > most) {
        std::string why;
        tooLong(got, h, limits, &why);
        return refuse(why);
      }
      if (!takeFor(got)) return refuse("longer than its header says and over the budget");
      // n counts frames, and the last chunk is usually only partly filled, hence n * channels
      // samples.
      samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * h.channels);
    }
    return std::make_shared<AudioClip>(std::move(samples), h.channels, h.sampleRate);
  } catch (const std::bad_alloc&) {
    return refuse("out of memory");
  }
}

std::shared_ptr<AudioClip> AudioClip::decode(const std::vector<std::uint8_t>& bytes,
                                             const DecodeLimits& limits, std::string* refusal) {
  const std::optional<Header> header = admit(bytes, limits, refusal);
  if (!header) return nullptr;
  return decodeAdmitted(bytes, *header, limits, refusal);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file,
                                           const DecodeLimits& limits, std::string* refusal) {
  return loadDecoded<AudioClip>(file, limits, refusal);
}

}  // namespace eng
