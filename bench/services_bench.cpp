// What the saved preferences and the web polling cost inside one frame.
#include "engine/Prefs.h"
#include "engine/WebRequest.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace engine;

namespace {

// A file store in a fresh temp dir, as the game uses it (WAL, one commit per set).
struct FileStore {
    std::filesystem::path dir;
    FileStore() {
        // mkdtemp overwrites the trailing XXXXXX in place, so the template has to be a writable
        // local array, not a pointer to a literal.
        char tmpl[] = "/tmp/fizzlepop-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        Prefs::Open(dir / "prefs.db");
        // Values cycle through 0 to 3, so a read searches a store of some 200 keys; Level57, read
        // below, holds 57 % 4 = 1.
        for (int i = 0; i < 200; ++i)
            Prefs::SetInt("Dazev3_Level" + std::to_string(i), i % 4);
        ObscuredPrefs::SetInt("Dazev3_PlayerGold", 1200);
    }
    // Prefs is switched to memory first, so the database file is no longer the open store when its
    // directory is deleted.
    ~FileStore() {
        Prefs::OpenInMemory();
        std::filesystem::remove_all(dir);
    }
};

void BM_PrefsGetInt(benchmark::State& state) {
    FileStore store;
    // The key was seeded with 1, so a result of 1 is a real hit and not the default 0.
    for (auto _ : state)
        benchmark::DoNotOptimize(Prefs::GetInt("Dazev3_Level57", 0));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
    FileStore store;
    Prefs::SetString("Dazev3_TimeStampText", "1734567890");
    for (auto _ : state)
        benchmark::DoNotOptimize(Prefs::GetString("Dazev3_TimeStampText", "0"));
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsSetInt(benchmark::State& state) {
    FileStore store;
    // The counter gives each set a new value, so no iteration rewrites what is already stored.
    int i = 0;
    for (auto _ : state)
        Prefs::SetInt("Dazev3_LastLevel", ++i);
}
BENCHMARK(BM_PrefsSetInt);

// Same loop as BM_PrefsSetInt without the file; the gap between the two figures is the price of
// storing on disk.
void BM_PrefsSetIntInMemory(benchmark::State& state) {
    Prefs::OpenInMemory();
    int i = 0;
    for (auto _ : state)
        Prefs::SetInt("Dazev3_LastLevel", ++i);
}
BENCHMARK(BM_PrefsSetIntInMemory);

void BM_ObscuredGetInt(benchmark::State& state) {
    FileStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(ObscuredPrefs::GetInt("Dazev3_PlayerGold", 0));
}
BENCHMARK(BM_ObscuredGetInt);

void BM_ObscuredSetInt(benchmark::State& state) {
    FileStore store;
    int i = 0;
    for (auto _ : state)
        ObscuredPrefs::SetInt("Dazev3_PlayerGold", ++i);
}
BENCHMARK(BM_ObscuredSetInt);

// 50 requests open against a server that accepts connections (the kernel does) and never
// answers: the cost of one frame's poll while they wait.
void BM_PollFiftyOpenRequests(benchmark::State& state) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // sin_port stays 0 from the braces, so bind lets the kernel choose a free port; getsockname
    // below reads it back for the URL.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The backlog of 128 exceeds the 50 requests, so the kernel can complete their connections
    // although accept is never called.
    listen(fd, 128);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/game/play";

    // The vector owns the requests and keeps them alive through the timed loop.
    std::vector<std::unique_ptr<WebRequest>> open;
    for (int i = 0; i < 50; ++i) {
        open.push_back(WebRequest::PostRaw(url, "{\"session\":1}", "application/json"));
        open.back()->Send();
    }
    // These polls stay outside the timing, so that the loop below measures waiting and not
    // connection setup.
    for (int i = 0; i < 20; ++i)
        WebRequest::PollAll(); // connect and send
    for (auto _ : state)
        WebRequest::PollAll();
    // Read before the requests are destroyed; 50 means that all of them were still waiting at the
    // end.
    state.counters["open"] = WebRequest::openCount();
    open.clear();
    close(fd);
}
BENCHMARK(BM_PollFiftyOpenRequests);

} // namespace

BENCHMARK_MAIN();
