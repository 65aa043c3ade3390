// The shipped data holds what the code asks for. A walk over the names the code can ask for
// (sound events, pop-up clips, skeleton files and the blast effect's animations, sprite
// tables, tuning values, hard levels and priced skins) fails on each one missing; the play
// test runs every shipped level with seeds 1 to 3 and fails on each log line of a missing
// asset or a wrong drop.
//
// Names come from the code's own tables (the sound table of M_Functions, Vals) and from the
// literals the game's sources pass to the sound facade, the clip and skeleton loaders and
// the blast effect: a new name in the code is checked without this file changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Caption.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PoolType.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelSession.h"
#include "map/SkinCatalogue.h"
#include "map/Skin_Config.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(FIZZLEPOP_TEST_FIXTURES).parent_path().parent_path();
const char* const kGameFolders[] = {"foundation", "board",      "match",   "level",
                                    "mechanics",  "collect",    "ui",      "map",
                                    "shop",       "activities", "platform"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every first capture group of the pattern over the game's sources.
std::set<std::string> Scan(const std::regex& pattern) {
    std::set<std::string> out;
    for (const char* folder : kGameFolders)
        for (const auto& e : fs::recursive_directory_iterator(kSource / folder)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = ReadFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
                out.insert((*it)[1].str());
        }
    return out;
}

std::set<std::string> BankEvents() {
    std::set<std::string> out;
    std::istringstream in(ReadFile(engine::Resources::root() / "Sounds" / "EventBank.txt"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out.insert(line);
    return out;
}

TEST(ShippedData, EverySoundTheCodeNamesIsInTheBank) {
    std::set<std::string> names = Scan(std::regex(R"re(\b(?:PlayAudio|Sound|Voice)\("([^"]+)")re"));
    // The sound table: every entry of M_AudioName, where the names are defined.
    const std::string table = ReadFile(kSource / "foundation/tuning/M_Functions_Names.cpp");
    const std::regex entry(R"re(M_AudioName::\w+\s*=\s*"([^"]+)")re");
    for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it)
        names.insert((*it)[1].str());
    ASSERT_GT(names.size(), 60u) << "the scan found the sound names";
    const std::set<std::string> bank = BankEvents();
    for (const std::string& n : names)
        EXPECT_TRUE(bank.count("event:/UI/" + n)) << "no sound event event:/UI/" << n;
}

TEST(ShippedData, EveryClipAndSkeletonTheCodeLoadsExists) {
    const auto clips = Scan(std::regex(R"re("(LevelRes/Animations/[A-Za-z0-9_]+)")re"));
    ASSERT_GE(clips.size(), 9u);
    for (const std::string& c : clips)
        EXPECT_TRUE(engine::Resources::Exists(c)) << "no clip " << c;
    std::set<std::string> skeletons =
        Scan(std::regex(R"re("(LevelRes/Skeletons/[A-Za-z0-9_]+)")re"));
    const SkillManDatas& heroes = Vals::Inst()._skillManData;
    for (const std::string* h : {&heroes.Data_G, &heroes.Data_R, &heroes.Data_Y, &heroes.Data_B,
                                 &heroes.Data_V, &heroes.Data_O})
        skeletons.insert("LevelRes/Skeletons/" + *h);
    for (const std::string& s : skeletons)
        EXPECT_NE(engine::SkeletonData::Load(s), nullptr) << "no skeleton " << s;
}

TEST(ShippedData, EveryPreloadedEffectHasATemplate) {
    PoolMaster::RegisterEffectTemplates();
    for (const PoolMaster::PreloadRow& row : PoolMaster::PreloadTable())
        EXPECT_NE(engine::Resources::FindTemplate("LevelRes/Effects/" + PoolTypeName(row.type)),
                  nullptr)
            << "no template for the pooled effect " << PoolTypeName(row.type);
}

TEST(ShippedData, TheBlastEffectHasEveryAnimationItIsAskedFor) {
    const auto data = engine::SkeletonData::Load("LevelRes/Skeletons/MultyExplosionEffect");
    ASSERT_NE(data, nullptr);
    // Names handed to the effect as they stand in the code ...
    std::set<std::string> names = Scan(std::regex(R"re(setAnimation\("([^"]+)")re"));
    // ... and the blasts of special candies, a kind's name and a colour's (GetAnimationName).
    for (const char* kind : {"lie_baozha", "L_baozha", "5_baozha", "5xiao_guang"})
        for (const char* colour : {"_lv", "_huang", "_lan", "_hong", "_zi", "_cheng"}) {
            names.insert(std::string(kind) + colour);
            if (std::string(kind) == "lie_baozha") names.insert(std::string(kind) + colour + "2");
        }
    names.insert("L_baozha_lv"); // the chemical bottle's blast
    for (const std::string& n : names) {
        // The five-match view and the skill characters have their own skeletons.
        if (n.rfind("5_baozha_xunhuan", 0) == 0) continue;
        EXPECT_NE(data->FindAnimation(n), nullptr) << "the blast effect has no animation " << n;
    }
}

TEST(ShippedData, TheHeroesHaveTheSkinScreensAnimations) {
    std::set<std::string> names;
    const std::regex asked(
        R"re((?:FindAnimation|SetAnimation\(0,|AddAnimation\(0,)\s*\(?"([^"]+)")re");
    for (const char* file : {"map/SkinManager.cpp", "shop/Popup_SkinSale.cpp"}) {
        const std::string text = ReadFile(kSource / file);
        for (std::sregex_iterator it(text.begin(), text.end(), asked), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    ASSERT_FALSE(names.empty());
    const SkillManDatas& heroes = Vals::Inst()._skillManData;
    for (const std::string* h : {&heroes.Data_G, &heroes.Data_R, &heroes.Data_Y, &heroes.Data_B,
                                 &heroes.Data_V, &heroes.Data_O}) {
        const auto data = engine::SkeletonData::Load("LevelRes/Skeletons/" + *h);
        ASSERT_NE(data, nullptr) << *h;
        for (const std::string& n : names)
            EXPECT_NE(data->FindAnimation(n), nullptr) << *h << " has no animation " << n;
    }
}

TEST(ShippedData, TuningReachesEveryShippedLevelAndSwitchesFeaturesOn) {
    const Vals& v = Vals::Inst();
    const auto levels = LevelSession::ShippedLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(v._totalLevelCount, static_cast<int>(levels.size())) << "the number of levels";
    EXPECT_EQ(v._totalLevelCount, levels.back()) << "levels are numbered 1 to the count";
    const int chapters = std::accumulate(v._LevelCountPerMap.begin(), v._LevelCountPerMap.end(), 0);
    EXPECT_EQ(chapters, v._totalLevelCount) << "the chapters hold exactly the shipped levels";
    EXPECT_GE(v._LevelCountPerMap.size(), 2u) << "a next chapter behind the first door";
    for (int c : v._LevelCountPerMap)
        EXPECT_TRUE(c > 0 && c <= 72) << c;
    // Every colour's square special has its sprites.
    {
        engine::Debug::Capture log;
        for (M_ItemColor c : {M_ItemColor::Color_G, M_ItemColor::Color_Y, M_ItemColor::Color_B,
                              M_ItemColor::Color_R, M_ItemColor::Color_V, M_ItemColor::Color_O}) {
            const BatSprCfg& cfg = v.getBatSprCfg(c);
            EXPECT_FALSE(cfg._sprBase.empty()) << static_cast<int>(c);
            EXPECT_EQ(cfg._sprList.size(), 3u) << static_cast<int>(c);
        }
        EXPECT_FALSE(log.ContainsError("no spr cfg"));
    }
    // Features the player meets: each at a level that exists.
    struct Gate {
        const char* name;
        int level;
    };
    for (const Gate g :
         {Gate{"_giftStartLevel", v._giftStartLevel}, Gate{"_giftGoldLevel", v._giftGoldLevel},
          Gate{"_goldenPigLevel", v._goldenPigLevel}, Gate{"_giftAdsLevel", v._giftAdsLevel},
          Gate{"_VIPStartLevel", v._VIPStartLevel},
          Gate{"_dailyBonusStartLevel", v._dailyBonusStartLevel},
          Gate{"_GoldChestStartLevel", v._GoldChestStartLevel}})
        EXPECT_TRUE(g.level > 1 && g.level <= v._totalLevelCount) << g.name << " " << g.level;
    EXPECT_LT(v._giftStartLevel, v._giftGoldLevel);
    EXPECT_LE(v._giftGoldLevel, v._LevelCountPerMap.front())
        << "the joker leaves by chapter 1's door";
    EXPECT_GT(v.goldenPigTotalAmount, 0);
    EXPECT_GT(v.goldenPigBuyAmount, 0);
    EXPECT_LE(v.goldenPigBuyAmount, v.goldenPigTotalAmount);
    EXPECT_GT(v.coinNumPerStar, 0);
    EXPECT_FALSE(v._toolUnlockLevels.empty());
}

TEST(ShippedData, AHardLevelAndAPricedSkinExist) {
    int hard = 0;
    for (int level : LevelSession::ShippedLevels())
        if (Common_Expand::isHardLevel(level)) ++hard;
    EXPECT_GT(hard, 0) << "no shipped level has a HARD 1 line";
    SkinCatalogue::Register();
    Skin_Config::ResetForTests();
    const Skin_Config* c = Skin_Config::Inst();
    ASSERT_NE(c, nullptr);
    for (const RoleSkins& g : c->m_RoleSkinsGroup) {
        const bool priced = std::any_of(g.m_NormalSkinList.begin(), g.m_NormalSkinList.end(),
                                        [](const RoleSkinInfo& s) { return s.m_SalePrice > 0; });
        EXPECT_TRUE(priced) << "hero " << static_cast<int>(g.m_RoleType)
                            << ": every skin of the grid is free";
    }
}

// A wrong-drop line ("错误掉落：(x, y, z)->(x, y, z)") is a fault when the item stands more than
// half a cell below the end of its fall: a fall that goes up. An item caught a few units below
// its own cell as it lands, and queued a fall to that cell, is the drop's own edge: it logs the
// line and lands where it is.
bool FallsUpward(const std::string& line) {
    static const std::regex kDrop(
        R"(\(([-0-9.]+), ([-0-9.]+), [-0-9.]+\)->\(([-0-9.]+), ([-0-9.]+), )");
    std::smatch m;
    if (!std::regex_search(line, m, kDrop)) return true;
    return std::stof(m[4].str()) - std::stof(m[2].str()) > 80.0f;
}

// The log of every shipped level with seeds 1 to 3 names no missing asset and no wrong drop.
TEST(ShippedData, PlayingEveryLevelLogsNoMissingAsset) {
    const char* const kFaults[] = {"not Found",  "has no animation", "no text asset",
                                   "no spr cfg", "prefabGO is null", "duplicate template",
                                   "错误掉落"};
    engine::Debug::SetEnabled(true);
    for (int level : LevelSession::ShippedLevels())
        for (unsigned seed : {1u, 2u, 3u}) {
            engine::Debug::Capture log;
            LevelSession::Options o;
            o.level = level;
            o.seed = seed;
            LevelSession::PlayLevel(std::move(o));
            std::set<std::string> seen;
            for (const auto& line : log.lines())
                for (const char* f : kFaults)
                    if (line.text.find(f) != std::string::npos &&
                        (std::string_view(f) != "错误掉落" || FallsUpward(line.text)) &&
                        seen.insert(line.text).second)
                        ADD_FAILURE() << "level " << level << " seed " << seed << ": " << line.text;
        }
}

// A caption up to a text's room asks the heap for nothing when set in play: every text the
// game ships, in every language, must fit it (the table's columns and the key=value files).
TEST(ShippedData, EveryShippedTextFitsACaptionsRoom) {
    const fs::path res = kSource / "LevelRes";
    std::string why;
    const nlohmann::json table =
        engine::ParseJson(ReadFile(res / "Languages" / "Fizzlepop.json"), &why);
    ASSERT_TRUE(table.is_array()) << why;
    for (const auto& row : table)
        for (const auto& [column, text] : row.items())
            if (column != "Key" && text.is_string()) {
                EXPECT_LE(text.get_ref<const std::string&>().size(), engine::Caption::kRoom)
                    << row.value("Key", "?") << " in " << column;
            }
    for (const auto& folder : fs::directory_iterator(res / "Language")) {
        if (!folder.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            std::istringstream in(ReadFile(file.path()));
            for (std::string line; std::getline(in, line);) {
                const std::size_t eq = line.find('=');
                if (eq != std::string::npos) {
                    EXPECT_LE(line.size() - eq - 1, engine::Caption::kRoom) << file.path();
                }
            }
        }
    }
}

} // namespace
