#pragma once

// Hot-updated level files. Stand-in: no file has been updated, so every read answers "0".

#include <string>
#include <string_view>

class HotUpdateInfo {
public:
    static HotUpdateInfo& Instance();
    // The text of the hot-updated file of that name, or "0" when there is none.
    std::string SynRead(std::string_view fileName);
};
