// Pictures decoded straight into their pixels match SDL_image's reading converted to RGBA, a
// picture shown small is decoded reduced, and requests decoded on the pool keep the checks and
// the budget of a decode on the caller.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/decode_pool.h"
#include "engine/core/file.h"
#include "engine/core/resources.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

class DecodeTest : public testing_support::HeadlessTest {};

// SDL_image's reading of the bytes, converted to RGBA rows without padding.
std::vector<std::uint8_t> sdlImageReading(const std::vector<std::uint8_t>& bytes, int& w, int& h) {
  SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!raw) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  w = rgba->w, h = rgba->h;
  std::vector<std::uint8_t> out(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[size_t(y) * w * 4], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(w) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

TEST_F(DecodeTest, PicturesOfTheCollectionAndAPalettePictureDecodeAsSdlImageReadsThem) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(eng::defaultAssetsDir() / "Resources")) {
    const std::string ext = e.path().extension().string();
    if (ext == ".jpg" || ext == ".png") files.push_back(e.path());
  }
  // A picture with a palette and a colour key, which converts through SDL's surfaces.
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 3);
  for (int i = 0; i < 15; ++i)
    static_cast<std::uint8_t*>(indexed->pixels)[(i / 5) * indexed->pitch + i % 5] =
        std::uint8_t(i % 3);
  SDL_SetColorKey(indexed, SDL_TRUE, 1);
  files.push_back(dataDir / "indexed.png");
  ASSERT_EQ(IMG_SavePNG(indexed, files.back().c_str()), 0);
  SDL_FreeSurface(indexed);

  ASSERT_GT(files.size(), 20u);
  for (const fs::path& f : files) {
    const auto bytes = eng::readFile(f);
    ASSERT_TRUE(bytes) << f;
    int w = 0, h = 0;
    const auto expected = sdlImageReading(*bytes, w, h);
    const eng::TexturePtr t = eng::Texture::decode(*bytes);
    ASSERT_TRUE(t) << f;
    ASSERT_EQ(t->width(), w) << f;
    ASSERT_EQ(t->height(), h) << f;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), t->pixels().begin())) << f;
  }
}

TEST_F(DecodeTest, ABlockDecodedStraightFromAJpegIsTheBlockOfTheWholePicture) {
  const auto bytes =
      eng::readFile(eng::defaultAssetsDir() / "Resources" / "Q73100001" / "game_sprite.jpg");
  ASSERT_TRUE(bytes);
  const auto header = eng::Texture::admit(*bytes, {}, nullptr);
  ASSERT_TRUE(header);
  const eng::TexturePtr whole = eng::Texture::decode(*bytes);
  ASSERT_TRUE(whole);
  const int w = whole->width(), h = whole->height();
  // The bottom rows at full width (the board's cut), a block inside, a corner, no rows.
  for (const eng::Texture::Area area :
       {eng::Texture::Area{0, h - 1536, w, 1536}, eng::Texture::Area{100, 37, 555, 301},
        eng::Texture::Area{w - 1, h - 1, 1, 1}, eng::Texture::Area{0, 5, w, 0}}) {
    const eng::TexturePtr block = eng::Texture::decodeArea(*bytes, *header, area, {}, nullptr);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->width(), area.width);
    EXPECT_EQ(block->height(), area.height);
    EXPECT_EQ(block->pixels(), eng::Texture::copyArea(*whole, area)->pixels())
        << area.x << "," << area.y << " " << area.width << "x" << area.height;
  }
}

// With decoding deferred (headless play) a picture is read for its size only and decoded when
// its pixels are first asked for, to the same pixels; one that turns out damaged keeps its size
// and is left transparent.
TEST_F(DecodeTest, DeferredPicturesKnowTheirSizeAndDecodeOnFirstUse) {
  const fs::path game = eng::defaultAssetsDir() / "Resources" / "Q73100001";
  const auto jpeg = eng::readFile(game / "game_sprite.jpg");
  std::optional<std::vector<std::uint8_t>> png;
  for (const auto& e : fs::recursive_directory_iterator(eng::defaultAssetsDir() / "Resources"))
    if (e.path().extension() == ".png" && !png) png = eng::readFile(e.path());
  ASSERT_TRUE(jpeg && png);
  const eng::Texture::Area area{100, 37, 555, 301};
  const auto header = eng::Texture::admit(*jpeg, {}, nullptr);
  ASSERT_TRUE(header);
  const eng::TexturePtr wantJpeg = eng::Texture::decode(*jpeg),
                        wantPng = eng::Texture::decode(*png);
  const eng::TexturePtr wantBlock = eng::Texture::decodeArea(*jpeg, *header, area, {}, nullptr);
  // A PNG whose header reads but whose image data is damaged.
  std::vector<std::uint8_t> damaged = *png;
  for (size_t i = damaged.size() / 2; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5a;

  eng::Texture::setDeferDecoding(true);
  const eng::TexturePtr lateJpeg = eng::Texture::decode(*jpeg),
                        latePng = eng::Texture::decode(*png);
  const eng::TexturePtr lateBlock = eng::Texture::decodeArea(*jpeg, *header, area, {}, nullptr);
  const eng::TexturePtr lateDamaged = eng::Texture::decode(damaged);
  eng::Texture::setDeferDecoding(false);

  struct Case {
    const char* what;
    eng::TexturePtr late, want;
  };
  for (const Case& c : {Case{"jpeg", lateJpeg, wantJpeg}, Case{"png", latePng, wantPng},
                        Case{"block", lateBlock, wantBlock}}) {
    ASSERT_TRUE(c.late && c.want) << c.what;
    EXPECT_FALSE(c.late->pixelsMade()) << c.what;
    EXPECT_EQ(c.late->width(), c.want->width()) << c.what;
    EXPECT_EQ(c.late->height(), c.want->height()) << c.what;
    EXPECT_FALSE(c.late->pixelsMade()) << c.what << ": the size alone decodes nothing";
    EXPECT_EQ(c.late->pixels(), c.want->pixels()) << c.what;
    EXPECT_TRUE(c.late->pixelsMade()) << c.what;
  }
  ASSERT_TRUE(lateDamaged);
  EXPECT_EQ(lateDamaged->width(), wantPng->width());
  const auto& px = lateDamaged->pixels();
  EXPECT_EQ(px.size(), size_t(wantPng->width()) * size_t(wantPng->height()) * 4);
  EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 0; }));
}

// A deferred picture asked for by several threads at once is made once, and each sees it made.
TEST_F(DecodeTest, DeferredPictureIsMadeOnceWhoeverAsksFirst) {
  std::atomic<int> made{0};
  const eng::TexturePtr t = eng::Texture::deferred(64, 32, [&made](eng::Texture& tex) {
    ++made;
    tex.pixels()[0] = 7;
  });
  EXPECT_EQ(made, 0);
  std::vector<std::thread> askers;
  std::atomic<int> sawIt{0};
  for (int i = 0; i < 4; ++i) askers.emplace_back([&] { sawIt += t->at(0, 0)[0] == 7; });
  for (auto& a : askers) a.join();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(sawIt, 4);
  // A copy has the pixels too.
  const eng::Texture copy =
      *eng::Texture::deferred(2, 2, [](eng::Texture& tex) { tex.fill(1, 2, 3, 4); });
  EXPECT_EQ(copy.at(1, 1)[3], 4);
}

// A picture shown small is decoded reduced, as far as its longer side stays at least the side
// asked for, and the budget is taken for what is decoded.
TEST_F(DecodeTest, APictureShownSmallIsDecodedReducedWithinItsBudget) {
  const auto bytes =
      eng::readFile(eng::defaultAssetsDir() / "Resources" / "Q73100001" / "game_sprite.jpg");
  ASSERT_TRUE(bytes);
  const auto full = eng::Texture::admit(*bytes, {}, nullptr);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->width, 2048);
  for (const auto& [side, decoded] :
       {std::pair{0, 2048}, std::pair{2048, 2048}, std::pair{1024, 1024}, std::pair{257, 512},
        std::pair{256, 256}, std::pair{1, 256}}) {
    eng::DecodeLimits limits;
    limits.fitSide = side;
    const eng::TexturePtr t = eng::Texture::decode(*bytes, limits);
    ASSERT_TRUE(t) << side;
    EXPECT_EQ(t->width(), decoded) << side;
    EXPECT_EQ(t->height(), full->height * decoded / 2048) << side;
  }
  const std::int64_t reduced = std::int64_t(256) * (full->height / 8) * 4;
  for (const std::int64_t budget : {reduced, reduced - 1}) {
    eng::DecodeBudget b(budget);
    eng::DecodeLimits limits;
    limits.fitSide = 256;
    limits.budget = &b;
    std::string refusal;
    EXPECT_EQ(eng::Texture::decode(*bytes, limits, &refusal) != nullptr, budget == reduced)
        << refusal;
    EXPECT_EQ(b.left(), budget == reduced ? 0 : budget);
  }
}

// A small PNG of `type` and `depth`: `sample(x, y, c)` gives channel c of each pixel (a
// palette index for a palette picture, whose colours and alphas `palette` and `alphas` give).
struct PngKind {
  const char* what;
  int type, depth;
  std::function<int(int x, int y, int c)> sample;
  std::vector<png_color> palette = {};
  std::vector<png_byte> alphas = {};
};
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
std::vector<std::uint8_t> makePng(const PngKind& k, int width, int height,
                                  bool interlaced = false) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), k.depth, k.type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!k.palette.empty()) png_set_PLTE(png, info, k.palette.data(), int(k.palette.size()));
  if (!k.alphas.empty()) png_set_tRNS(png, info, k.alphas.data(), int(k.alphas.size()), nullptr);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  std::vector<std::vector<png_byte>> rows(size_t(height),
                                          std::vector<png_byte>(png_get_rowbytes(png, info)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        const int v = k.sample(x, y, c), i = x * channels + c;
        if (k.depth == 16) {
          rows[y][i * 2] = png_byte(v >> 8);
          rows[y][i * 2 + 1] = png_byte(v);
        } else if (k.depth == 8) {
          rows[y][i] = png_byte(v);
        } else {  // packed, first pixel in the high bits
          const int per = 8 / k.depth;
          rows[y][i / per] |= png_byte(v << (8 - k.depth * (i % per + 1)));
        }
      }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Each reduce x reduce block of `whole` averaged, its colours weighted by their alpha.
std::vector<std::uint8_t> blockAverages(const eng::Texture& whole, int reduce) {
  const int w = (whole.width() + reduce - 1) / reduce, h = (whole.height() + reduce - 1) / reduce;
  std::vector<std::uint8_t> out;
  for (int by = 0; by < h; ++by)
    for (int bx = 0; bx < w; ++bx) {
      unsigned sum[3] = {}, alpha = 0, n = 0;
      for (int y = by * reduce; y < std::min(whole.height(), (by + 1) * reduce); ++y)
        for (int x = bx * reduce; x < std::min(whole.width(), (bx + 1) * reduce); ++x, ++n) {
          const std::uint8_t* p = whole.at(x, y);
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
          alpha += p[3];
        }
      for (int c = 0; c < 3; ++c) out.push_back(alpha ? (sum[c] + alpha / 2) / alpha : 0);
      out.push_back((alpha + n / 2) / n);
    }
  return out;
}

int alphaAt(int x, int y) {
  return (x + 2 * y) % 3 == 0 ? 0 : (x + y) % 2 ? 255 : 96;
}
const PngKind kPngKinds[] = {
    {"RGBA", PNG_COLOR_TYPE_RGBA, 8,
     [](int x, int y, int c) { return c == 3 ? alphaAt(x, y) : (x * 28 + y * 50 + c * 70) % 256; }},
    {"RGB", PNG_COLOR_TYPE_RGB, 8,
     [](int x, int y, int c) { return (x * 28 + y * 50 + c * 70) % 256; }},
    {"palette of 2 bits with alphas",
     PNG_COLOR_TYPE_PALETTE,
     2,
     [](int x, int y, int) { return (x + y * 3) % 4; },
     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 250, 250}},
     {255, 0, 128}},
    {"grey of 1 bit", PNG_COLOR_TYPE_GRAY, 1,
     [](int x, int y, int) { return (x * y + y) % 3 % 2; }},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8,
     [](int x, int y, int c) { return c == 1 ? alphaAt(x, y) : x * 28 + y; }},
    {"RGBA of 16 bits", PNG_COLOR_TYPE_RGBA, 16,
     [](int x, int y, int c) {
       return (c == 3 ? alphaAt(x, y) : (x * 28 + y * 50 + c * 70) % 256) * 256 + (x * 37) % 256;
     }},
};

// A PNG to be shown small is read row by row into the averages of its blocks: each kind gives
// RGBA as its whole decode does, averaged by 2 and by 4, and the budget takes the reduced size.
TEST_F(DecodeTest, APngShownSmallIsDecodedAsTheAveragesOfItsBlocks) {
  for (const PngKind& k : kPngKinds) {
    SCOPED_TRACE(k.what);
    const auto bytes = makePng(k, 9, 5);
    const eng::TexturePtr whole = eng::Texture::decode(bytes);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->width(), 9);
    // fitSide 5: 9 halves to 5, not to 3; fitSide 3: 9 goes to 3 by 4.
    for (const auto& [side, reduce] : {std::pair{5, 2}, std::pair{3, 4}}) {
      const int w = (9 + reduce - 1) / reduce, h = (5 + reduce - 1) / reduce;
      eng::DecodeBudget budget(std::int64_t(w) * h * 4);
      eng::DecodeLimits limits{.fitSide = side, .budget = &budget};
      std::string refusal;
      const eng::TexturePtr t = eng::Texture::decode(bytes, limits, &refusal);
      ASSERT_TRUE(t) << reduce << ": " << refusal;
      EXPECT_EQ(t->width(), w) << reduce;
      EXPECT_EQ(t->height(), h) << reduce;
      const auto want = blockAverages(*whole, reduce);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), t->pixels().begin(), t->pixels().end()))
          << reduce;
      EXPECT_EQ(budget.left(), 0) << reduce;
    }
  }
  // A transparent pixel lends its block no colour: opaque red beside transparent green is red,
  // half covered.
  const PngKind pair{"pair", PNG_COLOR_TYPE_RGBA, 8, [](int x, int, int c) {
                       return x == 0 ? (c == 0 || c == 3 ? 255 : 0) : (c == 1 ? 255 : 0);
                     }};
  const eng::TexturePtr t = eng::Texture::decode(makePng(pair, 2, 1), {.fitSide = 1});
  ASSERT_TRUE(t);
  EXPECT_EQ(t->pixels(), (eng::Texture::Pixels{255, 0, 0, 128}));
}

// The side where the rule first reduces, and one less; an interlaced PNG is decoded whole; a PNG
// damaged after its header is refused for its damage, and gives back what it took.
TEST_F(DecodeTest, APngIsReducedFromTheSideTheRuleSaysAndRefusedWhenDamaged) {
  struct Case {
    const char* what;
    int side;
    bool interlaced;
    int decoded;
  };
  for (const Case& c : {Case{"2 x 5 - 1", 9, false, 5}, Case{"2 x 5 - 2", 8, false, 8},
                        Case{"interlaced", 9, true, 9}}) {
    const auto bytes = makePng(kPngKinds[0], c.side, 3, c.interlaced);
    eng::DecodeBudget budget(1 << 20);
    const eng::TexturePtr t = eng::Texture::decode(bytes, {.fitSide = 5, .budget = &budget});
    ASSERT_TRUE(t) << c.what;
    EXPECT_EQ(t->width(), c.decoded) << c.what;
    EXPECT_EQ(budget.left(), (1 << 20) - std::int64_t(t->width()) * t->height() * 4) << c.what;
  }
  std::vector<std::uint8_t> damaged = makePng(kPngKinds[0], 200, 100);
  const auto idat = std::search(damaged.begin(), damaged.end(), "IDAT", "IDAT" + 4);
  ASSERT_NE(idat, damaged.end());
  idat[20] ^= 0x5a;
  eng::DecodeBudget budget(1 << 20);
  std::string refusal;
  EXPECT_FALSE(eng::Texture::decode(damaged, {.fitSide = 50, .budget = &budget}, &refusal));
  EXPECT_EQ(refusal.rfind("cannot be decoded: IDAT: ", 0), 0u) << refusal;
  EXPECT_EQ(budget.left(), 1 << 20);
}

TEST_F(DecodeTest, RequestsTakeTheBudgetAtOnceInTheirOrderAndDecodeOnThePool) {
  const fs::path images = eng::defaultAssetsDir() / "Resources" / "Q73100002" / "images";
  eng::Resources r;
  const eng::TexturePtr ship = r.textureIn(images, "ship");
  ASSERT_TRUE(ship);
  eng::Resources fresh;  // nothing kept
  const std::int64_t one = std::int64_t(ship->width()) * ship->height() * 4;
  auto budget = std::make_shared<eng::DecodeBudget>(one + 10);
  const eng::DecodeLimits limits{.budget = budget.get(), .budgetOwner = budget};

  auto first = fresh.requestTextureIn(images, "ship", limits);
  auto second = fresh.requestTextureIn(images, "ship", limits);
  auto missing = fresh.requestTextureIn(images, "no_such_picture", limits);
  auto sound = fresh.requestClipIn(images.parent_path() / "sounds", "horn", limits);
  // The first is decoding; the second did not fit what the first left, and is refused at once.
  EXPECT_FALSE(first->done);
  EXPECT_EQ(budget->left(), 10);
  ASSERT_TRUE(second->done);
  EXPECT_FALSE(second->result);
  EXPECT_NE(second->refusal.find("budget"), std::string::npos) << second->refusal;
  ASSERT_TRUE(missing->done);
  EXPECT_EQ(missing->refusal, "");
  // The sound's declared size did not fit either.
  ASSERT_TRUE(sound->done);
  EXPECT_NE(sound->refusal.find("budget"), std::string::npos) << sound->refusal;

  eng::decodePool().poll();  // the headless clock's poll waits for what was started
  ASSERT_TRUE(first->done);
  ASSERT_TRUE(first->result);
  EXPECT_EQ(first->result->pixels(), ship->pixels());
  EXPECT_EQ(first->result->name, "ship");
  // Kept for the next request, which then only takes its budget.
  budget->reset(one);
  auto again = fresh.requestTextureIn(images, "ship", limits);
  ASSERT_TRUE(again->done);
  EXPECT_EQ(again->result, first->result);
  EXPECT_EQ(budget->left(), 0);
}

}  // namespace
