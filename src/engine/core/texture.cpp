#include "engine/core/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>
#include <png.h>

#include "engine/core/decode_gate.h"
#include "engine/core/log.h"

namespace eng {

std::uint64_t Texture::nextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0) {}

Texture::Texture(int width, int height, NoFill) : width_(width), height_(height) {
  pixels_.resize(size_t(width) * height * 4);
}

struct Texture::Deferred {
  std::once_flag once;
  std::atomic<bool> done{false};
  std::function<void(Texture&)> make;
};

namespace {
std::atomic<bool> deferDecodingOn{false};
}

void Texture::setDeferDecoding(bool on) {
  deferDecodingOn = on;
}
bool Texture::deferDecoding() {
  return deferDecodingOn;
}

Texture::Texture(const Texture& o)
    : name(o.name),
      gpu(o.gpu),
      width_(o.width_),
      height_(o.height_),
      pixels_(o.pixels()),
      version_(o.version_) {}

Texture& Texture::operator=(const Texture& o) {
  if (this == &o) return *this;
  o.makePixels();
  makePixels();
  name = o.name;
  gpu = o.gpu;
  width_ = o.width_;
  height_ = o.height_;
  pixels_ = o.pixels_;
  version_ = o.version_;
  return *this;
}

std::shared_ptr<Texture> Texture::deferred(int width, int height,
                                           std::function<void(Texture&)> make) {
  auto tex = std::make_shared<Texture>();
  tex->width_ = std::max(0, width);
  tex->height_ = std::max(0, height);
  tex->deferred_ = std::make_shared<Deferred>();
  tex->deferred_->make = std::move(make);
  return tex;
}

bool Texture::pixelsMade() const {
  return !deferred_ || deferred_->done.load(std::memory_order_acquire);
}

void Texture::makeDeferred() const {
  Deferred& d = *deferred_;
  if (d.done.load(std::memory_order_acquire)) return;
  std::call_once(d.once, [&] {
    auto& self = const_cast<Texture&>(*this);
    self.pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    // Made on a copy of the pointer, so that `make` asking for the pixels finds them made.
    std::function<void(Texture&)> make = std::move(d.make);
    d.done.store(true, std::memory_order_release);
    if (make) make(self);
  });
}

void Texture::fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  makePixels();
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

// Reads a JPEG's size; with `out`, also decodes it as RGBA rows straight into `out`, which
// holds `width` x `height` pixels as the header gave them. False when libjpeg fails, or when
// asked to decode a CMYK picture, which libjpeg does not turn into RGBA and SDL_image does.
// No C++ object lives between setjmp and the calls that may jump back to it.
bool jpegRead(const std::uint8_t* data, std::size_t size, int& width, int& height,
              std::uint8_t* out, const Texture::Area* area = nullptr, int reduce = 1) {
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
  if (!out) {
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
  } else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ||
             int(info.image_width) != width || int(info.image_height) != height) {
    jpeg_destroy_decompress(&info);
    return false;
  } else {
    info.out_color_space = JCS_EXT_RGBA;
    if (reduce > 1) {
      info.scale_num = 1;
      info.scale_denom = unsigned(reduce);
    }
    jpeg_start_decompress(&info);
    if (int(info.output_width) != (width + reduce - 1) / reduce ||
        int(info.output_height) != (height + reduce - 1) / reduce) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    width = int(info.output_width);
    height = int(info.output_height);
    const std::size_t stride = std::size_t(width) * 4;
    // With an area, rows outside it and rows wider than it go through one scratch row, which
    // libjpeg frees with the decompressor (nothing here may need a destructor).
    JSAMPROW scratch = nullptr;
    if (area && (area->x != 0 || area->width != width || area->height != height))
      scratch = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                          JDIMENSION(stride), 1)[0];
    const std::size_t outStride = area ? std::size_t(area->width) * 4 : stride;
    while (info.output_scanline < info.output_height) {
      const int y = int(info.output_scanline);
      const int r = area ? y - area->y : y;
      const bool inside = !area || (r >= 0 && r < area->height);
      const bool direct = inside && (!area || (area->x == 0 && area->width == width));
      JSAMPROW row = direct ? out + std::size_t(r) * outStride : scratch;
      jpeg_read_scanlines(&info, &row, 1);
      if (inside && !direct)
        std::memcpy(out + std::size_t(r) * outStride, scratch + std::size_t(area->x) * 4,
                    outStride);
    }
    jpeg_finish_decompress(&info);
  }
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

bool pngSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
             bool& interlaced) {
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
  interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// What a reduced PNG decode works with: the rows libpng gives, the sums of the row of blocks
// being read, and the first error libpng reports.
struct PngReduced {
  PngInput in;
  int width, height, reduce;
  std::uint8_t* out;    // (width + reduce - 1) / reduce pixels a row, RGBA
  std::uint8_t* row;    // one row of the picture as RGBA8
  std::uint32_t* sums;  // per output pixel: red, green and blue times alpha, and alpha
  char why[160] = "";
};
[[noreturn]] void pngFailSaying(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngReduced*>(png_get_error_ptr(png));
  std::snprintf(r->why, sizeof r->why, "%s", message);
  png_longjmp(png, 1);
}

// Writes the averages of one row of blocks (`rows` picture rows high) and clears the sums.
// Colours are weighted by their alpha, so transparent pixels lend a block no colour.
void pngPutBlocks(PngReduced& r, int outY, int rows) {
  const int outW = (r.width + r.reduce - 1) / r.reduce;
  std::uint8_t* to = r.out + std::size_t(outY) * std::size_t(outW) * 4;
  for (int x = 0; x < outW; ++x) {
    std::uint32_t* s = r.sums + std::size_t(x) * 4;
    const std::uint32_t n = std::uint32_t(std::min(r.reduce, r.width - x * r.reduce) * rows);
    const std::uint32_t a = s[3];
    for (int c = 0; c < 3; ++c) to[x * 4 + c] = a ? std::uint8_t((s[c] + a / 2) / a) : 0;
    to[x * 4 + 3] = std::uint8_t((a + n / 2) / n);
    s[0] = s[1] = s[2] = s[3] = 0;
  }
}

// Decodes a PNG that is not interlaced at 1/reduce of its size, row by row: every output pixel
// is the average of its reduce x reduce block (the last blocks of a row or column may be
// smaller), so only the output and one row of the picture are held. Palette, grey, 16-bit and
// transparency become RGBA8 through libpng's transformations. False with `r.why` on an error.
// No C++ object lives between setjmp and the calls that may jump back to it.
bool pngReadReduced(PngReduced& r) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, pngFailSaying, pngQuiet);
  if (!png) {
    std::snprintf(r.why, sizeof r.why, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &r.in, pngRead);
  png_read_info(png, info);
  if (int(png_get_image_width(png, info)) != r.width ||
      int(png_get_image_height(png, info)) != r.height ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    png_error(png, "decodes to another size than its header says");
  const int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  const bool keyed = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (keyed) png_set_tRNS_to_alpha(png);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !keyed) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(r.width) * 4)
    png_error(png, "cannot be given as RGBA");
  for (int y = 0; y < r.height; ++y) {
    png_read_row(png, r.row, nullptr);
    const std::uint8_t* p = r.row;
    for (int x = 0; x < r.width; x += r.reduce) {
      std::uint32_t* s = r.sums + std::size_t(x / r.reduce) * 4;
      std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
      for (const std::uint8_t* end = p + std::min(r.reduce, r.width - x) * 4; p < end; p += 4) {
        red += std::uint32_t(p[0]) * p[3];
        green += std::uint32_t(p[1]) * p[3];
        blue += std::uint32_t(p[2]) * p[3];
        alpha += p[3];
      }
      s[0] += red, s[1] += green, s[2] += blue, s[3] += alpha;
    }
    if ((y + 1) % r.reduce == 0 || y + 1 == r.height)
      pngPutBlocks(r, y / r.reduce, y % r.reduce + 1);
  }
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

// Converts a decoded surface into RGBA rows at `out` (raw->w * 4 bytes a row). Formats with a
// palette or a colour key go through SDL's surface conversion, which turns the key into
// transparency; every other one is converted straight into `out`.
bool intoRgba(SDL_Surface* raw, std::uint8_t* out) {
  const int stride = raw->w * 4;
  if (!SDL_ISPIXELFORMAT_INDEXED(raw->format->format) && !SDL_HasColorKey(raw)) {
    SDL_LockSurface(raw);
    const int rc = SDL_ConvertPixels(raw->w, raw->h, raw->format->format, raw->pixels, raw->pitch,
                                     SDL_PIXELFORMAT_RGBA32, out, stride);
    SDL_UnlockSurface(raw);
    return rc == 0;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out + std::size_t(y) * stride,
                static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                std::size_t(stride));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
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
    if (!jpegRead(data, size, h.width, h.height, nullptr)) return std::nullopt;
  } else if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
    h.format = Header::Format::png;
    if (!pngSize(data, size, h.width, h.height, h.interlaced)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (h.width <= 0 || h.height <= 0) return std::nullopt;
  return h;
}

std::optional<Texture::Header> Texture::admit(const std::vector<std::uint8_t>& bytes,
                                              const DecodeLimits& limits, std::string* refusal) {
  if (bytes.empty()) {
    sayRefusal(refusal, "empty file");
    return std::nullopt;
  }
  const std::optional<Header> header = probe(bytes.data(), bytes.size());
  if (!header) {
    sayRefusal(refusal, "not a JPEG or PNG picture");
    return std::nullopt;
  }
  if (header->format == Header::Format::png && !pngChunksFit(bytes.data(), bytes.size())) {
    sayRefusal(refusal, "damaged PNG: a chunk runs past the end of the file");
    return std::nullopt;
  }
  const int w = header->width, h = header->height;
  if (w > limits.maxPictureSide || h > limits.maxPictureSide ||
      std::int64_t(w) * h > limits.maxPicturePixels) {
    sayRefusal(refusal, sizeText(w, h) + " is larger than " +
                            std::to_string(limits.maxPictureSide) + " per side or " +
                            std::to_string(limits.maxPicturePixels) + " pixels");
    return std::nullopt;
  }
  Header admitted = *header;
  // An interlaced PNG is decoded whole: its passes each cover the whole picture.
  if (limits.fitSide > 0 && !header->interlaced)
    while (admitted.reduce < 8 &&
           (std::max(w, h) + admitted.reduce * 2 - 1) / (admitted.reduce * 2) >= limits.fitSide)
      admitted.reduce *= 2;
  const int dw = admitted.decodedWidth(), dh = admitted.decodedHeight();
  if (!takeFromBudget(limits, std::int64_t(dw) * dh * 4, sizeText(dw, dh), refusal))
    return std::nullopt;
  return admitted;
}

std::shared_ptr<Texture> Texture::decodeAdmitted(const std::vector<std::uint8_t>& bytes,
                                                 const Header& header, const DecodeLimits& limits,
                                                 std::string* refusal) {
  if (deferDecoding()) return decodeLater(bytes, header, nullptr);
  return decodeAdmittedNow(bytes, header, limits, refusal);
}

std::shared_ptr<Texture> Texture::decodeAdmittedNow(const std::vector<std::uint8_t>& bytes,
                                                    const Header& header,
                                                    const DecodeLimits& limits,
                                                    std::string* refusal) {
  auto refuse = [&](std::string why) -> std::shared_ptr<Texture> {
    if (limits.budget)
      limits.budget->give(std::int64_t(header.decodedWidth()) * header.decodedHeight() * 4);
    sayRefusal(refusal, std::move(why));
    return nullptr;
  };
  std::shared_ptr<Texture> tex;
  try {
    tex = std::make_shared<Texture>(header.decodedWidth(), header.decodedHeight(), NoFill{});
  } catch (const std::bad_alloc&) {
    return refuse("out of memory");
  }
  int w = header.width, h = header.height;
  if (header.format == Header::Format::jpeg &&
      jpegRead(bytes.data(), bytes.size(), w, h, tex->pixels_.data(), nullptr, header.reduce))
    return tex;
  if (header.format == Header::Format::png && header.reduce > 1) {
    std::vector<std::uint8_t> row;
    std::vector<std::uint32_t> sums;
    try {
      row.resize(std::size_t(w) * 4);
      sums.assign(std::size_t(header.decodedWidth()) * 4, 0);
    } catch (const std::bad_alloc&) {
      return refuse("out of memory");
    }
    PngReduced r{{bytes.data(), bytes.size()}, w,          h,          header.reduce,
                 tex->pixels_.data(),          row.data(), sums.data()};
    if (!pngReadReduced(r)) return refuse(std::string("cannot be decoded: ") + r.why);
    return tex;
  }
  // A reduced JPEG that libjpeg cannot give as RGBA (CMYK) is not reduced by SDL_image.
  if (header.reduce > 1) return refuse("cannot be decoded reduced (CMYK)");

  // PNG, and what libjpeg cannot give as RGBA: SDL_image, converted into the pixels.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return refuse("out of memory");
  // The type is the one the header was read for, so the decoder cannot pick another reading.
  SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, header.format == Header::Format::jpeg ? "JPG" : "PNG");
  if (!raw) return refuse(std::string("cannot be decoded: ") + IMG_GetError());
  if (raw->w != header.width || raw->h != header.height) {
    SDL_FreeSurface(raw);
    return refuse("decodes to another size than its header says");
  }
  const bool converted = intoRgba(raw, tex->pixels_.data());
  SDL_FreeSurface(raw);
  if (!converted) return refuse("out of memory");
  return tex;
}

std::shared_ptr<Texture> Texture::decodeLater(const std::vector<std::uint8_t>& bytes,
                                              const Header& header, const Area* area) {
  auto encoded = std::make_shared<const std::vector<std::uint8_t>>(bytes);
  const std::optional<Area> block = area ? std::optional<Area>(*area) : std::nullopt;
  const int w = block ? block->width : header.decodedWidth(),
            h = block ? block->height : header.decodedHeight();
  return deferred(w, h, [encoded, header, block](Texture& tex) {
    // Checked and taken from the budget when it was admitted; decoded now as it was then.
    std::string why;
    auto made = block ? decodeAreaNow(*encoded, header, *block, {}, &why)
                      : decodeAdmittedNow(*encoded, header, {}, &why);
    if (made && made->width_ == tex.width_ && made->height_ == tex.height_)
      tex.pixels_ = std::move(made->pixels_);
    else
      log(tex.name + ": picture decoded late " + (why.empty() ? "to another size" : why) +
              "; left transparent",
          LogLevel::error);
  });
}

std::shared_ptr<Texture> Texture::decodeArea(const std::vector<std::uint8_t>& bytes,
                                             const Header& header, const Area& area,
                                             const DecodeLimits& limits, std::string* refusal) {
  if (deferDecoding()) return decodeLater(bytes, header, &area);
  return decodeAreaNow(bytes, header, area, limits, refusal);
}

std::shared_ptr<Texture> Texture::decodeAreaNow(const std::vector<std::uint8_t>& bytes,
                                                const Header& header, const Area& area,
                                                const DecodeLimits& limits, std::string* refusal) {
  if (header.format == Header::Format::jpeg) {
    std::shared_ptr<Texture> tex;
    try {
      tex = std::make_shared<Texture>(area.width, area.height, NoFill{});
    } catch (const std::bad_alloc&) {
      if (limits.budget) limits.budget->give(std::int64_t(header.width) * header.height * 4);
      sayRefusal(refusal, "out of memory");
      return nullptr;
    }
    int w = header.width, h = header.height;
    if (jpegRead(bytes.data(), bytes.size(), w, h, tex->pixels_.data(), &area)) return tex;
  }
  // PNG and CMYK JPEG: the whole picture, then the block.
  std::shared_ptr<Texture> whole = decodeAdmittedNow(bytes, header, limits, refusal);
  return whole ? copyArea(*whole, area) : nullptr;
}

std::shared_ptr<Texture> Texture::copyArea(const Texture& source, const Area& area) {
  auto out = std::make_shared<Texture>(area.width, area.height, NoFill{});
  for (int row = 0; row < area.height; ++row) {
    const std::uint8_t* from = source.at(area.x, area.y + row);
    std::uint8_t* to = &out->pixels_[std::size_t(row) * std::size_t(area.width) * 4];
    std::memcpy(to, from, std::size_t(area.width) * 4);
    for (int col = 0; col < area.width; ++col) to[col * 4 + 3] = 255;
  }
  return out;
}

std::shared_ptr<Texture> Texture::decode(const std::vector<std::uint8_t>& bytes,
                                         const DecodeLimits& limits, std::string* refusal) {
  const std::optional<Header> header = admit(bytes, limits, refusal);
  if (!header) return nullptr;
  return decodeAdmitted(bytes, *header, limits, refusal);
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file,
                                       const DecodeLimits& limits, std::string* refusal) {
  return loadDecoded<Texture>(file, limits, refusal);
}

}  // namespace eng
