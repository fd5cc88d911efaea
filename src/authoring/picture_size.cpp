/*
 * Recognises the format by its leading bytes, then takes the size from the fixed PNG header or by
 * hopping over JPEG segments to the frame header. Multi-byte numbers are big-endian in both, and a
 * short read or malformed marker gives nothing.
 */
#include "authoring/picture_size.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace authoring {

namespace {

// High byte first: 0x02 0x80 gives 640.
int be16(const unsigned char* p) {
  return (p[0] << 8) | p[1];
}

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

}  // namespace

std::optional<std::pair<int, int>> pictureSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (in.gcount() < 4) return std::nullopt;

  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() == 24 && std::equal(kPng, kPng + 8, head)) {
    // The first chunk is IHDR: width and height come first in its data.
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R')
      return std::nullopt;
    const std::uint32_t w = be32(head + 16), h = be32(head + 20);
    // The upper bound of 1048576 also keeps the casts to int from overflowing.
    if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return std::nullopt;
    return std::pair{int(w), int(h)};
  }
  if (head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;

  // JPEG: walk the segments up to a start-of-frame marker, which carries the size.
  in.clear();
  in.seekg(2);
  for (;;) {
    unsigned char m[4];
    if (!in.read(reinterpret_cast<char*>(m), 2)) return std::nullopt;
    if (m[0] != 0xFF) return std::nullopt;
    if (m[1] == 0xFF) {  // fill byte
      // Goes back one byte so that FF FF C0 is read next as FF C0.
      in.seekg(-1, std::ios::cur);
      continue;
    }
    // These markers stand alone, with no length field to read.
    if (m[1] == 0xD8 || (m[1] >= 0xD0 && m[1] <= 0xD7) || m[1] == 0x01) continue;
    if (!in.read(reinterpret_cast<char*>(m + 2), 2)) return std::nullopt;
    const int length = be16(m + 2);
    // The length counts its own two bytes, so a smaller one would seek backwards.
    if (length < 2) return std::nullopt;
    const bool frame = m[1] >= 0xC0 && m[1] <= 0xCF && m[1] != 0xC4 && m[1] != 0xC8 && m[1] != 0xCC;
    if (frame) {
      unsigned char sof[5];
      if (!in.read(reinterpret_cast<char*>(sof), 5)) return std::nullopt;
      // A precision byte comes first, then height before width.
      const int h = be16(sof + 1), w = be16(sof + 3);
      if (w == 0 || h == 0) return std::nullopt;
      return std::pair{w, h};
    }
    in.seekg(length - 2, std::ios::cur);
  }
}

}  // namespace authoring
