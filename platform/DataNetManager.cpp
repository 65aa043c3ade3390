/*
 * Turns calls such as SetData into a form, copies it into a routine on one hidden object, encrypts
 * and posts it there, and polls once a frame until a reply or a time-out. The decoded reply goes
 * back through a callback; both SendMsg overloads wrap theirs as a Reader, so one routine serves
 * them all. The key, address, player id and time-out are static and shared by all requests. A key
 * received by GetKey replaces the shared one and applies to requests whose body is not yet built.
 */
#include "platform/DataNetManager.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "platform/SecurityUtil.h"

namespace DataNet {

namespace {

engine::Ref<DataNetManager>& Live() {
    static engine::Ref<DataNetManager> live;
    return live;
}

std::optional<DataNetConfig>& Cached() {
    static std::optional<DataNetConfig> config;
    return config;
}

// Steady clock, so a change of the device's date does not move a time-out. The value has no
// meaningful zero: use it for differences between two calls.
double RealNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Holds one request across the frames of its routine.
struct Pending {
    std::unique_ptr<engine::WebRequest> request;
};

} // namespace

// Fills the cache on first use and then answers from it, so a changed setting is seen after
// Reload. The reference points into the cache and must not be kept across a Reload.
const DataNetConfig& DataNetConfig::Get() {
    if (!Cached()) {
        DataNetConfig c;
        c.serverUrl = engine::Settings::GetString("data_server_url", "");
        c.defaultTimeOut = engine::Settings::GetInt("data_server_timeout", 10);
        Cached() = c;
    }
    return *Cached();
}

void DataNetConfig::Reload() {
    Cached().reset();
}

std::string LogTag(std::string_view accountId) {
    if (accountId.empty() || accountId == DataNetManager::DEFAULT_USER_ID)
        return std::string(accountId);
    // Four bytes of the digest give a tag such as "#" and eight hex digits: enough to follow one
    // player through a log, but two ids can share a tag.
    const auto digest = engine::crypto::Sha256(engine::crypto::AsBytes(accountId));
    return "#" + engine::crypto::Hex(std::span(digest).first(4));
}

bool DataNetManager::usesDefaultKey() {
    return security_key == engine::Settings::GetString("data_server_key", kDefaultKey);
}

void DataNetManager::ResetForTests() {
    security_key.clear();
    security_base64_key.clear();
    keysReady = false;
    sessionId.clear();
    _url.clear();
    _userId = DEFAULT_USER_ID;
    _timeOut = 3;
    DataNetConfig::Reload();
    if (DataNetManager* m = Live().get()) engine::DestroyImmediate(m->gameObject());
    Live() = engine::Ref<DataNetManager>();
}

// The key and the object have separate guards. If the object has to be made again, a key fetched
// from the server stays in force, while the address and the time-out are taken from the settings
// anew.
DataNetManager& DataNetManager::Instance() {
    if (!keysReady) {
        security_key = engine::Settings::GetString("data_server_key", kDefaultKey);
        security_base64_key = SecurityUtil::ToBase64(security_key);
        keysReady = true;
    }
    if (DataNetManager* m = Live().get()) return *m;
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::DontDestroyOnLoad(go);
    DataNetManager& m = go.AddComponent<DataNetManager>();
    Live() = &m;
    const DataNetConfig& config = DataNetConfig::Get();
    _url = config.serverUrl;
    // The request paths begin with '/', so trailing slashes must go: "host//" becomes "host", and
    // adding "/game/data/getData" gives a single slash.
    while (!_url.empty() && _url.back() == '/')
        _url.pop_back();
    _timeOut = config.defaultTimeOut;
    return m;
}

void DataNetManager::Init(const std::string& url, const std::string& userId) {
    if (!userId.empty()) _userId = userId;
    if (!url.empty()) _url = url;
    if (!_url.empty() && _url.back() == '/') _url.pop_back();
    Instance();
    GetKey(3);
}

void DataNetManager::Login(const std::string& userId) {
    _userId = userId;
    Instance();
}

bool DataNetManager::IsPlayerLogin() {
    engine::Debug::Log("玩家ID=" + LogTag(_userId));
    return !_userId.empty() && _userId != DEFAULT_USER_ID;
}

// tryCount is the total number of attempts: 3 passes 2 here, and a server that keeps failing is
// asked with 2, 1 and 0 remaining. Zero or a negative count still sends one request.
void DataNetManager::GetKey(int tryCount) {
    GetKeyAttempt(tryCount - 1);
}

// Each retry starts from the completion of the attempt before it, so two attempts of one call
// never overlap.
void DataNetManager::GetKeyAttempt(int remaining) {
    SendMsg(GET_SECURITY_KEY, nullptr,
            [remaining](int code, const std::optional<std::string>& msg) {
                // The key is DES key and IV: only a reply of exactly 8 bytes can serve; any other
                // reply counts as a failed attempt and the key in use stays.
                if (code == DataNetResult::SUCCESS && msg && msg->size() == 8) {
                    // Both forms of the key change together: the body is encrypted with one and
                    // the header announces the other, and the server needs them to match.
                    security_key = *msg;
                    security_base64_key = SecurityUtil::ToBase64(security_key);
                    return;
                }
                if (remaining <= 0) {
                    engine::Debug::Log("获取加密key失败");
                    return;
                }
                GetKeyAttempt(remaining - 1);
            });
}

void DataNetManager::SendMsg(const std::string& dataUrl, const engine::WebForm* form,
                             Completion completion) {
    // The wrapper returns true even without a completion, which tells DoAccess that the reply was
    // read, so a completion is not called a second time.
    SendRead(dataUrl, form,
             [completion = std::move(completion)](int code, const std::optional<std::string>& msg) {
                 if (completion) completion(code, msg);
                 return true;
             });
}

void DataNetManager::SendMsg(const std::string& dataUrl, const engine::WebForm* form,
                             CodeCompletion completion) {
    SendRead(dataUrl, form,
             [completion = std::move(completion)](int code, const std::optional<std::string>&) {
                 if (completion) completion(code);
                 return true;
             });
}

void DataNetManager::SendRead(const std::string& dataUrl, const engine::WebForm* form,
                              Reader reader) {
    DataNetManager& m = Instance();
    // The caller's form may be a local that is gone by the next frame, as in SetPlayerData, so the
    // routine gets its own copy. A null form stays an empty optional and sends no "_dk" field.
    std::optional<engine::WebForm> copy;
    if (form) copy = *form;
    m.StartCoroutine(m.DoAccess(dataUrl, std::move(copy), std::move(reader)));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
engine::Routine DataNetManager::DoAccess(std::string dataUrl, std::optional<engine::WebForm> form,
                                         Reader reader) {
    // Waiting first means that even an immediate failure, such as an empty address, reaches the
    // reader after SendRead has returned.
    co_await engine::NextFrame{};
    // The request goes out under the key in force now.
    engine::WebForm body;
    if (form) body.AddField(DATA_KEY, SecurityUtil::Encrypt(form->Encode(), security_key));
    auto pending = std::make_shared<Pending>();
    if (_url.empty()) {
        const std::string error = "no data server address";
        engine::Debug::Log("error:" + error);
        if (reader) reader(DataNetResult::FAILED, error);
        co_return;
    }
    pending->request = engine::WebRequest::Post(_url + dataUrl, body);
    if (!sessionId.empty()) pending->request->SetRequestHeader("Cookie", "JSESSIONID=" + sessionId);
    pending->request->SetRequestHeader(HEADER_SECURITY_KEY, security_base64_key);
    pending->request->Send();
    // The time-out is copied when the request goes out, so a later TimeOut(seconds) affects
    // requests sent after it and not this one.
    const double begin = RealNow();
    const double wait = _timeOut;
    engine::WebRequest& req = *pending->request;
    while (!req.isDone()) {
        // Tested once a frame and after isDone, so a finished reply wins over an expired limit.
        // With begin 100.0 and a wait of 10, the first frame at or after 110.0 aborts.
        if (RealNow() >= begin + wait) {
            req.Abort();
            if (reader) reader(DataNetResult::TIME_OUT, std::string("Connect time out."));
            co_return;
        }
        co_await engine::NextFrame{};
    }
    if (!reader) co_return;
    if (!req.succeeded()) {
        engine::Debug::Log("error:" + req.error());
        reader(DataNetResult::FAILED, req.error());
        co_return;
    }
    const std::string raw(req.text());
    // Stays false for text that is not a JSON object. A missing or null member keeps its default,
    // so {} reads as code 0 without a message, while a code sent as the string "0" makes the whole
    // reply unreadable.
    bool read = false;
    ResponseDataDomain reply;
    std::string why;
    nlohmann::json j = engine::ParseJson(raw, &why);
    if (why.empty() && j.is_object()) {
        read = true;
        if (auto c = j.find("code"); c != j.end() && !c->is_null()) {
            if (c->is_number_integer())
                reply.code = c->get<int>();
            else
                read = false;
        }
        // The message is decoded only if the code was good; a msg that is not a string or not
        // Base64 spoils the reply as well.
        if (auto s = j.find("msg"); read && s != j.end() && !s->is_null()) {
            if (!s->is_string()) {
                read = false;
            } else if (auto text = SecurityUtil::ParseBase64(s->get<std::string>())) {
                reply.msg = std::move(*text);
            } else {
                read = false;
            }
        }
    }
    // A reader that returns false is called again with FAILED and the undecoded reply, and that
    // second result is ignored. A Reader must therefore cope with two calls for one request.
    if (read) read = reader(reply.code, reply.msg);
    if (!read) reader(DataNetResult::FAILED, "数据解析出错:" + raw);
}

// --- stored data, feedback, time -----------------------------------------------------------

void DataNetManager::SetData(const std::string& dataId, const std::string& data,
                             CodeCompletion done) {
    SetPlayerData(userId(), dataId, data, std::move(done));
}

void DataNetManager::SetPlayerData(const std::string& otherUserid, const std::string& dataId,
                                   const std::string& data, CodeCompletion done) {
    engine::WebForm f;
    f.AddField("userId", otherUserid);
    f.AddField("dataId", dataId);
    f.AddField("data", data);
    SendMsg(DATA_SET, &f, std::move(done));
}

void DataNetManager::DelData(const std::string& dataId, CodeCompletion done) {
    engine::WebForm f;
    f.AddField("userId", userId());
    f.AddField("dataId", dataId);
    SendMsg(DATA_DEL, &f, std::move(done));
}

void DataNetManager::GetData(const std::string& dataId, Completion done) {
    GetOtherPlayerData(dataId, userId(), std::move(done));
}

void DataNetManager::GetOtherPlayerData(const std::string& dataId, const std::string& user,
                                        Completion done) {
    engine::WebForm f;
    f.AddField("dataId", dataId);
    f.AddField("userId", user);
    SendMsg(DATA_GET, &f, std::move(done));
}

// sscanf counts the converted fields: 5 is a date alone, which leaves the time at 00:00:00, and 8
// is a date with a full time. "2024-01-02 10:30" gives 7 and is refused.
std::optional<double> DataNetManager::ParseDateTime(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // sscanf needs a terminating null, which a string_view does not promise.
    const std::string t(text);
    char sep1 = 0, sep2 = 0;
    int n =
        std::sscanf(t.c_str(), "%4d%c%2d%c%2d %2d:%2d:%2d", &y, &sep1, &mo, &sep2, &d, &h, &mi, &s);
    if (n != 5 && n != 8) return std::nullopt;
    if (sep1 != sep2 || (sep1 != '-' && sep1 != '/')) return std::nullopt;
    // The month is checked before DaysInMonth is asked, so that call gets 1 to 12. The day is held
    // to the real month length: April 31 is refused.
    if (mo < 1 || mo > 12 || d < 1 || d > engine::Clock::DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    return engine::Clock::FromDate(y, mo, d, h, mi, s);
}

void DataNetManager::GetDateTime(std::function<void(int code, double localSeconds)> done) {
    SendMsg(DATE_TIME_GET, nullptr,
            [done = std::move(done)](int code, const std::optional<std::string>& msg) {
                if (!done) return;
                if (code != DataNetResult::SUCCESS) {
                    done(code, engine::Clock::Now());
                    return;
                }
                // A code of 0 with a missing or unreadable text still reports 0, with the device's
                // time in place of the server's.
                const std::optional<double> t = msg ? ParseDateTime(*msg) : std::nullopt;
                done(0, t ? *t : engine::Clock::Now());
            });
}

void DataNetManager::SendView(const std::string& appId, const std::string& content,
                              const std::string& contact, CodeCompletion done) {
    engine::WebForm f;
    f.AddField("appId", appId);
    f.AddField("userId", userId());
    f.AddField("content", content);
    f.AddField("contact", contact);
    SendMsg(VIEW_SEND, &f, std::move(done));
}

} // namespace DataNet
