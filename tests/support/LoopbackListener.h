#pragma once
// The listening side of the tests' local servers: a socket on 127.0.0.1 at a free port and a
// thread that hands each accepted connection to `onConnection` (which owns and closes it),
// until Stop() or the destructor.
//
//   testsupport::LoopbackListener listener([](int c) { ...; close(c); });
//   listener.port();

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

class LoopbackListener {
public:
    explicit LoopbackListener(std::function<void(int)> onConnection, int backlog = 64)
        : onConnection_(std::move(onConnection)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, backlog);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackListener() {
        Stop();
        close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    // No connection is handed over once this returns.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool stopping() const { return stop_; }

private:
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(fd_, nullptr, nullptr);
            if (c >= 0) onConnection_(c);
        }
    }

    std::function<void(int)> onConnection_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testsupport
