// Network games between velmora processes: each process's output in files of a folder of the
// test's own, waited for with a limit, killed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace netplay_test {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One velmora process, its output in files.
struct Process {
  pid_t pid = -1;
  fs::path out, err;
  int code = -1;

  // Waits for the process to end; false (and the process ended) after `seconds`.
  bool wait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }
  std::string stdoutText() const { return slurp(out); }
  std::string stderrText() const { return slurp(err); }
};

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("velmora-net-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  void TearDown() override {
    for (Process& p : running)
      if (p.code == -1) p.wait(0);
    fs::remove_all(dir);
  }

  Process& start(const std::string& name, std::vector<std::string> args) {
    Process p;
    // Each process has files of its own, also when a table runs the same names again.
    const std::string file = name + "-" + std::to_string(++started);
    p.out = dir / (file + ".out");
    p.err = dir / (file + ".err");
    args.insert(args.begin(), VELMORA_BINARY);
    p.pid = fork();
    if (p.pid == 0) {
      freopen(p.out.c_str(), "w", stdout);
      freopen(p.err.c_str(), "w", stderr);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    running.push_back(p);
    return running.back();
  }

  fs::path dir;
  std::vector<Process> running;
  int started = 0;
};

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace netplay_test
