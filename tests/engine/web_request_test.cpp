/*
 * Runs HTTP and file requests end to end against small local servers started by the tests. A
 * typical test gives the server a handler, builds a request, sets its headers and timeout before
 * Send, and then runs engine frames until the request is done, since polling happens inside the
 * frames. After that it checks both sides: the result, code and text held by the request, and what
 * server.requests() recorded. The open count is shared by all requests, so a test that checks it
 * relies on earlier requests having finished or been dropped.
 */
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/LocalServers.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

using testsupport::LocalHttpServer;

// A server that reads every request and never answers: the client waits for ever.
LocalHttpServer::Handler Silent() {
    return
        [](const LocalHttpServer::Request&) { return LocalHttpServer::Response{.silent = true}; };
}

// Filled by RunFrames: how many ticks it took and the slowest one, so a test can tell waiting
// across frames from blocking inside one.
struct FrameStats {
    int frames = 0;
    double longestPollMs = 0; // the longest frame
};

// Runs 60 Hz engine frames (which poll in their Messages stage) until the request is done or
// the limit passes, timing each frame.
FrameStats RunFrames(const WebRequest& req, double limitSeconds = 5) {
    FrameStats s;
    const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
    // Passing the limit also ends the loop and is not reported, so callers must check isDone or
    // the result afterwards.
    while (!req.isDone() && Clock::now() < end) {
        const auto t0 = Clock::now();
        Engine::Tick(1.0f / 60.0f);
        // Taken before the sleep, so the figure covers Tick alone and shows whether polling
        // blocked.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        s.longestPollMs = std::max(s.longestPollMs, ms);
        ++s.frames;
        // Real time has to pass for the socket and the timeout to progress; 16667 microseconds is
        // about 1/60 s, matching the step given to Tick.
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    return s;
}

LocalHttpServer::Response Echo(const LocalHttpServer::Request& r) {
    // Puts what arrived into the answer, so a POST of "x" to /p comes back as "POST /p x" and the
    // client's text proves what was sent.
    return {200, r.method + " " + r.path + " " + r.body};
}

} // namespace

TEST(WebRequest, GetCompletesAcrossFrames) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) -> LocalHttpServer::Response {
        if (r.path == "/missing") return {404, "no such file"};
        return {200, "level text 金币"};
    });
    auto req = WebRequest::Get(server.url("/1/fileInfo.txt"));
    req->Send();
    EXPECT_FALSE(req->isDone()); // Send never waits for the answer
    EXPECT_EQ(WebRequest::openCount(), 1);
    FrameStats s = RunFrames(*req);
    ASSERT_TRUE(req->isDone());
    EXPECT_GE(s.frames, 1);
    EXPECT_EQ(req->result(), WebRequest::Result::Success);
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->text(), "level text 金币");
    // Sizes are in bytes, not characters: eleven ASCII bytes plus three for each of the two
    // Chinese characters make 17 in UTF-8.
    EXPECT_EQ(req->data().size(), std::string("level text 金币").size());
    EXPECT_EQ(req->downloadProgress(), 1.0f);
    // Finishing takes the request off the open list even though req still holds it.
    EXPECT_EQ(WebRequest::openCount(), 0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/1/fileInfo.txt");

    // An error status is reported as one, with the body kept.
    auto missing = WebRequest::Get(server.url("/missing"));
    missing->Send();
    RunFrames(*missing);
    // The server did answer, so this is a protocol error and not a connection error, and the code
    // and body can still be read.
    EXPECT_EQ(missing->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->error(), "HTTP 404");
    EXPECT_EQ(missing->text(), "no such file");
}

TEST(WebRequest, FormPostSendsFieldsInOrderPercentEncoded) {
    LocalHttpServer server(Echo);
    WebForm form;
    form.AddField("userId", "guest");
    // Holds the characters that would break a form if sent raw. The space becomes %20 and not a
    // plus, & becomes %26, = becomes %3D, and 金 becomes its three UTF-8 bytes %E9%87%91. A real
    // plus must become %2B, or a form decoder would read it as a space.
    form.AddField("content", "a b&c=d/金+");
    form.AddField("level", 12);
    auto req = WebRequest::Post(server.url("/DBServer/game/view/send"), form);
    req->SetRequestHeader("SK", "NTg2N21wcXI=");
    req->Send();
    RunFrames(*req);
    ASSERT_EQ(req->result(), WebRequest::Result::Success) << req->error();
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/DBServer/game/view/send");
    EXPECT_EQ(got[0].body, "userId=guest&content=a%20b%26c%3Dd%2F%E9%87%91%2B&level=12");
    EXPECT_EQ(got[0].headers["content-type"], "application/x-www-form-urlencoded");
    // The server's record keys headers in lower case, so SK is looked up as sk.
    EXPECT_EQ(got[0].headers["sk"], "NTg2N21wcXI=");

    // A form without fields is a POST with an empty body.
    auto empty = WebRequest::Post(server.url("/DBServer/game/login/getKey"), WebForm{});
    empty->Send();
    RunFrames(*empty);
    ASSERT_EQ(empty->result(), WebRequest::Result::Success);
    // The earlier list is a copy from before this request, so it has to be fetched again.
    got = server.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].method, "POST");
    EXPECT_EQ(got[1].body, "");
    // The zero length is sent explicitly, which tells the server that no body follows.
    EXPECT_EQ(got[1].headers["content-length"], "0");
}

TEST(WebRequest, RawPostCarriesBodyContentTypeAndHeaders) {
    LocalHttpServer server(Echo);
    const std::string json = R"({"session":1,"state":"[0,1]"})";
    auto req =
        WebRequest::PostRaw(server.url("/game/play"), json, "application/json;charset=utf-8");
    // Capture has to exist before the headers are set, or the two refusals would not be counted.
    Debug::Capture log;
    req->SetRequestHeader("Cookie", "JSESSIONID=abc");
    req->SetRequestHeader("X-Bad\r\nInjected", "1"); // refused, never sent
    // CR LF ends a header line, so this value would add a second header; the whole header is
    // dropped, not just the part after the break.
    req->SetRequestHeader("X-Also-Bad", "1\r\nInjected: 2");
    EXPECT_EQ(log.Count(Debug::Level::Error), 2);
    req->SetTimeout(5);
    req->Send();
    RunFrames(*req);
    ASSERT_EQ(req->result(), WebRequest::Result::Success) << req->error();
    EXPECT_EQ(req->text(), "POST /game/play " + json);
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, json);
    EXPECT_EQ(got[0].headers["content-type"], "application/json;charset=utf-8");
    EXPECT_EQ(got[0].headers["cookie"], "JSESSIONID=abc");
    EXPECT_EQ(got[0].headers.count("injected"), 0u);
    EXPECT_EQ(got[0].headers.count("x-also-bad"), 0u);
    // With an Expect header a client may hold back the body until the server sends an interim
    // answer; none is sent here.
    EXPECT_EQ(got[0].headers.count("expect"), 0u);
}

TEST(WebRequest, ServerThatNeverAnswersTimesOutWithoutBlockingAFrame) {
    LocalHttpServer server(Silent());
    auto req = WebRequest::Get(server.url("/game/data/getData"));
    req->SetTimeout(0.4f);
    const auto t0 = Clock::now();
    req->Send();
    FrameStats s = RunFrames(*req, 5);
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->result(), WebRequest::Result::TimedOut);
    EXPECT_FALSE(req->error().empty());
    EXPECT_GE(elapsed, 0.39);
    // 0.4 s holds about 24 frames of 1/60 s; asking for 15 leaves room for a slow machine.
    EXPECT_GE(s.frames, 15);          // the frames went on while it waited
    // A Tick that blocked until the timeout would take about 400 ms, far above this bound.
    EXPECT_LT(s.longestPollMs, 50.0); // and none of them waited on the network
    // The request did arrive, so it was the answer that timed out and not the connection.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(WebRequest, RefusedConnectionAbortAndLocalFile) {
    int port;
    {
        LocalHttpServer gone(Echo); // a port nobody listens on any more
        // url("") is the prefix followed by the port, so cutting off the prefix leaves the digits
        // for stoi. The server goes out of scope right after, which frees the port.
        port = std::stoi(gone.url("").substr(std::string("http://127.0.0.1:").size()));
    }
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x");
    refused->Send();
    RunFrames(*refused);
    EXPECT_EQ(refused->result(), WebRequest::Result::ConnectionError);
    EXPECT_FALSE(refused->error().empty());

    // Aborting, or dropping the request, takes it off the open list.
    LocalHttpServer silent(Silent());
    auto a = WebRequest::Get(silent.url("/a"));
    auto b = WebRequest::Get(silent.url("/b"));
    a->Send();
    b->Send();
    EXPECT_EQ(WebRequest::openCount(), 2);
    a->Abort();
    // Abort sets the result at once, with no frame needed in between.
    EXPECT_EQ(a->result(), WebRequest::Result::Aborted);
    b.reset();
    EXPECT_EQ(WebRequest::openCount(), 0);
    // Polls after one request was aborted and the other destroyed, so an entry left behind for
    // either would be touched here.
    WebRequest::PollAll();

    // Packaged files are read through the same requests.
    const auto file = std::filesystem::temp_directory_path() /
                      ("fizzlepop-web-" + std::to_string(getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // request reads it.
    std::ofstream(file) << "name,code,length";
    auto local = WebRequest::Get("file://" + file.string());
    local->Send();
    RunFrames(*local);
    EXPECT_EQ(local->result(), WebRequest::Result::Success) << local->error();
    EXPECT_EQ(local->text(), "name,code,length");
    std::filesystem::remove(file);

    auto unsupported = WebRequest::Get("ftp://127.0.0.1/x");
    unsupported->Send();
    RunFrames(*unsupported);
    // An unsupported scheme is reported through the result, like a failed connection, and not by
    // an exception.
    EXPECT_EQ(unsupported->result(), WebRequest::Result::ConnectionError);
}
