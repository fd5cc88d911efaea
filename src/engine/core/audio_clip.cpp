#include "engine/core/audio_clip.h"

#include <sndfile.h>

#include <cstring>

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
}  // namespace

std::shared_ptr<AudioClip> AudioClip::decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  Memory mem{&bytes};
  SF_VIRTUAL_IO io{vLength, vSeek, vRead, vWrite, vTell};
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!f) return nullptr;
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 ||
      info.frames > sf_count_t(info.samplerate) * 60 * 30) {  // refuse over 30 minutes
    sf_close(f);
    return nullptr;
  }
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> chunk(4096 * size_t(info.channels));
  for (;;) {
    sf_count_t got = sf_readf_short(f, chunk.data(), 4096);
    if (got <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  sf_close(f);
  return std::make_shared<AudioClip>(std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file) {
  auto bytes = readFile(file);
  if (!bytes) return nullptr;
  auto c = decode(*bytes);
  if (c) c->name = file.stem().string();
  return c;
}

}  // namespace eng
