#include "state/load_save_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

std::string dataFile(const std::string& fileName) {
  return (eng::platform().dataPath() / fileName).string();
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and renames it over
// `target`, so that the target holds either its old or its new contents, never a part.
// Returns "" on success, else what failed.
std::string replaceFile(const fs::path& target, const std::string& bytes) {
  const fs::path temp =
      target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(::getpid()));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  std::string failure;
  if (!writeAll(fd, bytes))
    failure = std::strerror(errno ? errno : EIO);
  else if (::fsync(fd) != 0)
    failure = std::strerror(errno);
  if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
  if (failure.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
    failure = std::strerror(errno);
  if (!failure.empty()) {
    ::unlink(temp.c_str());
    return failure;
  }
  // Make the rename itself durable.
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

}  // namespace

std::string LoadSaveLine::loadData(const std::string& fileName) {
  fileRecord = dataFile(fileName);
  if (setPausa) return "";
  std::string last;
  std::error_code ec;
  if (fs::is_regular_file(fileRecord, ec)) {
    std::ifstream in(fileRecord, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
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
  setPausa = true;
  const std::string failure = replaceFile(fileRecord, stringData + "\n");
  if (!failure.empty())
    eng::log("save file failed, the previous contents are kept: " + fileRecord + ": " + failure);
  setPausa = false;
}

void LoadSaveLine::createFile() {
  std::error_code ec;
  if (fs::exists(fileRecord, ec)) return;
  eng::log("create new file " + fileRecord);
  const fs::path path(fileRecord);
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(fileRecord, std::ios::binary);
  if (!out) eng::log("create file failed: " + fileRecord);
}
