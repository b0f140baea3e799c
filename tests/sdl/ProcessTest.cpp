// The desktop game as a process: with no display it says so and exits, unless a video driver was
// asked for by name; a closed standard error does not kill it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = 0;
  std::string err;  // what it wrote to standard error, when that was read
};

// Runs the game with only the environment given; standard error goes to a pipe that is read, or
// that is closed before the game writes to it.
Ended RunGame(const std::vector<std::string>& env, const std::vector<std::string>& args, bool closeStderr) {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  if (closeStderr) ::close(fds[0]);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 2);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    std::vector<std::string> argv{DIGITFIT_GAME};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (auto& s : envCopy) e.push_back(s.data());
    e.push_back(nullptr);
    ::execve(DIGITFIT_GAME, a.data(), e.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  Ended ended;
  if (!closeStderr) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) ended.err.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
  }
  ::waitpid(pid, &ended.status, 0);
  return ended;
}

// What the child keeps of this process's environment: nothing that names a display or a driver.
std::vector<std::string> BaseEnvironment() {
  std::vector<std::string> env{"HOME=" + fs::temp_directory_path().string(), "SDL_AUDIODRIVER=dummy",
                               "LSAN_OPTIONS=suppressions=" DIGITFIT_LSAN_SUPPRESSIONS};
  for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = ::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
  return env;
}

TEST(Process, WithNoDisplayTheGameSaysSoAndExits) {
  const std::vector<std::string> args{"--prefs", (fs::temp_directory_path() / "digitfit-process-prefs.txt").string(),
                                      "--assets", DIGITFIT_TEST_ASSETS};
  Ended ended = RunGame(BaseEnvironment(), args, false);
  ASSERT_TRUE(WIFEXITED(ended.status)) << "status " << ended.status;
  EXPECT_EQ(WEXITSTATUS(ended.status), 1);
  EXPECT_NE(ended.err.find("no display"), std::string::npos) << ended.err;

  // The same line into a closed pipe: the write fails, and the game still ends as it would.
  ended = RunGame(BaseEnvironment(), args, true);
  EXPECT_FALSE(WIFSIGNALED(ended.status)) << "killed by signal " << WTERMSIG(ended.status);
  EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1);
}

TEST(Process, ADriverAskedForByNameRunsWithoutADisplay) {
  const fs::path dir = fs::temp_directory_path() / ("digitfit-process-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> env = BaseEnvironment();
  env.push_back("SDL_VIDEODRIVER=dummy");
  Ended ended = RunGame(env,
                        {"--prefs", (dir / "prefs.txt").string(), "--assets", DIGITFIT_TEST_ASSETS, "--window",
                         "150x267", "--screenshot", (dir / "shot.bmp").string(), "--after", "0.1"},
                        false);
  EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.err;
  EXPECT_TRUE(fs::exists(dir / "shot.bmp")) << ended.err;
  fs::remove_all(dir);
}

// A save folder that cannot be made (a read-only home, XDG_DATA_HOME=/dev/null) is no reason to
// stop: the game plays without saving and says so on screen (the log line tells why).
TEST(Process, WithoutASaveFolderTheGamePlaysWithoutSaving) {
  const fs::path dir = fs::temp_directory_path() / ("digitfit-process-nofolder-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> env = BaseEnvironment();
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("XDG_DATA_HOME=/dev/null");
  Ended ended = RunGame(env,
                        {"--assets", DIGITFIT_TEST_ASSETS, "--start", "game", "--window", "150x267", "--screenshot",
                         (dir / "shot.bmp").string(), "--after", "0.1"},
                        false);
  EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.err;
  EXPECT_TRUE(fs::exists(dir / "shot.bmp")) << ended.err;
  EXPECT_NE(ended.err.find("no folder for the saved game: /dev/null is not a folder"), std::string::npos) << ended.err;
  fs::remove_all(dir);
}

}  // namespace
