/*
 * Forks and execs a server program and then follows it by its process id alone. The id held by the
 * caller is the shared state: stopping or polling sets it to -1 once the child is reaped, so no
 * later call can signal a number the system has since given to another process.
 */
#include "serve/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace serve {

pid_t startChild(const std::vector<std::string>& args, const std::filesystem::path& log,
                 const std::vector<std::string>& fallbacks) {
  std::vector<std::string> owned = args;
  std::vector<char*> argv;
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Built before the fork, so that the child needs no allocation to open its log.
  const std::string logPath = log.string();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid < 0 ? -1 : pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(1);  // the parent ended before the line above
  const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  execvp(argv[0], argv.data());
  // Reached only when execvp failed, since a successful exec does not return.
  for (const std::string& f : fallbacks) execv(f.c_str(), argv.data());
  _exit(127);
}

void stopChild(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  // 500 rounds of 10 ms make the five seconds.
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

bool childRunning(pid_t& pid) {
  if (pid <= 0) return false;
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == pid) pid = -1;
  return pid > 0;
}

std::string lastLogLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

}  // namespace serve
