// Collection, vector, colour, scene-object and user-data helpers.

#include <cmath>
#include <random>
#include <unordered_map>

#include "engine/Clock.h"
#include "engine/Object.h"
#include "foundation/helpers/Common_Expand.h"

namespace {

// Keyed by a reference that turns empty once its object is destroyed; the entry itself stays until
// gc() removes it.
std::unordered_map<engine::Ref<engine::GameObject>, std::any>& UserDataDict() {
    static std::unordered_map<engine::Ref<engine::GameObject>, std::any> dict(128);
    return dict;
}

constexpr float kDeg2Rad = 0.017453292f;

} // namespace

const std::string* Common_Expand::ElementAt(const std::vector<std::string>& array, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return nullptr;
    return &array[static_cast<std::size_t>(index)];
}

// Draws without putting back, filling out from the end: with {5, 8, 9} and a first pick of 0,
// out[2] becomes 5 and {8, 9} remain. Equal values in the input are kept.
std::vector<int> Common_Expand::randomList_Int(const std::vector<int>& a) {
    std::vector<int> remaining = a;
    std::vector<int> out(a.size());
    // Seeded from the engine's clock, which a test or a replay can set.
    std::mt19937 gen(static_cast<std::mt19937::result_type>(engine::Clock::Ticks()));
    // The test comes before the decrement, so pos runs from size - 1 down to 0, and an empty list
    // never reaches the size() - 1 below, which would wrap.
    for (std::size_t pos = out.size(); pos-- > 0;) {
        std::uniform_int_distribution<std::size_t> pick(0, remaining.size() - 1);
        const std::size_t i = pick(gen);
        out[pos] = remaining[i];
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

// The angle is in degrees; a positive one turns x towards y, so (1, 0) by 90 gives about (0, 1).
engine::Vector2 Common_Expand::rotate(engine::Vector2 v, float angle) {
    const float a = angle * kDeg2Rad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

engine::Vector3 Common_Expand::rotateZ(engine::Vector3 v, float angle) {
    const engine::Vector2 r = rotate(engine::Vector2{v.x, v.y}, angle);
    return {r.x, r.y, v.z};
}

void Common_Expand::parseWithoutA(const engine::Color& newColor, engine::Color& target) {
    // Near-black counts as no colour and leaves target as it was: 1/255 is about 0.004 and falls
    // under the limit, 2/255 does not.
    if (newColor.r < 0.005f && newColor.g < 0.005f && newColor.b < 0.005f) return;
    target.r = newColor.r;
    target.g = newColor.g;
    target.b = newColor.b;
}

void Common_Expand::destroy(engine::GameObject* obj) {
    engine::Destroy(obj);
}

// Reaches direct children only, and leaves alone those already in the wanted state.
void Common_Expand::setChildrenActive(engine::GameObject* obj, bool active) {
    if (obj == nullptr || !obj->alive()) return;
    engine::Transform& t = obj->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i)->gameObject();
        if (child.activeSelf() != active) child.SetActive(active);
    }
}

std::any Common_Expand::getUserdata(engine::GameObject* obj, std::any def) {
    if (obj == nullptr) return def;
    auto& dict = UserDataDict();
    auto it = dict.find(engine::Ref<engine::GameObject>(obj));
    return it == dict.end() ? def : it->second;
}

void Common_Expand::setUserdata(engine::GameObject* obj, std::any value) {
    if (obj == nullptr || !obj->alive()) return;
    UserDataDict()[engine::Ref<engine::GameObject>(obj)] = std::move(value);
}

void Common_Expand::gc() {
    auto& dict = UserDataDict();
    std::erase_if(dict, [](const auto& entry) { return !entry.first; });
}
