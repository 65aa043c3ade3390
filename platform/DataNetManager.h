#pragma once

// Stand-in for the data-server client: keeps the address and the user id it is given.

#include <string>

#include "engine/StandIn.h"

class DataNetManager {
public:
    DataNetManager() = delete;

    // An empty value leaves the kept one; one trailing "/" is dropped from the address.
    static void Init(const std::string& url, const std::string& userId) {
        STAND_IN("DataNetManager.Init");
        if (!url.empty()) {
            _url = url;
            if (!_url.empty() && _url.back() == '/') _url.pop_back();
        }
        if (!userId.empty()) _userId = userId;
    }
    static const std::string& url() { return _url; }
    static const std::string& userId() { return _userId; }

private:
    static inline std::string _url;
    static inline std::string _userId;
};
