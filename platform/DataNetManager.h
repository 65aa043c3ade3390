#pragma once
// The data-server client. Every request is a POST to the server's address + a path; a form
// travels encrypted as the single field "_dk" (DES-CBC under the current key, Base64), and the
// header "SK" carries the Base64 of that key. The reply is the JSON object {code, msg} with
// msg in Base64. Requests are routines on the hidden persistent object "DataNet", stepped
// once per frame: nothing waits on the network inside a frame.
//
//   DataNetManager::SendMsg("/game/data/getData", &form, [](int code, auto msg) { ... });
//
// Completion codes: 0 success, 1 failure (connection, HTTP error, a reply that does not
// read), 2 time-out after TimeOut seconds of real time, or the server's own code.
//
// The server address and the time-out are the "data_server_url" and "data_server_timeout"
// settings (empty address: every request fails at once, so tests and headless runs reach no
// outside host); the default key is the "data_server_key" setting. The player's id, the
// key and the payloads are never written to the log in the clear.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WebRequest.h"

namespace DataNet {

struct DataNetResult {
    static constexpr int SUCCESS = 0;
    static constexpr int FAILED = 1;
    static constexpr int TIME_OUT = 2;
};

// The server's codes; the activity ones pass through to the caller uncompared.
struct SystemCode {
    static constexpr int SUCCESS = 0;
    static constexpr int FAILED = 1;
    static constexpr int TIME_OUT = 2;
    static constexpr int ACTIVITY_HAS_RECEIVE_GIFT = 2001;
    static constexpr int ACTIVITY_NOT_GIFT_TIME = 2002;
    static constexpr int ACTIVITY_NOT_JOIN = 2003;
};

// The reply envelope.
struct ResponseDataDomain {
    int code = 0;
    std::optional<std::string> msg;
};

// Where the server is and how long a request may take; read once from the settings.
struct DataNetConfig {
    static constexpr const char* PATH = "DataNetConfig";
    std::string serverUrl;
    int defaultTimeOut = 10;
    static const DataNetConfig& Get();
    static void Reload();
};

// A short tag that stands for an account id in log lines: the same id gives the same tag,
// and the id cannot be read back from it. "guest" and "" show as they are.
std::string LogTag(std::string_view accountId);

class DataNetManager : public engine::Component {
public:
    static constexpr const char* HEADER_SECURITY_KEY = "SK";
    static constexpr const char* DATA_KEY = "_dk";
    static constexpr const char* GET_SECURITY_KEY = "/game/login/getKey";
    static constexpr const char* DEFAULT_USER_ID = "guest";
    static constexpr const char* DATA_SET = "/game/data/setData";
    static constexpr const char* DATA_GET = "/game/data/getData";
    static constexpr const char* DATA_DEL = "/game/data/delData";
    static constexpr const char* DATE_TIME_GET = "/game/data/getTime";
    static constexpr const char* VIEW_SEND = "/game/view/send";
    static constexpr const char* kObjectName = "DataNet";
    static constexpr const char* kDefaultKey = "5867mpqr";

    using Completion = std::function<void(int code, const std::optional<std::string>& msg)>;
    using CodeCompletion = std::function<void(int code)>;
    // A typed request's reader: false when the text does not read as its result; the client
    // then answers (1, "数据解析出错:" + reply) through the same reader.
    using Reader = std::function<bool(int code, const std::optional<std::string>& msg)>;

    static DataNetManager& Instance();
    static void Init(const std::string& url, const std::string& userId);
    static void Login(const std::string& userId);
    static bool IsPlayerLogin();
    static void GetKey(int tryCount);

    static void SendMsg(const std::string& dataUrl, const engine::WebForm* form,
                        Completion completion);
    static void SendMsg(const std::string& dataUrl, const engine::WebForm* form,
                        CodeCompletion completion);
    static void SendRead(const std::string& dataUrl, const engine::WebForm* form, Reader reader);

    // --- stored data, feedback, time -------------------------------------------------------
    static void SetData(const std::string& dataId, const std::string& data, CodeCompletion done);
    static void SetPlayerData(const std::string& otherUserid, const std::string& dataId,
                              const std::string& data, CodeCompletion done);
    static void DelData(const std::string& dataId, CodeCompletion done);
    static void GetData(const std::string& dataId, Completion done);
    static void GetOtherPlayerData(const std::string& dataId, const std::string& userId,
                                   Completion done);
    // Local seconds (engine::Clock): the server's time, or the device's now when the code is
    // not 0 or the text does not read.
    static void GetDateTime(std::function<void(int code, double localSeconds)> done);
    static void SendView(const std::string& appId, const std::string& content,
                         const std::string& contact, CodeCompletion done);
    // "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss" or a date alone, as local time.
    static std::optional<double> ParseDateTime(std::string_view text);

    static int TimeOut() { return _timeOut; }
    static void TimeOut(int seconds) { _timeOut = seconds; }
    static const std::string& userId() { return _userId; }
    static const std::string& url() { return _url; }
    // The Base64 of the key in use (the "SK" header).
    static const std::string& securityBase64Key() { return security_base64_key; }
    static bool usesDefaultKey();
    // Back to the first state of a process (tests).
    static void ResetForTests();

private:
    engine::Routine DoAccess(std::string dataUrl, std::optional<engine::WebForm> form,
                             Reader reader);
    static void GetKeyAttempt(int remaining);

    static inline std::string security_key;
    static inline std::string security_base64_key;
    static inline std::string sessionId;
    static inline std::string _url;
    static inline std::string _userId = DEFAULT_USER_ID;
    static inline int _timeOut = 3;
    static inline bool keysReady = false;
};

} // namespace DataNet

using DataNet::DataNetManager;
