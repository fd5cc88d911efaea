/*
 * Reads whole files into memory and replaces whole files by way of a temporary one. One reader
 * takes whatever a stream yields; the other checks the opened descriptor's type and size first and
 * gives a reason when it refuses. Replacement writes, flushes if asked, then renames, and unlinks
 * the temporary when a step fails. The process id in that temporary's name is what the cleanup
 * later parses to tell a leftover from a write still going on.
 */
#include "engine/core/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // In blocks, not a character at a time; the size asked for first is only a hint (the file
  // may be growing, or not a regular file).
  std::vector<std::uint8_t> out;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // The extra byte lets the first read meet the end of the file: 10 bytes are asked for as 11, 10
  // arrive, and the loop ends without a second block.
  std::size_t block = !ec && size > 0 && size < (std::uintmax_t(1) << 31) ? size + 1 : 1 << 16;
  for (;;) {
    const std::size_t at = out.size();
    out.resize(at + block);
    in.read(reinterpret_cast<char*>(out.data() + at), std::streamsize(block));
    out.resize(at + std::size_t(in.gcount()));
    if (!in) break;
    block = std::max<std::size_t>(block, 1 << 16);
  }
  // Reaching the end sets eof and fail but not bad, so only a real read error discards the bytes.
  if (in.bad()) return std::nullopt;
  return out;
}

SmallFile readSmallFile(const std::filesystem::path& file, std::uint64_t limit) {
  SmallFile out;
  const std::string name = file.string();
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    out.missing = errno == ENOENT;
    out.error = name + ": cannot be read (" + std::strerror(errno) + ")";
    return out;
  }
  struct stat st {};
  // Asks about the descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    out.error = name + ": not a regular file";
    return out;
  }
  if (std::uint64_t(st.st_size) > limit) {
    ::close(fd);
    out.error = name + ": larger than " + std::to_string(limit) + " bytes";
    return out;
  }
  out.bytes.resize(size_t(st.st_size));
  size_t done = 0;
  char spare;
  for (;;) {
    // One byte past the size read at the start tells a file that grew while it was read.
    char* at = done < out.bytes.size() ? out.bytes.data() + done : &spare;
    const size_t want = done < out.bytes.size() ? out.bytes.size() - done : 1;
    const ssize_t n = ::read(fd, at, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = name + ": cannot be read (" + std::strerror(errno) + ")";
      break;
    }
    if (n == 0) {
      // A file that shrank is no error: 100 bytes expected and 60 read gives 60.
      out.bytes.resize(done);
      break;
    }
    if (at == &spare) {
      out.error = name + ": larger than " + std::to_string(limit) + " bytes";
      // With limit 100, a file of 100 bytes that grew is over the limit (101), while one of 40 has
      // only changed (41).
      if (done + 1 <= limit) out.error = name + ": changed while it was read";
      break;
    }
    done += size_t(n);
  }
  ::close(fd);
  if (!out.ok()) out.bytes.clear();
  return out;
}

namespace {

// write() may take only part of the bytes, so it goes on from where the last call stopped. On
// false, errno holds the reason, or may be 0 if nothing was written without an error.
bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string replaceFile(const std::filesystem::path& target, std::string_view bytes,
                        Durability durability) {
  const bool sync = durability == Durability::Synced;
  // Beside the target, because rename() cannot cross file systems.
  const std::filesystem::path temp =
      target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(::getpid()));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  std::string failure;
  if (!writeAll(fd, bytes))
    failure = std::strerror(errno ? errno : EIO);
  else if (sync && ::fsync(fd) != 0)
    failure = std::strerror(errno);
  // close() can report a late write error, so it is checked before the rename; an earlier failure
  // keeps its own message.
  if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
  if (failure.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
    failure = std::strerror(errno);
  if (!failure.empty()) {
    ::unlink(temp.c_str());
    return failure;
  }
  if (!sync) return "";
  // Make the rename itself durable.
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

int removeStaleTemporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".tmp";
  std::error_code ec;
  std::filesystem::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec);
  if (ec) return 0;
  int removed = 0;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view digits = std::string_view(name).substr(prefix.size());
    long pid = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The whole rest must be a number: "a.tmp12" gives 12, "a.tmp12x" is skipped. Zero and
    // negative values would make kill() address process groups.
    if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
    if (!entry.is_regular_file(ec)) continue;
    // Signal 0 sends nothing and only tests that the process exists; EPERM means it does, under
    // another user.
    const bool running =
        pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (!running && std::filesystem::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

}  // namespace eng
