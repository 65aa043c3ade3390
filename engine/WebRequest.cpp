/*
 * Runs HTTP transfers without blocking a frame. Send hands a curl easy handle to one process-wide
 * multi handle; PollAll, run by the engine's Messages stage, moves the open transfers along and
 * passes each completed one to Finish, which settles its result. A request stays in the shared
 * open list from a successful Send until PollAll or Abort takes it out. Headers and timeout are
 * read in Send, so they must be set before it. Nothing here locks, so requests and PollAll belong
 * on one thread.
 */
#include "engine/WebRequest.h"

#include "engine/Debug.h"
#include "engine/Engine.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {

namespace {

// libcurl and the libraries it needs are loaded with the first request, not with the
// program: most runs never make one, and loading them costs a start-up several milliseconds.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// Called through these pointers, the variadic setopt and getinfo convert nothing, so each argument
// must have exactly the type its option reads: hence 1L rather than 1, and the curl_off_t cast for
// the body size.
struct Curl {
    CURLcode (*global_init)(long);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// The library's functions, or an empty error with the reason.
bool LoadCurl(Curl& c, std::string& error) {
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, instead of at a
    // later call.
    void* lib = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        error = std::string("cannot load ") + kCurlLibrary + ": " + dlerror();
        return false;
    }
    bool all = true;
    // Only the first missing name is reported. decltype(fn) is a reference to the pointer, so the
    // reference is stripped before the cast.
    const auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        if (!fn && all) {
            all = false;
            error = std::string(kCurlLibrary) + " has no " + name;
        }
    };
    bind(c.global_init, "curl_global_init");
    bind(c.multi_init, "curl_multi_init");
    bind(c.multi_add_handle, "curl_multi_add_handle");
    bind(c.multi_remove_handle, "curl_multi_remove_handle");
    bind(c.multi_perform, "curl_multi_perform");
    bind(c.multi_info_read, "curl_multi_info_read");
    bind(c.easy_init, "curl_easy_init");
    bind(c.easy_setopt, "curl_easy_setopt");
    bind(c.easy_getinfo, "curl_easy_getinfo");
    bind(c.easy_cleanup, "curl_easy_cleanup");
    bind(c.easy_strerror, "curl_easy_strerror");
    bind(c.slist_append, "curl_slist_append");
    bind(c.slist_free_all, "curl_slist_free_all");
    return all; // the library stays loaded for the process's life
}

// If loading fails, handle stays null and PollAll is never registered. As there is one Multi per
// process, the load is not retried: later Sends fail with the same loadError.
struct Multi {
    Curl curl{};
    std::string loadError; // why there is no libcurl; empty when it is loaded
    CURLM* handle = nullptr;
    std::vector<WebRequest*> open;
    Multi() {
        if (!LoadCurl(curl, loadError)) return;
        curl.global_init(CURL_GLOBAL_DEFAULT);
        handle = curl.multi_init();
        Engine::SetStage(
            FrameStage::Messages, [] { WebRequest::PollAll(); }, "web");
    }
};

// Made by the first request sent. Never destroyed: requests held by scene objects may
// outlive every other static at exit.
Multi*& existingMulti() {
    // Returned by reference so that multi() can fill it, while openCount can look without loading
    // libcurl.
    static Multi* m = nullptr;
    return m;
}

Multi& multi() {
    Multi*& m = existingMulti();
    if (!m) m = new Multi;
    return *m;
}

// Called once per chunk received, so it appends. Returning anything but the full byte count would
// make curl fail the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

// Works on bytes, so a UTF-8 "é" (C3 A9) becomes "%C3%A9" and a space "%20". The unsigned char
// matters: a negative char would index outside the hex table.
std::string Escape(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

void WebForm::AddField(std::string_view name, std::string_view value) {
    fields_.emplace_back(std::string(name), std::string(value));
}

// Fields a=1 and b="x y" give "a=1&b=x%20y". Even a field with an empty name writes '=', so a
// non-empty out means a separator is due.
std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    auto r = std::unique_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    // Encoded now, so later changes to the form do not reach the request.
    r->body_out_ = form.Encode();
    r->contentType_ = "application/x-www-form-urlencoded";
    return r;
}

std::unique_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::string body,
                                                std::string contentType) {
    auto r = std::unique_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    r->body_out_ = std::move(body);
    r->contentType_ = std::move(contentType);
    return r;
}

WebRequest::~WebRequest() {
    // Must come first: it takes the handle out of the multi and this pointer out of the open list
    // before either is freed.
    if (result_ == Result::InProgress) Abort();
    // A request that was never sent has neither, and loads nothing.
    if (easy_) multi().curl.easy_cleanup(static_cast<CURL*>(easy_));
    if (headerList_) multi().curl.slist_free_all(static_cast<curl_slist*>(headerList_));
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    // A line break would end this header and start another inside the request. A colon is fine in
    // the value but would end the name early.
    if (name.find_first_of(":\r\n") != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos) {
        Debug::LogError("WebRequest: a header of " + url_ +
                        " was refused: a line break in it or a colon in its name");
        return;
    }
    headers_.push_back(std::string(name) + ": " + std::string(value));
}

// Works once per request. A failure to start is recorded as ConnectionError, so isDone() is true
// right after the call.
void WebRequest::Send() {
    if (result_ != Result::NotStarted) {
        Debug::LogError("WebRequest: " + url_ + " was already sent");
        return;
    }
    Multi& m = multi();
    if (!m.handle) {
        error_ = m.loadError.empty() ? "cannot start transfers" : m.loadError;
        result_ = Result::ConnectionError;
        return;
    }
    const Curl& c = m.curl;
    CURL* e = c.easy_init();
    easy_ = e;
    result_ = Result::InProgress;
    if (!e) {
        error_ = "cannot create a transfer";
        result_ = Result::ConnectionError;
        return;
    }
    c.easy_setopt(e, CURLOPT_URL, url_.c_str());
    // Lets PollAll find the request from the bare curl handle. This pointer, errbuf_ and body_ all
    // stay with curl, so the request must keep its address during the transfer.
    c.easy_setopt(e, CURLOPT_PRIVATE, this);
    c.easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf_);
    c.easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    c.easy_setopt(e, CURLOPT_WRITEDATA, &body_);
    c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Leaves out file, so a server cannot redirect a request to a local file.
    c.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c.easy_setopt(e, CURLOPT_MAXREDIRS, 16L);
    // Curl takes 0 as no limit, so a tiny timeout such as 0.0002 s, which rounds to 0 ms, is
    // raised to 1 ms.
    if (timeout_ > 0)
        c.easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(timeout_ * 1000.0f)));

    curl_slist* list = nullptr;
    // The servers we talk to answer at once; no "100 continue" round trip.
    list = c.slist_append(list, "Expect:");
    if (method_ == "POST") {
        c.easy_setopt(e, CURLOPT_POST, 1L);
        // Curl does not copy this body, so body_out_ must stay unchanged until the transfer ends.
        // The explicit size lets it contain zero bytes.
        c.easy_setopt(e, CURLOPT_POSTFIELDS, body_out_.data());
        c.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_out_.size()));
        if (!contentType_.empty())
            list = c.slist_append(list, ("Content-Type: " + contentType_).c_str());
    }
    for (const std::string& h : headers_)
        list = c.slist_append(list, h.c_str());
    // Curl keeps only a pointer to the list, so it is freed in the destructor, after the easy
    // handle.
    headerList_ = list;
    c.easy_setopt(e, CURLOPT_HTTPHEADER, list);

    if (c.multi_add_handle(m.handle, e) != CURLM_OK) {
        error_ = "cannot start the transfer";
        result_ = Result::ConnectionError;
        return;
    }
    m.open.push_back(this);
}

// Does nothing unless the transfer is in flight, so a finished result is never overwritten. Body
// bytes already received remain in text().
void WebRequest::Abort() {
    if (result_ != Result::InProgress) return;
    Multi& m = multi();
    m.curl.multi_remove_handle(m.handle, static_cast<CURL*>(easy_));
    m.open.erase(std::remove(m.open.begin(), m.open.end(), this), m.open.end());
    result_ = Result::Aborted;
    error_ = "Request aborted";
}

// Curl counts a 404 as a completed transfer, so the status decides: 404 gives ProtocolError and
// "HTTP 404". A file URL has status 0 and counts as Success.
void WebRequest::Finish(int code) {
    const Curl& c = multi().curl;
    CURL* e = static_cast<CURL*>(easy_);
    c.easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status_);
    if (code == CURLE_OK) {
        if (status_ >= 400) {
            result_ = Result::ProtocolError;
            error_ = "HTTP " + std::to_string(status_);
        } else {
            result_ = Result::Success;
        }
    } else {
        result_ = code == CURLE_OPERATION_TIMEDOUT ? Result::TimedOut : Result::ConnectionError;
        // Prefers curl's detailed message; the buffer is empty when curl wrote none.
        error_ = errbuf_[0] ? errbuf_ : c.easy_strerror(static_cast<CURLcode>(code));
    }
}

// 512 bytes of an announced 2048 give 0.25. A failed or aborted request also reports 1, since it
// is done.
float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    if (!easy_) return 0.0f;
    curl_off_t total = -1, now = 0;
    const Curl& c = multi().curl;
    CURL* e = static_cast<CURL*>(easy_);
    c.easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    c.easy_getinfo(e, CURLINFO_SIZE_DOWNLOAD_T, &now);
    if (total <= 0) return 0.0f;
    return std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f);
}

void WebRequest::PollAll() {
    Multi& m = multi();
    if (m.open.empty()) return;
    const Curl& c = m.curl;
    int running = 0;
    c.multi_perform(m.handle, &running);
    int left = 0;
    while (CURLMsg* msg = c.multi_info_read(m.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Read before multi_remove_handle, which invalidates msg.
        CURL* e = msg->easy_handle;
        const CURLcode code = msg->data.result;
        WebRequest* req = nullptr;
        c.easy_getinfo(e, CURLINFO_PRIVATE, &req);
        c.multi_remove_handle(m.handle, e);
        m.open.erase(std::remove(m.open.begin(), m.open.end(), req), m.open.end());
        if (req) req->Finish(code);
    }
}

int WebRequest::openCount() {
    const Multi* m = existingMulti();
    return m ? static_cast<int>(m->open.size()) : 0;
}

} // namespace engine
