/*
 * Reads and writes flags and time stamps in the saved preferences, and keeps one persistent object
 * that carries named singleton components. A request for a name goes to the map of live components
 * first and, failing that, to a table of factories that add the component to the container, which
 * is itself made on demand. A new container or a reset empties the component map but keeps the
 * factories. On quit the container is destroyed before the hearts are handled.
 */
#include "foundation/saved/M_GameData.h"

#include <charconv>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000LL;

engine::Ref<engine::GameObject>& ContainerRef() {
    static engine::Ref<engine::GameObject> container;
    return container;
}

std::map<std::string, engine::Ref<engine::Component>>& SingletonMap() {
    static std::map<std::string, engine::Ref<engine::Component>> map;
    return map;
}

std::map<std::string, M_GameData::InstanceFactory>& Factories() {
    // Built on first call, so a registration from a static initialiser in another source file
    // finds the table ready.
    static std::map<std::string, M_GameData::InstanceFactory> factories = {
        {"LevelSounds",
         [](engine::GameObject& go) -> engine::Component& {
             return go.AddComponent<LevelSounds>();
         }},
    };
    return factories;
}

// Whole local seconds since 0001-01-01 (the date-time's ticks / 10^7).
int64_t YearOneSeconds() {
    return engine::Clock::Ticks() / kTicksPerSecond;
}

} // namespace

// ---- encodings ------------------------------------------------------------------------------

bool M_GameData::GetFlagIsOne(std::string_view key, int def) {
    // Stricter than GetFlagNonZero: a stored 2 is false here and true there. Values written by
    // SetFlag are 0 or 1, on which both agree.
    return engine::Prefs::GetInt(key, def) == 1;
}

bool M_GameData::GetFlagNonZero(std::string_view key, int def) {
    return engine::Prefs::GetInt(key, def) != 0;
}

void M_GameData::SetFlag(std::string_view key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

int64_t M_GameData::ParseStamp(std::string_view text) {
    int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be one number in range. Empty text, "12x", a leading space or plus sign,
    // and an overflow all log an error and give 0.
    if (ec != std::errc() || ptr != last) {
        engine::Debug::LogError("M_GameData: saved time stamp is not a number: \"" +
                                std::string(text) + "\"");
        return 0;
    }
    return value;
}

int64_t M_GameData::GetStamp(std::string_view key) {
    // A key never saved reads as "0", so it gives 0 without an error in the log.
    return ParseStamp(engine::Prefs::GetString(key, "0"));
}

void M_GameData::SetStamp(std::string_view key, int64_t stamp) {
    engine::Prefs::SetString(key, std::to_string(stamp));
}

void M_GameData::SetStampNow(std::string_view key) {
    // Local seconds since 1970, rounded to the nearest second, halves to even.
    SetStamp(key, static_cast<int64_t>(std::nearbyint(engine::Clock::Now())));
}

float M_GameData::GetHeartStampNow() {
    const int64_t ticks = engine::Clock::Ticks();
    // Keeps the last seven digits of the seconds: 63900000123 s becomes 123. The value starts
    // again from 0 every 10000000 seconds, so later stamps can be smaller than earlier ones.
    // Staying below 10000000 also lets a float hold it exactly.
    const int64_t stamp = ticks / kTicksPerSecond - (ticks / 100000000000000LL) * kTicksPerSecond;
    return static_cast<float>(stamp);
}

int64_t M_GameData::GetWeekNumberNow() {
    const double now = engine::Clock::Now();
    const engine::Clock::Date today = engine::Clock::ToDate(now);
    // The factor leaves three digits for the week: year 2024 and week 7 give 2024007.
    return static_cast<int64_t>(today.year) * 1000 + M_Functions::GetIso8601WeekOfYear(now);
}

int64_t M_GameData::GetYearOneSecondsNow() {
    return YearOneSeconds();
}

int M_GameData::CheckYearMonthValid(int yyyymm) {
    // Carries only a month of 13 into the next year: 202413 becomes 202501. Other values, 202414
    // among them, come back unchanged.
    if (yyyymm % 100 == 13) {
        return (yyyymm / 100 + 1) * 100 + 1;
    }
    return yyyymm;
}

void M_GameData::ResetRuntimeValues() {
    m_Name = "GameData";
    m_IsDestroying = false;
    priceDic.clear();
    onLevelWinEvent = nullptr;
    IsHeartEmpty = true;
    starNumTransferToCoin = 0;
    starNumPreviousOnLevel = 0;
    isChallengeMod = false;
    isModGrow = false;
    m_PreItemUse = {};
    curGameUseTool_Hammer = 0;
    curGameUseTool_FlyBroom = 0;
    curGameUseTool_MagicCap = 0;
    m_NoAdsTime = 604800;
    CanDailyBonusShow = false;
    isAlreadyShowNovice = true;
    isAlreadyShowWeekly = true;
    isAlreadyFail = false;
    isAlreadyFailForWeekly = false;
    SkinSaleActivityCode_Summer = 1;
    specialSaleState = true;
    GoldAdsMaxCount = 5;
    isTall = false;
    tmpStringBuilder.clear();
    M_Messages.clear();
    m_UnFullStarLevelList.clear();
    bCanShowChallengeUnFullLevel = false;
    isOpenActvivtyEnergyPopup = false;
    isOpenMonthlyActivityCalendarPopup = false;
    bFirstOpenMontlyUI = false;
    bNeedShowDoubleSweetUI = false;
    m_bGotValentineDayHeart = false;
    m_bIsAutoOpenValentineUI = false;
    // The object is only forgotten here, not destroyed. The next getInstance makes a new
    // container.
    ContainerRef() = {};
    SingletonMap().clear();
}

// ---- the "GameData" object and its singletons ------------------------------------------------

engine::GameObject* M_GameData::Container() {
    return ContainerRef().get();
}

engine::GameObject& M_GameData::CreateContainer() {
    engine::Debug::Log("Create GameData.");
    engine::GameObject& go = engine::GameObject::Create(m_Name);
    // Set before the component is added, so that a getInstance call made during Awake finds this
    // container instead of making another. The map is emptied first for the same reason: a
    // singleton made then stays listed.
    ContainerRef() = engine::Ref<engine::GameObject>(go);
    SingletonMap().clear();
    go.AddComponent<M_GameData>();
    return go;
}

void M_GameData::RegisterInstanceType(const std::string& name, InstanceFactory factory) {
    Factories()[name] = std::move(factory);
}

engine::Component* M_GameData::getInstance(const std::string& name) {
    engine::GameObject* container = Container();
    if (container == nullptr) {
        container = &CreateContainer();
    }
    auto& map = SingletonMap();
    auto it = map.find(name);
    // An entry whose component has been destroyed counts as missing, so the factory runs again and
    // the entry is replaced.
    if (it == map.end() || !it->second) {
        auto factory = Factories().find(name);
        // An unknown name gives a warning and null, but the container made above stays.
        if (factory == Factories().end() || !factory->second) {
            engine::Debug::LogWarning("GameData Type ERROR! (" + name + ")");
            return nullptr;
        }
        engine::Component& component = factory->second(*container);
        map[name] = engine::Ref<engine::Component>(component);
        return &component;
    }
    return it->second.get();
}

// Asks without creating: neither the container nor the component is made, and a destroyed
// component counts as not created.
bool M_GameData::IsCreatedInstance(const std::string& name) {
    if (Container() == nullptr) {
        return false;
    }
    auto it = SingletonMap().find(name);
    return it != SingletonMap().end() && static_cast<bool>(it->second);
}

void M_GameData::RemoveInstance(const std::string& name) {
    if (Container() == nullptr) {
        return;
    }
    auto& map = SingletonMap();
    auto it = map.find(name);
    if (it == map.end()) {
        return;
    }
    if (it->second) {
        engine::Destroy(*it->second);
    }
    // The entry goes even when its component was already gone. A later getInstance for the name
    // builds a new one.
    map.erase(it);
}

void M_GameData::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    ConstructUnFullStarLevelData();
}

void M_GameData::Start() {
    CallIapConsumeDetails();
}

void M_GameData::OnApplicationQuit() {
    // Without a container the destroying flag is left as it was, while the hearts are handled in
    // either case.
    if (engine::GameObject* container = Container()) {
        engine::Destroy(*container);
        ContainerRef() = {};
        SingletonMap().clear();
        m_IsDestroying = true;
    }
    HandleQuitHearts();
}
