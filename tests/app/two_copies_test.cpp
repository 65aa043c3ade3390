// Two copies of the game on one data folder: the second is refused while the first plays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FileBytes.h"
#include "engine/Prefs.h"

namespace fs = std::filesystem;
using testsupport::ReadAll;

namespace {

// The game's executable, built beside the test programs.
fs::path GameProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "fizzlepop";
}

pid_t Start(const std::vector<std::string>& args, const fs::path& err) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(fd, 2);
    dup2(null, 1);
    std::vector<char*> argv;
    const std::string program = GameProgram().string();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Whether some process holds the folder's lock.
bool Held(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace

TEST(TwoCopies, TheSecondOnAFolderIsRefusedWithStatus1AndTheFirstSaves) {
    ASSERT_TRUE(fs::exists(GameProgram())) << GameProgram();
    char tmpl[] = "/tmp/fizzlepop-copies-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl, data = root / "data";

    for (const char* run : {"scenes", "levels"}) {
        SCOPED_TRACE(run);
        fs::remove_all(data);
        const std::vector<std::string> first =
            std::string(run) == "scenes"
                ? std::vector<std::string>{"--headless", "--frames", "600000", "--data-dir",
                                           data.string()}
                : std::vector<std::string>{"--headless", "--levels",   "1-3",
                                           "--quiet",    "--data-dir", data.string()};
        const pid_t one = Start(first, root / "one.err");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Held(data) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(Held(data)) << "the first copy never held its folder";
        // A quiet title runs its frames in well under a second: the first copy is paused while
        // the second ones try, so it cannot end (and let go of the folder) before they do.
        ASSERT_EQ(kill(one, SIGSTOP), 0);
        ASSERT_TRUE(Held(data)) << "the first copy ended before it was paused";

        // Both kinds of run are refused on a held folder.
        for (const std::vector<std::string>& second :
             {std::vector<std::string>{"--headless", "--frames", "10", "--data-dir", data.string()},
              std::vector<std::string>{"--headless", "--level", "1", "--quiet", "--data-dir",
                                       data.string()}}) {
            EXPECT_EQ(Wait(Start(second, root / "two.err")), 1);
            EXPECT_NE(ReadAll(root / "two.err")
                          .find("fizzlepop: another Fizzlepop is using " + data.string()),
                      std::string::npos)
                << ReadAll(root / "two.err");
        }
        ASSERT_EQ(kill(one, SIGCONT), 0);
        EXPECT_EQ(Wait(one), 0) << ReadAll(root / "one.err");

        const engine::PrefsOpenReport rep = engine::Prefs::Open(data / "prefs.db");
        EXPECT_TRUE(rep.ok) << rep.error;
        EXPECT_TRUE(rep.error.empty()) << rep.error;
        EXPECT_TRUE(engine::Prefs::HasKey("MapLevel")); // what the first copy saved
        engine::Prefs::OpenInMemory();
    }
    fs::remove_all(root);
}
