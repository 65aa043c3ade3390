#pragma once
// A local play-data server for the automatic play mode's tests: HTTP/1.1 on 127.0.0.1 (a free
// port), one request per connection (each on its own thread), started by the constructor and
// stopped by the destructor.
//
//   POST /game/play    {session, target, model, state}  -> the next scripted reply, else
//                      {"status":"ok","operation":[...],"location":0,"errcode":0} with every
//                      swap of the state that lines up three candies (LegalMoves)
//   POST /game/result  {session, result, level}          -> "ok"
//
// A scripted reply can be held back for a while (a slow or hanging server) or be any text.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackListener.h"

namespace playdata {

struct Request {
    std::string method, path, contentType, body;
};

struct Reply {
    std::string body;
    int delayMs = 0; // held back this long before it is written
    int status = 200;
};

// The colour a snapshot cell's content id swaps as (plain and line or cross specials), 0 for
// one that does not line up.
inline int SwapColour(int id) {
    if (id >= 1 && id <= 24) return (id - 1) % 6 + 1;
    return 0;
}

// Every neighbour swap of the 81-cell state (cell x, y at 9x + y; fields "id,canMove,...")
// after which three cells of one colour stand in a row or column, as move values (the
// recorded move id minus one, the left or lower cell touched).
inline std::vector<int> LegalMoves(const nlohmann::json& state) {
    std::vector<int> colour(81, 0);
    if (!state.is_array() || state.size() != 81) return {};
    for (int i = 0; i < 81; ++i) {
        if (!state[static_cast<std::size_t>(i)].is_string()) return {};
        std::istringstream in(state[static_cast<std::size_t>(i)].get<std::string>());
        std::string id, canMove;
        std::getline(in, id, ',');
        std::getline(in, canMove, ',');
        if (canMove == "1") colour[static_cast<std::size_t>(i)] = SwapColour(std::atoi(id.c_str()));
    }
    auto at = [&](const std::vector<int>& g, int x, int y) {
        return x < 0 || x > 8 || y < 0 || y > 8 ? 0 : g[static_cast<std::size_t>(9 * x + y)];
    };
    auto lines = [&](const std::vector<int>& g, int x, int y) {
        const int c = at(g, x, y);
        if (!c) return false;
        int h = 1, v = 1;
        for (int d = 1; at(g, x - d, y) == c; ++d)
            ++h;
        for (int d = 1; at(g, x + d, y) == c; ++d)
            ++h;
        for (int d = 1; at(g, x, y - d) == c; ++d)
            ++v;
        for (int d = 1; at(g, x, y + d) == c; ++d)
            ++v;
        return h >= 3 || v >= 3;
    };
    std::vector<int> out;
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const int ox = pass == 0 ? x + 1 : x, oy = pass == 0 ? y : y + 1;
                if (ox > 8 || oy > 8 || !at(colour, x, y) || !at(colour, ox, oy)) continue;
                std::vector<int> g = colour;
                std::swap(g[static_cast<std::size_t>(9 * x + y)],
                          g[static_cast<std::size_t>(9 * ox + oy)]);
                if (!lines(g, x, y) && !lines(g, ox, oy)) continue;
                const int id = pass == 0 ? x + 8 * y + 1 : x + 9 * y + 73;
                out.push_back(id - 1);
            }
    return out;
}

class Server {
public:
    Server() : listener_([this](int c) { Accepted(c); }, 16) {}
    ~Server() {
        stop_ = true;
        listener_.Stop();
        for (std::thread& t : connections_)
            t.join();
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }

    // Replies of "/game/play" in turn; once they are used up the legal-move finder answers.
    void Script(Reply r) {
        std::lock_guard<std::mutex> l(m_);
        script_.push_back(std::move(r));
    }
    std::vector<Request> requests() {
        std::lock_guard<std::mutex> l(m_);
        return requests_;
    }
    int count(const std::string& path) {
        std::lock_guard<std::mutex> l(m_);
        int n = 0;
        for (const Request& r : requests_)
            n += r.path == path;
        return n;
    }

private:
    // Each connection on its own thread: a held-back reply does not hold the next.
    void Accepted(int c) {
        connections_.emplace_back([this, c] {
            Request r;
            if (Read(c, r)) Answer(c, r);
            close(c);
        });
    }

    static bool Read(int c, Request& r) {
        std::string data;
        char buf[4096];
        std::size_t headerEnd = std::string::npos;
        std::size_t length = 0;
        for (;;) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return false;
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd == std::string::npos) continue;
                std::istringstream head(data.substr(0, headerEnd));
                std::string line;
                std::getline(head, line);
                std::istringstream first(line);
                first >> r.method >> r.path;
                while (std::getline(head, line)) {
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    const auto colon = line.find(':');
                    if (colon == std::string::npos) continue;
                    std::string name = line.substr(0, colon);
                    for (char& ch : name)
                        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                    std::string value = line.substr(colon + 1);
                    while (!value.empty() && value.front() == ' ')
                        value.erase(value.begin());
                    if (name == "content-length") length = std::strtoul(value.c_str(), nullptr, 10);
                    if (name == "content-type") r.contentType = value;
                }
            }
            if (data.size() >= headerEnd + 4 + length) {
                r.body = data.substr(headerEnd + 4, length);
                return true;
            }
        }
    }

    void Answer(int c, const Request& r) {
        Reply reply{"ok"};
        {
            std::lock_guard<std::mutex> l(m_);
            requests_.push_back(r);
            if (r.path == "/game/play") {
                if (!script_.empty()) {
                    reply = std::move(script_.front());
                    script_.pop_front();
                } else {
                    const nlohmann::json body = nlohmann::json::parse(r.body, nullptr, false);
                    nlohmann::json state;
                    if (body.is_object() && body.contains("state") && body["state"].is_string())
                        state =
                            nlohmann::json::parse(body["state"].get<std::string>(), nullptr, false);
                    reply.body = nlohmann::json{
                        {"status", "ok"},
                        {"operation", LegalMoves(state)},
                        {"location", 0},
                        {"errcode",
                         0}}.dump();
                }
            }
        }
        for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                                " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(reply.body.size()) +
                                "\r\nConnection: close\r\n\r\n" + reply.body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            const ssize_t n = send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }

    std::atomic<bool> stop_{false};
    std::vector<std::thread> connections_; // touched by the accepting thread only
    std::mutex m_;
    std::deque<Reply> script_;
    std::vector<Request> requests_;
    testsupport::LoopbackListener listener_; // last: listens once everything above exists
};

} // namespace playdata
