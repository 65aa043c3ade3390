#pragma once
// Small HTTP/1.1 servers on 127.0.0.1 for the platform tests, started and stopped by each
// test (a free port each time; nothing outside this machine is reached).
//
//   LocalHttpServer   one request per connection, answered by a handler: a status and a
//                     body, silence (the connection is held and never answered), or a body
//                     cut short of its announced length.
//   DataServer        the data server's protocol: the form arrives as "_dk", DES-CBC under
//                     the key whose Base64 is the "SK" header; replies are {code, msg} with
//                     msg in Base64. Each path answers from a switchable table.
//   FileServer        the hot-update file server: GET <version>/<name> from a table of bodies.

#include <unistd.h>

#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Crypto.h"
#include "support/LoopbackListener.h"

namespace testsupport {

class LocalHttpServer {
public:
    struct Request {
        std::string method, path, body;
        std::map<std::string, std::string> headers; // lower-case names
    };
    struct Response {
        int status = 200;
        std::string body;
        bool silent = false;       // hold the connection, answer nothing
        std::size_t announced = 0; // Content-Length when above the body's size (a cut body)
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LocalHttpServer(Handler h)
        : handler_(std::move(h)), listener_([this](int c) { Serve(c); }) {}
    ~LocalHttpServer() {
        listener_.Stop();
        for (int c : held_)
            close(c);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(listener_.port()) + path;
    }
    std::vector<Request> requests() {
        std::lock_guard<std::mutex> l(m_);
        return requests_;
    }

private:
    // On the listener's thread, one connection at a time.
    void Serve(int c) {
        Request r;
        if (!Read(c, r)) {
            close(c);
            return;
        }
        {
            std::lock_guard<std::mutex> l(m_);
            requests_.push_back(r);
        }
        Response resp = handler_(r);
        if (resp.silent) {
            held_.push_back(c);
            return;
        }
        const std::size_t length = std::max(resp.announced, resp.body.size());
        std::string out = "HTTP/1.1 " + std::to_string(resp.status) +
                          " X\r\nContent-Length: " + std::to_string(length) +
                          "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + resp.body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            ssize_t n = write(c, out.data() + sent, out.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        close(c);
    }
    static bool Read(int c, Request& r) {
        std::string buf;
        char tmp[4096];
        std::size_t headEnd;
        while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = read(c, tmp, sizeof tmp);
            if (n <= 0) return false;
            buf.append(tmp, static_cast<std::size_t>(n));
        }
        std::string head = buf.substr(0, headEnd);
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        r.method = first.substr(0, first.find(' '));
        r.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
        std::size_t pos = lineEnd;
        while (pos != std::string::npos && pos < head.size()) {
            std::size_t next = head.find("\r\n", pos + 2);
            std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos
                                                                              : next - pos - 2);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& ch : name)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                std::size_t v = line.find_first_not_of(' ', colon + 1);
                r.headers[name] = v == std::string::npos ? "" : line.substr(v);
            }
            pos = next;
        }
        std::size_t length =
            r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        r.body = buf.substr(headEnd + 4);
        while (r.body.size() < length) {
            ssize_t n = read(c, tmp, sizeof tmp);
            if (n <= 0) return false;
            r.body.append(tmp, static_cast<std::size_t>(n));
        }
        return true;
    }

    Handler handler_;
    std::mutex m_;
    std::vector<Request> requests_;
    std::vector<int> held_;     // touched by the listener's thread until it stops
    LoopbackListener listener_; // last: listens once everything above exists
};

// application/x-www-form-urlencoded → fields in order.
inline std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
    auto unescape = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        fields.emplace_back(unescape(pair.substr(0, eq)),
                            eq == std::string::npos ? "" : unescape(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

class DataServer {
public:
    // How a path answers.
    struct Reply {
        enum class Kind { Json, Raw, Silence, Http } kind = Kind::Json;
        int code = 0;
        std::optional<std::string> msg; // Json: sent in Base64 ("msg" left out when none)
        std::string raw;                // Raw: the body as it is (bad JSON, bad Base64 ...)
        int status = 500;               // Http: an error status
    };
    static Reply Ok(std::optional<std::string> msg = std::nullopt) {
        return {Reply::Kind::Json, 0, std::move(msg), {}, 500};
    }
    static Reply Code(int code, std::optional<std::string> msg = std::nullopt) {
        return {Reply::Kind::Json, code, std::move(msg), {}, 500};
    }
    static Reply Raw(std::string body) {
        return {Reply::Kind::Raw, 0, std::nullopt, std::move(body), 500};
    }
    static Reply Silence() { return {Reply::Kind::Silence, 0, std::nullopt, {}, 500}; }
    static Reply Http(int status) { return {Reply::Kind::Http, 0, std::nullopt, {}, status}; }

    // A request as the server understood it.
    struct Seen {
        std::string path;
        std::string key; // the key the "SK" header names
        bool hasBody = false;
        bool decoded = false; // "_dk" decrypted under that key
        std::vector<std::pair<std::string, std::string>> fields;
        std::string field(const std::string& name) const {
            for (const auto& [n, v] : fields)
                if (n == name) return v;
            return "<absent>";
        }
    };

    DataServer() : http_([this](const LocalHttpServer::Request& r) { return Handle(r); }) {}

    std::string url() const { return http_.url(""); }
    // The path's answer from now on; the key fetch may take a queue of answers instead.
    void Set(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> l(m_);
        replies_[path] = std::move(reply);
    }
    void QueueKey(Reply reply) {
        std::lock_guard<std::mutex> l(m_);
        keyQueue_.push_back(std::move(reply));
    }
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> l(m_);
        return seen_;
    }
    int Count(const std::string& path) {
        int n = 0;
        for (const Seen& s : seen())
            n += s.path == path ? 1 : 0;
        return n;
    }
    std::optional<Seen> Last(const std::string& path) {
        std::optional<Seen> out;
        for (const Seen& s : seen())
            if (s.path == path) out = s;
        return out;
    }

private:
    LocalHttpServer::Response Handle(const LocalHttpServer::Request& r) {
        Seen s;
        s.path = r.path;
        auto sk = r.headers.find("sk");
        if (sk != r.headers.end()) {
            if (auto k = engine::crypto::Base64Decode(sk->second))
                s.key = engine::crypto::ToString(*k);
        }
        s.hasBody = !r.body.empty();
        if (s.hasBody) {
            for (const auto& [n, v] : DecodeForm(r.body)) {
                if (n != "_dk") continue;
                auto sealed = engine::crypto::Base64Decode(v);
                const auto key = engine::crypto::AsBytes(s.key);
                std::optional<engine::crypto::Bytes> plain;
                if (sealed && s.key.size() == 8)
                    plain = engine::crypto::DesCbcDecrypt(*sealed, key, key);
                if (plain) {
                    s.decoded = true;
                    s.fields = DecodeForm(engine::crypto::ToString(*plain));
                }
            }
        }
        Reply reply;
        {
            std::lock_guard<std::mutex> l(m_);
            seen_.push_back(s);
            if (r.path == "/game/login/getKey" && !keyQueue_.empty()) {
                reply = keyQueue_.front();
                keyQueue_.pop_front();
            } else if (auto it = replies_.find(r.path); it != replies_.end()) {
                reply = it->second;
            } else {
                reply = Code(1, "no such path");
            }
        }
        switch (reply.kind) {
        case Reply::Kind::Silence:
            return {200, "", true, 0};
        case Reply::Kind::Http:
            return {reply.status, "server error", false, 0};
        case Reply::Kind::Raw:
            return {200, reply.raw, false, 0};
        case Reply::Kind::Json:
            break;
        }
        nlohmann::json j{{"code", reply.code}};
        if (reply.msg) j["msg"] = engine::crypto::Base64Encode(*reply.msg);
        return {200, j.dump(), false, 0};
    }

    std::mutex m_;
    std::map<std::string, Reply> replies_;
    std::deque<Reply> keyQueue_;
    std::vector<Seen> seen_;
    LocalHttpServer http_; // last: stops before the tables go
};

class FileServer {
public:
    struct File {
        std::string body;
        int status = 200;
        bool cut = false;    // announce more than is sent
        bool silent = false; // never answer
    };
    FileServer() : http_([this](const LocalHttpServer::Request& r) { return Handle(r); }) {}
    std::string url() const { return http_.url(""); }
    void Put(const std::string& path, std::string body) {
        std::lock_guard<std::mutex> l(m_);
        files_[path] = File{std::move(body)};
    }
    void Put(const std::string& path, File f) {
        std::lock_guard<std::mutex> l(m_);
        files_[path] = std::move(f);
    }
    void Remove(const std::string& path) {
        std::lock_guard<std::mutex> l(m_);
        files_.erase(path);
    }
    std::vector<std::string> gets() {
        std::vector<std::string> out;
        for (const auto& r : http_.requests())
            out.push_back(r.path);
        return out;
    }

private:
    LocalHttpServer::Response Handle(const LocalHttpServer::Request& r) {
        std::lock_guard<std::mutex> l(m_);
        auto it = files_.find(r.path);
        if (it == files_.end()) return {404, "not found", false, 0};
        const File& f = it->second;
        if (f.silent) return {200, "", true, 0};
        if (f.cut) return {f.status, f.body.substr(0, f.body.size() / 2), false, f.body.size()};
        return {f.status, f.body, false, 0};
    }
    std::mutex m_;
    std::map<std::string, File> files_;
    LocalHttpServer http_;
};

} // namespace testsupport
