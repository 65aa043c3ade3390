#pragma once
// HTTP requests on libcurl's multi interface. A request is made, configured, Send() starts it
// and returns at once; the engine polls every open request once per frame (the Messages
// stage calls WebRequest::PollAll), so no frame ever waits on the network. Callers look at
// isDone() each frame (or co_await WaitUntil{[&]{ return req->isDone(); }}).
//
//   auto req = WebRequest::Post(Settings::GetString("data_server_url") + "/game/x", form);
//   req->SetRequestHeader("SK", key);
//   req->SetTimeout(3);
//   req->Send();
//
// Destroying a request aborts it. http, https and file URLs are allowed; redirects follow to
// http and https only; certificates are always verified.
//
// Outcome: result() is Success for a completed transfer with a status below 400,
// ProtocolError for a status of 400 or more (body kept, error() "HTTP <code>"),
// ConnectionError or TimedOut (error() holds the transport's text), Aborted.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Form fields in the order added, sent as application/x-www-form-urlencoded (UTF-8,
// percent-encoded).
class WebForm {
public:
    void AddField(std::string_view name, std::string_view value);
    void AddField(std::string_view name, int value) { AddField(name, std::to_string(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

class WebRequest {
public:
    enum class Result {
        NotStarted,
        InProgress,
        Success,
        ConnectionError,
        ProtocolError,
        TimedOut,
        Aborted
    };

    static std::unique_ptr<WebRequest> Get(std::string url);
    static std::unique_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // A raw body with its content type, e.g. "application/json;charset=utf-8".
    static std::unique_ptr<WebRequest> PostRaw(std::string url, std::string body,
                                               std::string contentType);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void SetRequestHeader(std::string_view name, std::string_view value);
    // Seconds for the whole transfer, real time; 0 (the default) waits without limit.
    void SetTimeout(float seconds) { timeout_ = seconds; }
    void Send();
    void Abort();

    bool isDone() const { return result_ != Result::NotStarted && result_ != Result::InProgress; }
    Result result() const { return result_; }
    bool succeeded() const { return result_ == Result::Success; }
    long responseCode() const { return status_; }
    const std::string& error() const { return error_; }
    std::string_view text() const { return body_; }
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // 0..1 of the announced length; 1 once done, 0 while the length is unknown.
    float downloadProgress() const;
    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Once per frame, from the engine's Messages stage. Never blocks.
    static void PollAll();
    static int openCount();

private:
    WebRequest(std::string method, std::string url);
    void Finish(int curlCode);

    std::string method_, url_, body_out_, contentType_;
    std::vector<std::string> headers_;
    float timeout_ = 0;
    Result result_ = Result::NotStarted;
    long status_ = 0;
    std::string error_;
    std::string body_;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    char errbuf_[256] = {};
    friend struct WebRequestAccess;
};

} // namespace engine
