/*
 * Maps names to groups and shares ownership of them. Registration runs through the group: Create
 * makes it and calls Start, which adds it to PoolManager::groups(), and a group's Destroy calls
 * Remove in the same way. Adding a group runs the callbacks stored for its name. Code that loops
 * over _groups or holds an iterator must therefore expect a group's Destroy to change the map.
 */
#include "foundation/pools/PoolGroupDict.h"

#include "engine/Debug.h"

namespace Orvane {

// A taken name is logged by Add and the registered group stays, so the returned group is in the
// dictionary only if the name was free.
std::shared_ptr<PoolGroup> PoolGroupDict::Create(const std::string& groupName) {
    auto group = std::make_shared<PoolGroup>(groupName);
    group->Start();
    return group;
}

bool PoolGroupDict::Destroy(const std::string& groupName) {
    auto it = _groups.find(groupName);
    if (it == _groups.end()) {
        engine::Debug::LogError("PoolManager: Unable to destroy '" + groupName +
                                "'. Not in PoolManager");
        return false;
    }
    std::shared_ptr<PoolGroup> keep = it->second; // the group unregisters itself
    keep->Destroy();
    return true;
}

void PoolGroupDict::DestroyAll() {
    // Each Destroy erases its own entry, which would break a loop over the map itself. The copy
    // also keeps the groups alive meanwhile.
    const auto copy = _groups;
    for (const auto& [name, group] : copy) {
        group->Destroy();
    }
    _groups.clear();
    common_ = nullptr;
}

void PoolGroupDict::Add(const std::shared_ptr<PoolGroup>& group) {
    if (!group) {
        return;
    }
    if (_groups.count(group->groupName) != 0) {
        engine::Debug::LogError("PoolManager.Add(PoolGroup group), 已经存在groupName=" +
                                group->groupName + "的PoolGroup");
        return;
    }
    // Stored before the callbacks run, so that they can already look the group up by name.
    _groups[group->groupName] = group;
    auto it = onCreatedDelegates.find(group->groupName);
    if (it != onCreatedDelegates.end()) {
        const auto callbacks = it->second; // a callback may add or remove callbacks
        for (const auto& [token, callback] : callbacks) {
            if (callback) {
                callback(*group);
            }
        }
    }
}

// Compares the object as well as the name, so a group that was refused for a duplicate name cannot
// unregister the one that holds it.
bool PoolGroupDict::Remove(PoolGroup& group) {
    auto it = _groups.find(group.groupName);
    if (it == _groups.end() || it->second.get() != &group) {
        engine::Debug::LogError("PoolManager: Unable to remove '" + group.groupName +
                                "'. GroupPool not in PoolManager");
        return false;
    }
    // Cleared before the erase, which may release the last reference and leave common_ dangling.
    if (common_ == &group) {
        common_ = nullptr;
    }
    _groups.erase(it);
    return true;
}

bool PoolGroupDict::ContainsKey(const std::string& groupName) const {
    return _groups.count(groupName) != 0;
}

bool PoolGroupDict::TryGetValue(const std::string& groupName,
                                std::shared_ptr<PoolGroup>& group) const {
    auto it = _groups.find(groupName);
    if (it == _groups.end()) {
        group = nullptr;
        return false;
    }
    group = it->second;
    return true;
}

PoolGroup* PoolGroupDict::operator[](const std::string& groupName) const {
    auto it = _groups.find(groupName);
    if (it == _groups.end()) {
        engine::Debug::LogError("A PoolGroup with the name '" + groupName +
                                "' not found. \nPools=" + "Orvane.PoolGroupDict");
        return nullptr;
    }
    return it->second.get();
}

PoolGroup& PoolGroupDict::common() {
    if (common_ != nullptr) {
        return *common_;
    }
    static const std::string kName = "CommonPoolGroup";
    if (!ContainsKey(kName)) {
        Create(kName);
    }
    // Relies on Create having registered the group in this dictionary; at throws std::out_of_range
    // if the name is absent.
    common_ = _groups.at(kName).get();
    return *common_;
}

// Looked up by name on each call, so Remove has no stored pointer to reset for it.
PoolGroup& PoolGroupDict::war() {
    static const std::string kName = "WarPoolGroup";
    if (!ContainsKey(kName)) {
        Create(kName);
    }
    return *_groups.at(kName);
}

// Tokens come from one counter for all names, so no two match. A group that is already registered
// does not trigger the new callback.
int PoolGroupDict::AddOnCreatedDelegate(const std::string& groupName, OnCreatedDelegate callback) {
    const int token = nextToken_++;
    onCreatedDelegates[groupName].emplace_back(token, std::move(callback));
    return token;
}

// True means that the name has an entry, even when no callback in it carries the token.
bool PoolGroupDict::RemoveOnCreatedDelegate(const std::string& groupName, int token) {
    auto it = onCreatedDelegates.find(groupName);
    if (it == onCreatedDelegates.end()) {
        engine::Debug::LogError("No OnCreatedDelegates found for PoolGroup name '" + groupName +
                                "'.");
        return false;
    }
    auto& list = it->second;
    for (auto cb = list.begin(); cb != list.end(); ++cb) {
        if (cb->first == token) {
            list.erase(cb);
            break;
        }
    }
    return true;
}

} // namespace Orvane
