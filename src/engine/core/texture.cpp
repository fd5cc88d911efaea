#include "engine/core/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>
#include <png.h>

#include "engine/core/file.h"

namespace eng {

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0) {}

void Texture::fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
  }
  touch();
}

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
[[noreturn]] void jpegFail(j_common_ptr c) {
  std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

// No C++ object lives between setjmp and the calls that may jump back to it.
bool jpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  jpeg_decompress_struct info{};
  JpegError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  width = static_cast<int>(info.image_width);
  height = static_cast<int>(info.image_height);
  jpeg_destroy_decompress(&info);
  return true;
}

struct PngInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};
[[noreturn]] void pngFail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void pngQuiet(png_structp, png_const_charp) {}
void pngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  if (count > in->size - in->pos) png_error(png, "truncated");
  std::memcpy(out, in->data + in->pos, count);
  in->pos += count;
}

bool pngSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  PngInput in{data, size};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &in, pngRead);
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Whether every chunk of a PNG up to its end chunk lies inside the bytes. The picture decoder
// does not stop at the end of the data: it goes on reading a chunk that declares more bytes
// than there are, which a few damaged bytes can stretch to gigabytes and minutes.
bool pngChunksFit(const std::uint8_t* data, std::size_t size) {
  auto word = [&](std::size_t at) {
    return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
           std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
  };
  std::size_t at = 8;  // past the signature
  while (size - at >= 12) {
    const std::uint32_t length = word(at);
    if (length > size - at - 12) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + std::size_t(length);
  }
  return false;
}

void say(std::string* refusal, std::string text) {
  if (refusal) *refusal = std::move(text);
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::optional<Texture::Header> Texture::probe(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Header h{};
  if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
    h.format = Header::Format::jpeg;
    if (!jpegSize(data, size, h.width, h.height)) return std::nullopt;
  } else if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
    h.format = Header::Format::png;
    if (!pngSize(data, size, h.width, h.height)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (h.width <= 0 || h.height <= 0) return std::nullopt;
  return h;
}

std::shared_ptr<Texture> Texture::decode(const std::vector<std::uint8_t>& bytes,
                                         const DecodeLimits& limits, std::string* refusal) {
  if (bytes.empty()) {
    say(refusal, "empty file");
    return nullptr;
  }
  const std::optional<Header> header = probe(bytes.data(), bytes.size());
  if (!header) {
    say(refusal, "not a JPEG or PNG picture");
    return nullptr;
  }
  if (header->format == Header::Format::png && !pngChunksFit(bytes.data(), bytes.size())) {
    say(refusal, "damaged PNG: a chunk runs past the end of the file");
    return nullptr;
  }
  const int w = header->width, h = header->height;
  if (w > limits.maxPictureSide || h > limits.maxPictureSide ||
      std::int64_t(w) * h > limits.maxPicturePixels) {
    say(refusal, sizeText(w, h) + " is larger than " + std::to_string(limits.maxPictureSide) +
                     " per side or " + std::to_string(limits.maxPicturePixels) + " pixels");
    return nullptr;
  }
  const std::int64_t decoded = std::int64_t(w) * h * 4;
  if (limits.budget && !limits.budget->take(decoded)) {
    say(refusal, sizeText(w, h) + " does not fit into what is left of the budget (" +
                     std::to_string(limits.budget->left() >> 20) + " MB)");
    return nullptr;
  }
  auto refuse = [&](std::string why) -> std::shared_ptr<Texture> {
    if (limits.budget) limits.budget->give(decoded);
    say(refusal, std::move(why));
    return nullptr;
  };

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return refuse("out of memory");
  // The type is the one the header was read for, so the decoder cannot pick another reading.
  SDL_Surface* raw =
      IMG_LoadTyped_RW(rw, 1, header->format == Header::Format::jpeg ? "JPG" : "PNG");
  if (!raw) return refuse(std::string("cannot be decoded: ") + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return refuse("out of memory");
  std::shared_ptr<Texture> tex;
  try {
    tex = std::make_shared<Texture>(rgba->w, rgba->h);
  } catch (const std::bad_alloc&) {
    SDL_FreeSurface(rgba);
    return refuse("out of memory");
  }
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&tex->pixels_[size_t(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return tex;
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file,
                                       const DecodeLimits& limits, std::string* refusal) {
  // A picture file is never larger than its decoded pixels and a little more.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && std::int64_t(size) > limits.maxPicturePixels * 4 + (1 << 20)) {
    say(refusal, "file of " + std::to_string(size >> 20) + " MB is too large for a picture");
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
  auto t = decode(*bytes, limits, refusal);
  if (t) t->name = file.stem().string();
  return t;
}

}  // namespace eng
