// Tuning values: reading "LevelRes/Vals" and the chapter list extension.

#include "foundation/tuning/Vals.h"

#include <algorithm>

#include <memory>
#include <numeric>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/tuning/M_Functions.h"

namespace {

using nlohmann::json;

// Builds the tuning values from JSON text and holds one shared object per process. Inst fills the
// slot returned by Cache on its first call: it loads and parses the asset and hands the result to
// FromJson, which passes the keys to Field together with a reader, apart from the chapter list,
// which has its own branch. The readers answer false for a value of the wrong shape, and Field
// then logs the key and leaves the default. AddLevelCountPerMap works on the finished object and
// compares its chapters with the current level count.
std::unique_ptr<Vals>& Cache() {
    static std::unique_ptr<Vals> inst;
    return inst;
}

// Only logs. The default survives because the callers write the field only after a successful
// read.
void BadField(const std::string& key) {
    engine::Debug::LogError("Vals: field \"" + key + "\" has the wrong type; default kept");
}

// Whole numbers are accepted too, so 5 is as good as 5.0 for a float field.
bool ReadFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// Stricter than ReadFloat: 3.0 is stored as a floating-point number in JSON and is refused, not
// rounded.
bool ReadInt(const json& j, int& out) {
    if (!j.is_number_integer()) return false;
    out = j.get<int>();
    return true;
}

// Any whole number other than 0 counts as true; 1.0 and the string "true" are refused.
bool ReadBool(const json& j, bool& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_number_integer()) { // 0/1 as the editor may write it
        out = j.get<int>() != 0;
        return true;
    }
    return false;
}

bool ReadString(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// A list of numbers read into floats: [a, b, ...] with at least `need` entries.
bool ReadFloats(const json& j, float* out, std::size_t need, std::size_t max) {
    // The upper bound protects the caller's buffer, since every entry of the array is copied into
    // it.
    if (!j.is_array() || j.size() < need || j.size() > max) return false;
    // All entries are checked before the first is written, so a failed read leaves the buffer as
    // it was.
    for (const json& e : j)
        if (!e.is_number()) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        out[i] = j[i].get<float>();
    return true;
}

// An object with the named float members; missing members keep their values.
bool ReadNamedFloats(const json& j, std::initializer_list<std::pair<const char*, float*>> names) {
    // A wrong member can turn up after earlier ones were already written. Callers therefore pass a
    // local array and copy it to the real target only on success.
    if (!j.is_object()) return false;
    for (const auto& [name, dst] : names) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_number()) return false;
        *dst = it->get<float>();
    }
    return true;
}

bool ReadMinMax(const json& j, ValMinMax& out) {
    // Starting from the current ends lets an object name just one of them: {"_max": 5} over 2..0
    // gives 2..5. The array form needs both.
    float v[2] = {out._min, out._max};
    if (j.is_array()) {
        if (!ReadFloats(j, v, 2, 2)) return false;
    } else if (!ReadNamedFloats(j, {{"_min", &v[0]}, {"_max", &v[1]}})) {
        return false;
    }
    out = ValMinMax(v[0], v[1]);
    return true;
}

bool ReadVector3(const json& j, engine::Vector3& out) {
    float v[3] = {out.x, out.y, out.z};
    // An array of two entries sets x and y and leaves z as it was.
    if (j.is_array() ? !ReadFloats(j, v, 2, 3)
                     : !ReadNamedFloats(j, {{"x", &v[0]}, {"y", &v[1]}, {"z", &v[2]}}))
        return false;
    out = engine::Vector3{v[0], v[1], v[2]};
    return true;
}

bool ReadColor(const json& j, engine::Color& out) {
    // Starts from opaque black and not from the current colour, so an omitted alpha means 1 and an
    // omitted channel means 0.
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (j.is_array()
            ? !ReadFloats(j, v, 3, 4)
            : !ReadNamedFloats(j, {{"r", &v[0]}, {"g", &v[1]}, {"b", &v[2]}, {"a", &v[3]}}))
        return false;
    out = engine::Color{v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadRect(const json& j, engine::Rect& out) {
    float v[4] = {out.x, out.y, out.width, out.height};
    // The array form is x, y, width, height and needs all four; the object form may leave some
    // out.
    if (j.is_array() ? !ReadFloats(j, v, 4, 4)
                     : !ReadNamedFloats(
                           j, {{"x", &v[0]}, {"y", &v[1]}, {"width", &v[2]}, {"height", &v[3]}}))
        return false;
    out = engine::Rect{v[0], v[1], v[2], v[3]};
    return true;
}

// A number is cast as it stands, while a string has to be a name that EnumParse resolves.
bool ReadColorCode(const json& j, M_ItemColor& out) {
    if (j.is_number_integer()) {
        out = static_cast<M_ItemColor>(j.get<int>());
        return true;
    }
    if (j.is_string()) {
        if (auto c = EnumParse<M_ItemColor>(j.get<std::string>())) {
            out = *c;
            return true;
        }
    }
    return false;
}

// One unreadable entry refuses the whole list, and the target is replaced only after the last
// entry was read. An empty array is valid and replaces the default with an empty list.
template <class T, class F> bool ReadList(const json& j, std::vector<T>& out, F readOne) {
    if (!j.is_array()) return false;
    std::vector<T> list;
    list.reserve(j.size());
    for (const json& e : j) {
        // Each entry starts from a fresh value, so nothing carries over from the entry before it.
        T v{};
        if (!readOne(e, v)) return false;
        list.push_back(std::move(v));
    }
    out = std::move(list);
    return true;
}

bool ReadBatSprCfg(const json& j, BatSprCfg& out) {
    if (!j.is_object()) return false;
    // Built from scratch, not from the target: keys left out take the defaults of BatSprCfg.
    BatSprCfg cfg;
    if (auto it = j.find("_color"); it != j.end() && !ReadColorCode(*it, cfg._color)) return false;
    if (auto it = j.find("_sprBase"); it != j.end() && !ReadString(*it, cfg._sprBase)) return false;
    if (auto it = j.find("_sprList"); it != j.end() && !ReadList(*it, cfg._sprList, ReadString))
        return false;
    out = std::move(cfg);
    return true;
}

bool ReadSkillManDatas(const json& j, SkillManDatas& out) {
    if (!j.is_object()) return false;
    // Works on a copy, so names left out keep their values and a wrong type among them leaves the
    // target unchanged.
    SkillManDatas d = out;
    const std::pair<const char*, std::string*> names[] = {
        {"Data_G", &d.Data_G}, {"Data_R", &d.Data_R}, {"Data_Y", &d.Data_Y},
        {"Data_B", &d.Data_B}, {"Data_V", &d.Data_V}, {"Data_O", &d.Data_O}};
    for (const auto& [name, dst] : names)
        if (auto it = j.find(name); it != j.end() && !ReadString(*it, *dst)) return false;
    out = std::move(d);
    return true;
}

// A curve as a list of keys: [time, value] pairs or {"time", "value"[, "inTangent",
// "outTangent"]} objects.
bool ReadCurve(const json& j, engine::AnimationCurve& out) {
    if (!j.is_array()) return false;
    engine::AnimationCurve curve;
    for (const json& k : j) {
        // Tangents left out are 0: [0.5, 1] becomes a key at time 0.5 with value 1 and flat
        // tangents.
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (k.is_array() ? !ReadFloats(k, v, 2, 4)
                         : !ReadNamedFloats(k, {{"time", &v[0]},
                                                {"value", &v[1]},
                                                {"inTangent", &v[2]},
                                                {"outTangent", &v[3]}}))
            return false;
        curve.AddKey(engine::Keyframe{v[0], v[1], v[2], v[3]});
    }
    // The new keys replace the old curve as a whole; they are not merged into it.
    out = std::move(curve);
    return true;
}

bool ReadPassDoorInfo(const json& j, PassDoorInfo& out) {
    if (!j.is_object()) return false;
    // Parts left out keep their values, but one wrong part refuses the whole object, including
    // parts already read into the copy.
    PassDoorInfo p = out;
    if (auto it = j.find("InPosOffset"); it != j.end() && !ReadVector3(*it, p.InPosOffset))
        return false;
    if (auto it = j.find("OutPosOffset"); it != j.end() && !ReadVector3(*it, p.OutPosOffset))
        return false;
    if (auto it = j.find("Out_Curve_Scale"); it != j.end() && !ReadCurve(*it, p.Out_Curve_Scale))
        return false;
    if (auto it = j.find("Out_Curve_Alpha"); it != j.end() && !ReadCurve(*it, p.Out_Curve_Alpha))
        return false;
    out = std::move(p);
    return true;
}

// The limit is inclusive: a chapter of 72 levels passes and one of 73 is refused.
constexpr int kMaxLevelsPerMap = 72;

// A missing key is silent, while a key that is present with null reaches the reader, fails there
// and is logged.
template <class T, class F> void Field(const json& data, const char* key, T& dst, F read) {
    auto it = data.find(key);
    if (it == data.end()) return;
    // The reader gets a copy holding the default. That gives partial objects their starting values
    // and keeps a failed read away from the real field.
    T v = dst;
    if (read(*it, v))
        dst = std::move(v);
    else
        BadField(key);
}

} // namespace

// The reference points into this object, so it is valid only as long as the object and the string
// stay unchanged.
const std::string& SkillManDatas::Of(RoleType role) const {
    switch (role) {
    case RoleType::RoleGreen:
        return Data_G;
    case RoleType::RoleYellow:
        return Data_Y;
    case RoleType::RoleBlue:
        return Data_B;
    case RoleType::RoleOrange:
        return Data_O;
    case RoleType::RoleViolet:
        return Data_V;
    default:
        return Data_R;
    }
}

Vals Vals::FromJson(const json& data) {
    Vals v;
    // An array or a bare value has no keys to look up, so it is turned away before the first find.
    if (!data.is_object()) {
        engine::Debug::LogError("Vals: the asset is not a JSON object; defaults kept");
        return v;
    }
    // ReadList needs a reader for its entries, so this binds ReadInt to give Field the
    // two-argument form it calls.
    auto ints = [](const json& j, std::vector<int>& out) { return ReadList(j, out, ReadInt); };
    Field(data, "_clearSave", v._clearSave, ReadBool);
    Field(data, "_isDebug", v._isDebug, ReadBool);
    Field(data, "_isTestMod", v._isTestMod, ReadBool);
    Field(data, "_isAiMod", v._isAiMod, ReadBool);
    Field(data, "_totalLevelCount", v._totalLevelCount, ReadInt);
    Field(data, "ScreenShotStartLevel", v.ScreenShotStartLevel, ReadInt);
    // A map lays out at most 72 levels (24 panels, each of its panel templates twice): a
    // longer chapter is refused and the default chapters are kept.
    if (auto it = data.find("_LevelCountPerMap"); it != data.end()) {
        // Read into a separate list because the length check comes after the type check, and a
        // list failing either must not touch the defaults.
        std::vector<int> chapters;
        if (!ReadList(*it, chapters, ReadInt)) {
            BadField("_LevelCountPerMap");
        } else if (auto long_ = std::find_if(chapters.begin(), chapters.end(),
                                             [](int n) { return n > kMaxLevelsPerMap; });
                   long_ != chapters.end()) {
            // Chapters are numbered from 1 in the message: [20, 80] reports chapter 2 with 80
            // levels.
            engine::Debug::LogError("Vals: chapter " +
                                    std::to_string(long_ - chapters.begin() + 1) +
                                    " of _LevelCountPerMap holds " + std::to_string(*long_) +
                                    " levels, more than the " + std::to_string(kMaxLevelsPerMap) +
                                    " a map lays out; default chapters kept");
        } else {
            v._LevelCountPerMap = std::move(chapters);
        }
    }
    Field(data, "_mapImgScale", v._mapImgScale, ReadMinMax);
    Field(data, "_mapImgScaleRange", v._mapImgScaleRange, ReadMinMax);
    Field(data, "_mapCloudPosCurve", v._mapCloudPosCurve, ReadFloat);
    Field(data, "_mapCloudBackRange", v._mapCloudBackRange, ReadMinMax);
    Field(data, "_mapScrollSpeed", v._mapScrollSpeed, ReadFloat);
    // The list is all or nothing: one bad entry makes Field keep the whole default list.
    Field(data, "_batSprCfg", v._batSprCfg, [](const json& j, std::vector<BatSprCfg>& out) {
        return ReadList(j, out, ReadBatSprCfg);
    });
    Field(data, "_adsVideoAwardDelay", v._adsVideoAwardDelay, ReadFloat);
    Field(data, "_changeSceneAniScale", v._changeSceneAniScale, ReadFloat);
    Field(data, "_giftAdsLevel", v._giftAdsLevel, ReadInt);
    Field(data, "_giftStartLevel", v._giftStartLevel, ReadInt);
    Field(data, "_giftGoldLevel", v._giftGoldLevel, ReadInt);
    Field(data, "_goldenPigLevel", v._goldenPigLevel, ReadInt);
    Field(data, "_VIPStartLevel", v._VIPStartLevel, ReadInt);
    Field(data, "_dailyBonusStartLevel", v._dailyBonusStartLevel, ReadInt);
    Field(data, "_GoldChestStartLevel", v._GoldChestStartLevel, ReadInt);
    Field(data, "_toolUnlockLevels", v._toolUnlockLevels, ints);
    Field(data, "_goldAdsDelayTimeInMin", v._goldAdsDelayTimeInMin, ReadInt);
    Field(data, "_goldAdsStartLevel", v._goldAdsStartLevel, ReadInt);
    Field(data, "_bookSpr", v._bookSpr, [](const json& j, std::vector<std::string>& out) {
        return ReadList(j, out, ReadString);
    });
    Field(data, "_maxEndLightlingTime", v._maxEndLightlingTime, ReadFloat);
    Field(
        data, "_floatScoreColors", v._floatScoreColors,
        [](const json& j, std::vector<engine::Color>& out) { return ReadList(j, out, ReadColor); });
    Field(data, "_adIconRect", v._adIconRect, ReadRect);
    Field(data, "_adVideoMax", v._adVideoMax, ReadInt);
    // A nested object is one field to Field, so a wrong name inside it is logged under the outer
    // key.
    Field(data, "_skillManData", v._skillManData, ReadSkillManDatas);
    Field(data, "haveActivity", v.haveActivity, ReadBool);
    Field(data, "haveActivityEnergy", v.haveActivityEnergy, ReadBool);
    Field(data, "goldenPigTotalAmount", v.goldenPigTotalAmount, ReadInt);
    Field(data, "goldenPigBuyAmount", v.goldenPigBuyAmount, ReadInt);
    Field(data, "coinNumPerStar", v.coinNumPerStar, ReadInt);
    Field(data, "passDoorInfo", v.passDoorInfo, ReadPassDoorInfo);
    Field(data, "StoneMakeSpeed", v.StoneMakeSpeed, ReadFloat);
    Field(data, "_noAdsGo", v._noAdsGo, ReadString);
    return v;
}

Vals& Vals::Inst() {
    auto& inst = Cache();
    if (inst) return *inst;
    // The slot is filled before loading, so after a failure the default object stays cached and
    // later calls return it without loading or logging again.
    inst = std::make_unique<Vals>();
    const auto text = engine::Resources::LoadText("LevelRes/Vals");
    if (!text) {
        // A missing asset is logged once; the game runs on the defaults.
        engine::Debug::LogError("no Vals pfb");
        return *inst;
    }
    std::string bad;
    json data = engine::ParseJson(text->text, &bad);
    // A discarded value is the JSON library's mark for a failed parse. Catching it here lets the
    // log carry the parse error instead of FromJson's message about a non-object.
    if (data.is_discarded()) {
        engine::Debug::LogError("Vals: \"LevelRes/Vals\" is " + bad + "; defaults kept");
        return *inst;
    }
    *inst = FromJson(data);
    return *inst;
}

// References obtained from Inst dangle after this, and changes made to the fields, such as an
// added chapter, are lost.
void Vals::ClearCache() {
    Cache().reset();
}

// With duplicate colours the earlier entry wins. The reference points into _batSprCfg, so changing
// that list may invalidate it.
const BatSprCfg& Vals::getBatSprCfg(M_ItemColor color) const {
    for (const BatSprCfg& cfg : _batSprCfg)
        if (cfg._color == color) return cfg;
    engine::Debug::LogError("no spr cfg : " + EnumName(color));
    // Static so that the returned reference outlives the call; all misses share this one empty
    // entry.
    static const BatSprCfg none;
    return none;
}

// Repeating the call with the same count adds nothing. Chapters of 20 and 30 with a count of 65
// gain a third of 15; the next call finds a sum of 65 and an extra of 0.
void Vals::AddLevelCountPerMap() {
    // The stored count takes part here, with _totalLevelCount handed over as the fallback, so that
    // field has to be set before this call.
    const int n = engine::Prefs::GetInt(M_Functions::HupdateFilesCount, _totalLevelCount);
    // The 0LL start value makes the addition run in long long; a plain 0 would add in int.
    const long long sum = std::accumulate(_LevelCountPerMap.begin(), _LevelCountPerMap.end(), 0LL);
    const long long extra = n - sum;
    // Only real extra levels join the list, as one new last chapter (whatever the size of
    // the chapter before it, so the list covers every level): an empty or negative chapter
    // would break the level-to-chapter arithmetic.
    if (extra > 0) _LevelCountPerMap.push_back(static_cast<int>(extra));
    // Logged even when no chapter was added; the first number is negative when the list already
    // covers more levels than the count.
    engine::Debug::Log(std::to_string(extra) +
                       "  ******LevelCountPerMap: " + std::to_string(_LevelCountPerMap.size()));
}
