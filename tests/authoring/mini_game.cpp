/*
 * Builds a game folder on disk from the fields of MiniGame. write() first lets complete() pad the
 * lists, then puts out both language documents from one table of elements, then the pictures,
 * sounds, quiz and extra files. Padding follows the length of structure and never numpoints, so a
 * test can make the two disagree. Folders from freshFolder() lie under one folder for the process,
 * which is removed when the program ends normally.
 */
#include "authoring/mini_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "board/board_strings.h"
#include "engine/core/texture.h"
#include "engine/render/offscreen.h"

namespace testing_support {

namespace {

// A semicolon follows each entry, the last one too: 0 and 9 give 0;9; and an empty list gives an
// empty text.
std::string joined(const std::vector<std::string>& entries) {
  std::string out;
  for (const std::string& e : entries) out += e + ";";
  return out;
}

// Only adds at the end, so entries a test has set stay and calling it again changes nothing.
void fill(std::vector<std::string>& list, size_t n, const std::string& value) {
  while (list.size() < n) list.push_back(value);
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void writePicture(const std::filesystem::path& file, int w, int h) {
  std::filesystem::create_directories(file.parent_path());
  eng::Texture t(w, h);
  t.fill(200, 180, 120, 255);
  eng::savePng(t, file.string());
}

// A short silent WAV: 16-bit mono, 100 samples.
void writeSound(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The size leaves out the 8 bytes up to its own end: 36 of header and 200 of samples remain, 244
  // in the whole file.
  u32(36 + 200);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  // Bytes a second: 22050 samples of 2 bytes.
  u32(44100);
  u16(2);
  u16(16);
  out << "data";
  u32(200);
  for (int i = 0; i < 100; ++i) u16(0);
}

}  // namespace

void MiniGame::complete() {
  const size_t n = structure.size();
  fill(eventsmove, n, "0");
  fill(typemove, n, "0");
  fill(eventsmedia, n, "0|0|0|0|0||||||");
  // The first points lie at -4, -2.5 and -1; a position already set is kept. Cutting to five
  // characters turns -2.500000 into -2.50.
  for (size_t i = pointpos.size(); i < n; ++i)
    pointpos.push_back(std::to_string(-4.0 + 1.5 * static_cast<double>(i)).substr(0, 5) + "|0");
  fill(sizezone, n, "1|1");
  fill(quiztype, n, "0");
  fill(quizresult, n, "0");
  fill(carousel, n, "0");
}

void MiniGame::write(const std::filesystem::path& folder) {
  complete();
  // The map sorts the elements by name, so they are written in that order and not in the order
  // given here.
  std::map<std::string, std::string> el = {{"numpoints", std::to_string(numpoints)},
                                           {"images", images},
                                           {"sounds", sounds},
                                           {"mapsprite", "0|0|0;0|0|0;1.0|1.0|1.0;"},
                                           {"height", height},
                                           {"struct", joined(structure)},
                                           {"eventsmove", joined(eventsmove)},
                                           {"eventsmedia", joined(eventsmedia)},
                                           {"pointpos", joined(pointpos)},
                                           {"sizezone", joined(sizezone)},
                                           {"typemove", joined(typemove)},
                                           {"quiztype", joined(quiztype)},
                                           {"quizresult", joined(quizresult)},
                                           {"carousel", joined(carousel)},
                                           {"quizname", quizname}};
  for (const char* lang : {"ru", "en"}) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gamexml>\n  <game>\n";
    // folder must not end in a slash, or its file name, and with it the id, would be empty.
    std::string shownId = id.empty() ? folder.filename().string() : id;
    // The id is not in the element table, so the loop below would not apply its Russian text.
    if (std::string(lang) == "ru" && ruChanges.count("id")) shownId = ruChanges.at("id");
    text += "    <id>" + shownId + "</id>\n    <gamename>Mini</gamename>\n";
    for (const auto& [name, value] : el) {
      std::string v = value;
      if (std::string(lang) == "ru" && ruChanges.count(name)) v = ruChanges.at(name);
      text += "    <" + name + ">" + v + "</" + name + ">\n";
    }
    text += "  </game>\n</gamexml>\n";
    writeText(folder / ("game_xml_" + std::string(lang) + ".xml"), text);
  }
  writePicture(folder / "game_sprite.jpg", pictureWidth, pictureHeight);
  writePicture(folder / "game_preview.jpg", 64, 48);
  for (const std::string& name : board::split(images, ';'))
    if (!name.empty() && !std::count(unwritten.begin(), unwritten.end(), name))
      writePicture(folder / "images" / name, 8, 8);
  for (const std::string& name : board::split(sounds, ';'))
    if (!name.empty() && !std::count(unwritten.begin(), unwritten.end(), name))
      writeSound(folder / "sounds" / name);
  if (!quizname.empty()) writeText(folder / (quizname + ".xml"), quiz);
  for (const std::string& f : extraFiles) writeText(folder / f, "x");
}

namespace {

// The folder of this test run; removed when the program ends (worker processes end with
// _exit and leave it alone).
struct RunFolder {
  // The process id keeps test programs running side by side apart.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("velmora_authoring_" + std::to_string(::getpid()));
  ~RunFolder() {
    // An exception leaving a destructor would end the program, so a failed removal is ignored.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& runFolder() {
  static RunFolder folder;
  return folder.path;
}

}  // namespace

// A name used again in one run gives the same path with its old contents removed.
std::filesystem::path freshFolder(const std::string& name) {
  const auto dir = runFolder() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testing_support
