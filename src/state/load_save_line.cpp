/*
 * Keeps one line of text per file in the data folder. loadData hands back the last line and
 * creates the file when it is missing; saveData writes only to a file that exists, so for a new
 * file loadData or createFile has to come first. Both loadData and saveData set fileRecord, which
 * createFile works on, and both give up while setPausa is true.
 */
#include "state/load_save_line.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/file.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

std::string dataFile(const std::string& fileName) {
  return (eng::platform().dataPath() / fileName).string();
}

}  // namespace

std::string LoadSaveLine::loadData(const std::string& fileName) {
  fileRecord = dataFile(fileName);
  if (setPausa) return "";
  // A write killed before its rename leaves its temporary file behind; the next start
  // clears it.
  if (const int stale = eng::removeStaleTemporaries(fileRecord))
    eng::log("removed " + std::to_string(stale) + " unfinished write(s) of " + fileName);
  std::string last;
  std::error_code ec;
  if (fs::is_regular_file(fileRecord, ec)) {
    // The record is one line of a few hundred characters.
    const eng::SmallFile file = eng::readSmallFile(fileRecord, 64 * 1024);
    if (!file.ok()) eng::log("settings not read: " + file.error);
    std::istringstream in(file.bytes);
    std::string line;
    while (std::getline(in, line)) {
      // getline cuts only at the line feed, so the carriage return of a CRLF file is taken off
      // here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      last = line;
    }
  } else {
    eng::log("not load file");
    createFile();
  }
  setPausa = false;
  return last;
}

void LoadSaveLine::saveData(const std::string& fileName, const std::string& stringData) {
  fileRecord = dataFile(fileName);
  if (setPausa) return;
  std::error_code ec;
  if (!fs::is_regular_file(fileRecord, ec)) return;
  // Cleared below whether or not the write succeeded, so a failed save does not block later ones.
  setPausa = true;
  const std::string failure = eng::replaceFile(fileRecord, stringData + "\n");
  if (!failure.empty())
    eng::log("save file failed, the previous contents are kept: " + fileRecord + ": " + failure);
  setPausa = false;
}

void LoadSaveLine::createFile() {
  std::error_code ec;
  // Opening the stream below would empty an existing file.
  if (fs::exists(fileRecord, ec)) return;
  eng::log("create new file " + fileRecord);
  const fs::path path(fileRecord);
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(fileRecord, std::ios::binary);
  if (!out) eng::log("create file failed: " + fileRecord);
}
