// The saved data under kill -9, run by hand (scripts/prefs_kill_loop.sh), not in CI:
//
//   build/tests/test_engine --gtest_also_run_disabled_tests --gtest_filter='PrefsKillLoop.*'
//
// A child process opens the store in a folder and keeps setting values while a level plays,
// reporting each set to the parent over a pipe once the call has returned (acknowledged). The
// parent kills it with SIGKILL at a random moment, reopens the store and checks every
// acknowledged value: the last acknowledged one is there, or the one set right after it (set,
// not yet reported). Half of the trials kill during the very first open of a fresh folder
// (the database and the obscured key file being made; every other one of those the moment the
// key file appears). FIZZLEPOP_KILL_TRIALS sets the number of trials (default 200).
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "ui/LevelScene.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Ack {
    std::int32_t n = -1; // the last acknowledged step, -1 when none
};

// The child: opens the store, then for step n = 0, 1, ... sets a plain int, a text and an
// obscured int to n, reports n, and plays a frame of level 1.
[[noreturn]] void Child(const fs::path& dir, int out) {
    Debug::SetEnabled(false);
    if (!Prefs::Open(dir / "prefs.db").ok) _exit(2);
    Engine::Reset();
    Random::InitState(1);
    Prefs::SetInt("MapLevel", 1);
    LevelScene::Build();
    // Steps go on from what the store holds, so a value read back is never older than an
    // acknowledged one without being wrong.
    for (std::int32_t n = Prefs::GetInt("soak_int", -1) + 1;; ++n) {
        Prefs::SetInt("soak_int", n);
        Prefs::SetString("soak_text", "step " + std::to_string(n));
        ObscuredPrefs::SetInt("soak_gold", n);
        if (write(out, &n, sizeof n) != sizeof n) _exit(3);
        Engine::Tick(1.0f / 60.0f);
        if (n % 2000 == 1999) { // a new level now and then, so play goes on
            Engine::Reset();
            LevelScene::Build();
        }
    }
}

int Trials() {
    const char* v = std::getenv("FIZZLEPOP_KILL_TRIALS");
    return v && *v ? std::max(1, std::atoi(v)) : 200;
}

} // namespace

TEST(PrefsKillLoop, DISABLED_EveryAcknowledgedValueSurvivesKill9) {
    char tmpl[] = "/tmp/fizzlepop-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;
    std::mt19937 rng(12345);
    const int trials = Trials();
    long long acknowledged = 0;
    int firstOpenKills = 0, playKills = 0, keyFileKills = 0, unreadableKeys = 0, emptyStores = 0;
    fs::path dir = root / "play";

    for (int t = 0; t < trials; ++t) {
        const bool firstOpen = t % 2 == 0;
        if (firstOpen) {
            dir = root / ("fresh-" + std::to_string(t));
        } else {
            dir = root / "play"; // one install, killed again and again
        }
        fs::create_directories(dir);
        // What the store held before this trial (what a kill before the first ack must keep).
        Ack before;
        if (fs::exists(dir / "prefs.db")) {
            Prefs::Open(dir / "prefs.db");
            before.n = Prefs::GetInt("soak_int", -1);
            Prefs::Close();
        }

        // Every other first-open trial dies the moment the key file (or its temporary file)
        // appears in the folder: the narrowest window of the first start.
        const bool atKeyFile = firstOpen && t % 4 == 0;
        int watch = -1;
        if (atKeyFile) {
            watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_CREATE), 0);
        }
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFd[0]);
            Child(dir, pipeFd[1]);
        }
        close(pipeFd[1]);
        // First-open trials die within the first couple of milliseconds, the others later.
        const int delayUs =
            firstOpen ? static_cast<int>(rng() % 3000) : 2000 + static_cast<int>(rng() % 200000);
        if (atKeyFile) {
            bool seen = false;
            alignas(inotify_event) char buf[4096];
            for (int polls = 0; !seen && polls < 2000; ++polls) {
                pollfd p{watch, POLLIN, 0};
                if (poll(&p, 1, 1) <= 0) continue;
                const ssize_t n = read(watch, buf, sizeof buf);
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                    if (e->len && std::string_view(e->name).rfind("obscured.key", 0) == 0)
                        seen = true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
            }
            kill(child, SIGKILL);
            close(watch);
            ++keyFileKills;
        } else {
            usleep(static_cast<useconds_t>(delayUs));
            kill(child, SIGKILL);
        }
        Ack ack = before;
        std::int32_t n;
        while (read(pipeFd[0], &n, sizeof n) == sizeof n) {
            ack.n = n;
            ++acknowledged;
        }
        close(pipeFd[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ADD_FAILURE() << "trial " << t << ": the child exited with " << WEXITSTATUS(status);
            continue;
        }
        (firstOpen ? firstOpenKills : playKills)++;

        Debug::Capture log;
        const PrefsOpenReport rep = Prefs::Open(dir / "prefs.db");
        SCOPED_TRACE("trial " + std::to_string(t) + (firstOpen ? " (first open)" : " (play)"));
        EXPECT_TRUE(rep.ok) << rep.error;
        EXPECT_FALSE(rep.recovered) << rep.error; // never a store SQLite refuses
        unreadableKeys += !rep.keyKeptAside.empty();
        EXPECT_TRUE(rep.keyKeptAside.empty()) << "a kill left the key file empty or unreadable";
        emptyStores += rep.lostContents;
        const int got = Prefs::GetInt("soak_int", -1);
        EXPECT_TRUE(got == ack.n || got == ack.n + 1)
            << "acknowledged " << ack.n << ", read " << got;
        // The text and the gold are set after the int: they may be one step behind it.
        const std::string text = Prefs::GetString("soak_text", "none");
        EXPECT_TRUE(text == "step " + std::to_string(got) ||
                    text == (got > 0 ? "step " + std::to_string(got - 1) : "none"))
            << text << " / " << got;
        const int gold = ObscuredPrefs::GetInt("soak_gold", -1);
        EXPECT_TRUE(gold == got || gold == got - 1) << gold << " / " << got;
        // Obscured values are saved again after whatever the kill left.
        ObscuredPrefs::SetInt("soak_check", t);
        Prefs::Close();
        Prefs::Open(dir / "prefs.db");
        EXPECT_EQ(ObscuredPrefs::GetInt("soak_check", -1), t);
        EXPECT_FALSE(log.ContainsError("not saved: no key"));
        Prefs::Close();
        if (firstOpen) fs::remove_all(dir);
    }
    std::printf("kill -9 trials: %d during the first open (%d as the key file appeared), %d "
                "during play; %lld acknowledged steps (3 sets each); key files set aside: %d; "
                "empty stores: %d\n",
                firstOpenKills, keyFileKills, playKills, acknowledged, unreadableKeys, emptyStores);
    Prefs::OpenInMemory();
    fs::remove_all(root);
}
