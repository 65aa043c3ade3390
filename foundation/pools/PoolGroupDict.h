#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/pools/PoolGroup.h"

namespace Orvane {

// The registry of groups by name.
class PoolGroupDict {
public:
    using OnCreatedDelegate = std::function<void(PoolGroup&)>;

    std::shared_ptr<PoolGroup> Create(const std::string& groupName);
    bool Destroy(const std::string& groupName);
    void DestroyAll();
    void Add(const std::shared_ptr<PoolGroup>& group);
    bool Remove(PoolGroup& group);
    int Count() const { return static_cast<int>(_groups.size()); }
    bool ContainsKey(const std::string& groupName) const;
    bool TryGetValue(const std::string& groupName, std::shared_ptr<PoolGroup>& group) const;
    // Reading an unregistered name logs the missing key and answers none.
    PoolGroup* operator[](const std::string& groupName) const;
    // The group "CommonPoolGroup", made when missing. Every spawn and despawn of the game asks
    // for it, so it is kept by pointer (a name lookup is two string compares per map level)
    // until it leaves the dictionary.
    PoolGroup& common();
    PoolGroup& war();
    // Callbacks run when a group of that name registers; the token removes one again.
    int AddOnCreatedDelegate(const std::string& groupName, OnCreatedDelegate callback);
    // Keeps the (possibly empty) entry; a name without an entry is logged and answers false.
    bool RemoveOnCreatedDelegate(const std::string& groupName, int token);

private:
    std::map<std::string, std::vector<std::pair<int, OnCreatedDelegate>>> onCreatedDelegates;
    int nextToken_ = 1;
    std::map<std::string, std::shared_ptr<PoolGroup>> _groups;
    PoolGroup* common_ = nullptr;
};

} // namespace Orvane
