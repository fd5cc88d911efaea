/*
 * Creates folders and files that only the current user can open, reporting failures as text with
 * the system's reason. Callers make the folder first and then write into it, relying on its being
 * new and therefore empty.
 */
#include "serve/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace serve {

namespace fs = std::filesystem;

std::optional<std::string> makePrivateFolder(const fs::path& path) {
  // mkdir tests and creates in one step, leaving no gap for another process between the two. It
  // makes only the last folder of the path; a missing parent is an error.
  if (::mkdir(path.c_str(), 0700) != 0) {
    if (errno == EEXIST)
      return "refusing the folder " + path.string() +
             ", which exists already: a server's private folder must be new";
    return "cannot make the folder " + path.string() + ": " + std::strerror(errno);
  }
  // The mode asked for is cut by the umask; this folder is ours alone whatever it is.
  ::chmod(path.c_str(), 0700);
  return std::nullopt;
}

fs::path makeUniqueFolder(const fs::path& base, const std::string& prefix, std::string& error) {
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    error = "cannot make a private folder in " + base.string() + ": " + std::strerror(errno);
    return {};
  }
  return fs::path(buffer.data());
}

std::optional<std::string> writePrivateFile(const fs::path& path, const std::string& text) {
  // O_NOFOLLOW makes open fail when the last part of the path is a link. The mode counts only for
  // a file created here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + path.string() + ": " + std::strerror(errno);
  // write may take fewer bytes than offered: if 10 of 25 go out, the next round offers the
  // remaining 15.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    done += size_t(n);
  }
  if (::close(fd) != 0) return "cannot write " + path.string() + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace serve
