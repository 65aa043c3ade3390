// What the program loads as it starts: no window or network library until it needs one, and
// the window through its module when it opens one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FileBytes.h"

namespace fs = std::filesystem;
using testsupport::ReadAll;

namespace {

fs::path GameProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "fizzlepop";
}

// Runs the game with extra environment settings (NAME=VALUE, or NAME alone to remove it);
// its standard output and error go to out. Returns the exit status, -1 when it did not exit.
int RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& out) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env) {
            const std::size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        const std::string program = GameProgram().string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fizzlepop-start-up-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The libraries the dynamic loader brings in with the program itself (the loader lists them
// and stops when LD_TRACE_LOADED_OBJECTS is set): SDL and its libraries come with the window
// module, libcurl and its libraries with the first web request.
TEST_F(StartUp, TheProgramItselfLoadsNoWindowOrNetworkLibrary) {
    ASSERT_EQ(RunGame({"--help"}, {"LD_TRACE_LOADED_OBJECTS=1"}, dir_ / "libs"), 0);
    const std::string libs = ReadAll(dir_ / "libs");
    ASSERT_NE(libs.find("libstdc++"), std::string::npos) << libs; // the list was printed
    for (const char* name : {"libSDL2", "libX11", "libwayland", "libcurl", "libssl"})
        EXPECT_EQ(libs.find(name), std::string::npos) << name << " in\n" << libs;
}

#ifdef FIZZLEPOP_HAS_WINDOW
// The window opens through the module beside the program and draws the title (on SDL's
// offscreen driver, as the window tests do without a display).
TEST_F(StartUp, TheWindowOpensThroughItsModule) {
    const fs::path shot = dir_ / "title.png";
    const int status = RunGame(
        {"--frames", "3", "--screenshot", shot.string(), "--data-dir", (dir_ / "data").string()},
        // SDL's dynamically loaded video and bus libraries keep their own allocations for the
        // process's life; in the sanitizer build, leak checking them says nothing of our code.
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"},
        dir_ / "out");
    EXPECT_EQ(status, 0) << ReadAll(dir_ / "out");
    EXPECT_NE(ReadAll(dir_ / "out").find("window closed after 3 frames"), std::string::npos)
        << ReadAll(dir_ / "out");
    EXPECT_EQ(ReadAll(shot).substr(1, 3), "PNG");
}
#endif

} // namespace
