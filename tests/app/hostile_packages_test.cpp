// Damaged and hostile game folders, played by the real program: each ends within seconds
// with its exit code and a message naming what was refused, never with a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The code is -1 if the run could not be started or was ended by a signal, which matches no case
// below.
struct Outcome {
  int code = -1;
  std::string output;  // standard output and standard error
};

Outcome velmora(const std::string& args) {
  // Both outputs go into one string, as the cases look for a part of a message and do not care
  // which stream carried it.
  const std::string cmd = std::string("'") + VELMORA_BINARY + "' " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The unnamed stream closes at the end of the statement, so the file is complete when the program
// is started on it. An existing file is replaced.
void spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  // The final size is known, so the string is allocated once even for the hundreds of thousands of
  // repeats used below.
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// nested(2) gives "<a><a>x</a></a>". At 140000 levels that is 980001 bytes, well below the 8 MB
// limit on a document, so the refusal comes from the depth and not from the size.
std::string nested(size_t levels) {
  return repeat("<a>", levels) + "x" + repeat("</a>", levels);
}

// Replaces the text of the first <tag> element of a document.
void setElement(const fs::path& file, const std::string& tag, const std::string& value) {
  std::string doc = slurp(file);
  const size_t open = doc.find("<" + tag + ">");
  const size_t close = doc.find("</" + tag + ">", open);
  ASSERT_NE(open, std::string::npos) << tag;
  // The text starts after the tag and its two brackets. For numpoints, 9 letters long, with open
  // at 100, it starts at 111, and with close at 112 one character is replaced.
  doc.replace(open + tag.size() + 2, close - open - tag.size() - 2, value);
  spit(file, doc);
}

// Writes the high byte first, the order JPEG and FLAC headers use, over two bytes that must
// already exist; put32 below appends instead.
void put16(std::string& s, size_t at, unsigned v) {
  s[at] = char(v >> 8);
  s[at + 1] = char(v & 0xff);
}

void put32(std::string& s, unsigned v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
}

// The sample picture `from` with the size in its frame header changed to w x h: a small file
// that declares a huge picture.
void bigJpeg(const fs::path& from, const fs::path& to, unsigned w, unsigned h) {
  std::string jpeg = slurp(from);
  // Starts at 2, behind the two-byte start marker of a JPEG. The bound at + 9 keeps the writes to
  // at + 5 through at + 8 inside the file. If no frame header is found, the picture is written out
  // unchanged.
  for (size_t at = 2; at + 9 < jpeg.size();) {
    const unsigned marker = std::uint8_t(jpeg[at + 1]);
    const size_t length = (size_t(std::uint8_t(jpeg[at + 2])) << 8) | std::uint8_t(jpeg[at + 3]);
    // These markers are the baseline, extended and progressive frame headers. After marker, length
    // and one byte of precision, the height comes at offset 5 and the width at 7, hence h before
    // w.
    if (marker >= 0xc0 && marker <= 0xc2) {
      put16(jpeg, at + 5, h);
      put16(jpeg, at + 7, w);
      break;
    }
    // A segment's length counts its own two bytes but not the two of the marker. From 2, a segment
    // of length 16 leads to 2 + 2 + 16 = 20.
    at += 2 + length;
  }
  spit(to, jpeg);
}

std::string pngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  put32(chunk, unsigned(data.size()));
  // The checksum covers type and data but not the length in front. It has to be right, or a
  // decoder could reject the chunk as damaged before it came to judge the size of the picture.
  const std::string body = type + data;
  chunk += body;
  put32(chunk, unsigned(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  return chunk;
}

// A PNG of w x h with the pixels of its first row cut off.
void bigPng(const fs::path& to, unsigned w, unsigned h) {
  std::string header;
  put32(header, w);
  put32(header, h);
  // The explicit length is needed because the literal contains zero bytes, at which a plain
  // conversion would stop. With the two sizes before it the header has the 13 bytes that IHDR
  // requires.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  spit(to, std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
               pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
               pngChunk("IEND", ""));
}

// A FLAC stream of 8 channels at 192 kHz whose header declares 2^35 frames (about 50 hours).
void hugeFlac(const fs::path& to) {
  std::string info(34, '\0');
  put16(info, 0, 4096);
  put16(info, 2, 4096);
  const std::uint64_t rate = 192000, channels = 8, bits = 16, frames = std::uint64_t(1) << 35;
  // Packs four fields into 64 bits: 20 for the rate, 3 for channels less one, 5 for bits less one
  // and 36 for the frame count. 2^35 = 34359738368 still fits into the 36 bits, and the refusal
  // message is expected to show that number.
  const std::uint64_t packed = rate << 44 | (channels - 1) << 41 | (bits - 1) << 36 | frames;
  // Highest byte first: i = 0 shifts by 56 and fills info[10], i = 7 shifts by 0 and fills
  // info[17].
  for (int i = 0; i < 8; ++i) info[10 + i] = char((packed >> (56 - 8 * i)) & 0xff);
  spit(to, std::string("fLaC\x80\x00\x00\x22", 8) + info);
}

class HostilePackages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velmora-hostile-" + std::to_string(getpid()));
    fs::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A copy of the sample quiz game under the name `id`, changed by `damage`.
  fs::path package(const std::string& id, const std::function<void(const fs::path&)>& damage) {
    // The folder's name is what the program's messages show, as in "bigboard/game_sprite". It must
    // differ from case to case, because the copy fails on files that already exist.
    const fs::path game = dir / id;
    fs::copy(fs::path(VELMORA_ASSETS_DIR) / "Resources" / "Q73100002", game,
             fs::copy_options::recursive);
    damage(game);
    return game;
  }

  Outcome play(const fs::path& game) {
    return velmora("--data-dir '" + dir.string() + "' play --headless --game '" + game.string() +
                   "' --seats ai,ai --seed 3");
  }

  fs::path dir;
};

// One damaged package and what must come of it: the exit code, and a message that has to appear
// somewhere in the output.
struct Case {
  const char* id;
  std::function<void(const fs::path&)> damage;
  int code;
  const char* message;
};

}  // namespace

TEST_F(HostilePackages, EachEndsWithItsExitCodeAndMessage) {
  // Damage to a document ends the run with 1, since the game cannot be read. An oversized picture
  // or sound gives 0: it is refused by name and the game is played to its end without it.
  const Case cases[] = {
      {"deepname",
       [](const fs::path& g) { setElement(g / "game_xml_en.xml", "gamename", nested(140000)); }, 1,
       "game_xml_en: elements nested deeper than 64 levels"},
      {"deepquiz",
       [](const fs::path& g) { setElement(g / "quiz_xml_en.xml", "quizquest", nested(140000)); }, 1,
       "quiz_xml_en: elements nested deeper than 64 levels"},
      {"bigboard",
       [](const fs::path& g) {
         // Source and target may be the same file, because bigJpeg reads the whole picture before
         // it writes.
         bigJpeg(g / "game_sprite.jpg", g / "game_sprite.jpg", 20000, 20000);
       },
       0, "picture refused: bigboard/game_sprite: 20000 x 20000 is larger than 8192 per side"},
      {"bigpngs",
       [](const fs::path& g) {
         for (const char* name : {"circle.png", "square.png", "triangle.png"})
           bigPng(g / "images" / name, 20000, 20000);
       },
       0, "picture refused: bigpngs/images/square: 20000 x 20000 is larger"},
      {"widejpeg",
       [](const fs::path& g) {
         // The width field of a JPEG has 16 bits, so 65500 is near its maximum of 65535. The
         // height of 256 is within the limit, so one side alone must be enough for a refusal.
         bigJpeg(g / "images/apple.jpg", g / "images/apple.jpg", 65500, 256);
       },
       0, "picture refused: widejpeg/images/apple: 65500 x 256 is larger"},
      {"hugesound", [](const fs::path& g) { hugeFlac(g / "sounds/parrot.wav"); }, 0,
       "sound refused: hugesound/sounds/parrot: 34359738368 frames of 8 channels at 192000 Hz"},
      // Play from the command line never shows the preview, so it is never decoded.
      {"bigpreview",
       [](const fs::path& g) {
         bigJpeg(g / "game_preview.jpg", g / "game_preview.jpg", 20000, 20000);
       },
       0, "winner: seat "},
      {"bigtext",
       [](const fs::path& g) {
         // 9 << 20 is 9437184 characters. The rest of the document adds a little, and the "94" in
         // the expected message is the start of that total.
         setElement(g / "game_xml_en.xml", "description", std::string(9 << 20, 'x'));
       },
       1, "game_xml_en: larger than 8 MB (94"},
      {"manyanswers",
       [](const fs::path& g) {
         // The three lists get the same length so that they agree with one another and the number
         // of answers is what is wrong. Together they take about 4.7 MB, below the size limit for
         // a document.
         const size_t n = 100000;
         setElement(g / "quiz_xml_en.xml", "quizanswers", repeat("<answer>a</answer>", n));
         setElement(g / "quiz_xml_en.xml", "quizanswerwell", repeat("<well>1</well>", n));
         setElement(g / "quiz_xml_en.xml", "quizanswertext", repeat("<meida></meida>", n));
       },
       1, "quizanswers>: 100000 answers; a question has at most 20"},
      {"manypoints",
       [](const fs::path& g) { setElement(g / "game_xml_en.xml", "numpoints", "300000"); }, 1,
       "the game declares 300000 points; a board has at most 5000"},
      {"manynames",
       [](const fs::path& g) {
         // 99999 names that end in a separator and one more without it make exactly the 100000 in
         // the message.
         setElement(g / "game_xml_en.xml", "images", repeat("apple.jpg;", 99999) + "apple.jpg");
       },
       1, "<images>: 100000 names; a list has at most 1000"},
      // Nesting within the limit is read as the text it holds.
      {"deepok",
       [](const fs::path& g) { setElement(g / "game_xml_en.xml", "gamename", nested(60)); }, 0,
       "winner: seat "},
  };
  for (const Case& c : cases) {
    const Outcome r = play(package(c.id, c.damage));
    EXPECT_EQ(r.code, c.code) << c.id << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.id << "\n" << r.output;
    // Exit code 0 is not enough on its own: the game must also have reached a winner despite the
    // refused file.
    if (c.code == 0) {
      EXPECT_NE(r.output.find("winner: seat "), std::string::npos) << c.id;
    }
    EXPECT_EQ(r.output.find("game_preview"), std::string::npos) << c.id;
  }
}

TEST_F(HostilePackages, QuizFixRefusesDeepNestingBeforeWritingAnything) {
  const fs::path in = dir / "deep.xml", out = dir / "out.xml";
  // The nesting sits inside a quiz question, where the tool expects text, so it is reached while
  // reading an otherwise ordinary structure.
  spit(in, "<quiz><quizquestvar><quizquest>" + nested(5000) + "</quizquest></quizquestvar></quiz>");
  const Outcome r = velmora("quiz-fix '" + in.string() + "' '" + out.string() + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("elements nested deeper than 64 levels"), std::string::npos) << r.output;
  // No output file at all, not even an empty one, so the input has to be read and judged before
  // the output is opened.
  EXPECT_FALSE(fs::exists(out));
}
