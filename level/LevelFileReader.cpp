// The level file reader.
//
// Sections:
//   Reader state and failure
//   Header keys
//   Goal slots
//   Matrix sections and cell hooks
//   After the last line: belts, gum chains, flower strings, coco fields, layers, goals
#include "level/LevelFileReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "board/Cells.h"

// Turns a level's text into a LevelReadResult. Run sends a line that begins with a known key to
// Header and other lines to Row; a section key decides which matrix the following rows fill. Many
// keys act on flags set by earlier lines, so the order of lines in the file matters. AfterLastLine
// then checks portals and belts and builds the chains that need the whole board. A broken rule
// throws a Failure, which ReadLevelText turns into an error with blank data. Goal panel calls and
// log messages are queued in the result, not carried out here.
int FlowerConnectionMask(int direction) {
    switch (direction) {
    case 1:
        return 1000;
    case 2:
        return 100;
    case 3:
        return 10;
    case 4:
        return 1;
    case 5:
        // Directions 5 to 7 are sums of the single ones: 5 is 1000 + 100 (up and down), 6 is 10 +
        // 1 (left and right) and 7 is all four.
        return 1100;
    case 6:
        return 11;
    case 7:
        return 1111;
    case 8:
        return 0;
    case 9:
        return -1111;
    default:
        return 0;
    }
}

// Maps a goal code to the icon number sent with ResetCondition. -1 means no icon, and
// PhaseCollections then queues no reset for the slot; code 12, for example, is an accepted goal
// but ends here at -1.
int GoalIconOf(int code) {
    switch (code) {
    case 1:
        return 3;
    case 2:
        return 7;
    case 3:
        return 2;
    case 4:
        return 5;
    case 7:
        return 5;
    case 5:
        return 6;
    case 6:
        return 4;
    case 8:
    case 9:
        return 0;
    case 10:
        return 9;
    case 11:
        return 10;
    case 13:
        return 11;
    case 14:
        return 13;
    case 15:
        return 14;
    case 16:
        return 15;
    case 34:
        return 24;
    case 36:
        return 16;
    case 37:
        return 17;
    case 38:
        return 20;
    case 39:
        return 18;
    case 44:
        return 19;
    case 48:
        return 35;
    case 54:
        return 21;
    case 61:
        return 22;
    case 67:
        return 23;
    case 68:
        return 13;
    case 69:
        return 25;
    case 70:
        return 27;
    case 71:
        return 26;
    case 73:
    case 74:
    case 75:
        return 28;
    case 76:
        return 29;
    case 79:
        return 30;
    case 80:
        return 31;
    case 84:
        return 33;
    case 88:
        return 32;
    case 91:
        return 34;
    case 98:
        return 36;
    case 99:
        return 37;
    case 100:
        return 38;
    case 101:
        return 39;
    default:
        return -1;
    }
}

namespace {

using LevelText::ParseFloat;
using LevelText::ParseInt;
using LevelText::Split;
using LevelText::Trim;

// Guards the cast to Collections in PhaseCollections: a code outside this set rejects the file. A
// new goal code has to be added here first, and to GoalIconOf and GoalTextKey if it needs an icon
// or a text.
bool IsCollectionsCode(int code) {
    static const std::set<int> codes = {
        0,  1,  2,  3,  4,   5,   6,    7,    8,    9,    10,   11,   12,   13,   14,  15, 16,
        34, 35, 36, 37, 38,  39,  40,   44,   48,   54,   55,   56,   57,   58,   59,  61, 62,
        63, 64, 65, 66, 67,  68,  69,   70,   71,   72,   73,   74,   75,   76,   79,  80, 84,
        88, 91, 98, 99, 100, 101, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900};
    return codes.count(code) != 0;
}

// LanguageText keys of the goal texts.
int GoalTextKey(int code) {
    // Codes 1 to 7 share one text, so a level with several of them names it once; GoalText drops
    // the repeats.
    if (code >= 1 && code <= 7) return 40; // Goals_Candies
    switch (code) {
    case 8:
    case 9:
        return 42; // Goals_Bears
    case 10:
        return 43; // Goals_Kittenbiscuit
    case 13:
        return 45; // Goals_Lollipops
    case 14:
        return 46; // Goals_Bird
    case 15:
        return 44; // Goals_Cookies
    case 16:
        return 41; // Goals_Chocolates
    case 36:
        return 47; // Goals_CookieDog
    case 37:
        return 49; // Goals_Pearl
    case 38:
        return 50; // Goals_Macaron
    case 39:
        return 48; // Goals_CookieClown
    case 44:
        return 51; // Goals_IceCreamCandy
    case 54:
        return 52; // Goals_Marshmallow_Color
    case 61:
        return 53; // Goals_Chocolate_Color
    case 67:
        return 54; // Goals_BottleCandy
    default:
        // -1 makes GoalText use its fixed fallback word instead of looking a text up.
        return -1;
    }
}
// Key of the words that AfterLastLine puts in front of the joined goal texts.
constexpr int kGoalsCollectKey = 39;

using cells::InBounds;

// Belt directions: two digits, the side items come from and the side they leave to.
bool IsBeltDirection(int dir) {
    // The accepted values are the twelve pairs of two different sides, plus 0 for no direction. 12
    // enters from above and leaves below; 11 is refused because it would leave where it came in.
    switch (dir) {
    case 0:
    case 12:
    case 13:
    case 14:
    case 21:
    case 23:
    case 24:
    case 31:
    case 32:
    case 34:
    case 41:
    case 42:
    case 43:
        return true;
    default:
        return false;
    }
}
// One step towards a side: 1 up, 2 down, 3 left, 4 right, with y growing upwards. Other values
// give no movement, so a walk has to rule them out before it steps or it would stay on its cell.
LevelCell SideUnit(int side) {
    switch (side) {
    case 1:
        return {0, 1};
    case 2:
        return {0, -1};
    case 3:
        return {-1, 0};
    case 4:
        return {1, 0};
    default:
        return {0, 0};
    }
}

// The matrix that Row currently fills. It stays in force until another section key is read; keys
// such as ITR or PREL between rows don't change it.
enum class Section { Upper, Bottom, Top, CrossWall, PassDoor, DoorOut, PassLine, TataGum };

struct Failure {
    int line;
    std::string reason;
};

// ---------------------------------------------------------------------------------------
// Reader state and failure

class Reader {
public:
    // d_ refers to the data inside the result, so what is parsed before a failure is already in
    // there and ReadLevelText has to wipe it. The context and the result must outlive the reader.
    Reader(const LevelReadContext& ctx, LevelReadResult& out)
        : ctx_(ctx), out_(out), d_(out.data) {}

    // Meant for one call per Reader, since the row counters and the section carry on from where
    // they stopped.
    void Run(std::string_view text);

private:
    const LevelReadContext& ctx_;
    LevelReadResult& out_;
    LevelData& d_;
    int line_ = 0;    // line being read, for failures
    int gumLine_ = 0; // the "TATAGUM" line, named by failures of the chains it heads

    // Starting at Upper lets a file open with its board rows and no section key.
    Section section_ = Section::Upper;
    bool anyHeader_ = false; // a section header was read (rows before it are "before any header")
    // Rows read so far in each matrix. The count also gives the row its height on the board, and a
    // section key does not reset it, so a section opened twice continues below its earlier rows.
    int upperRows_ = 0, bottomRows_ = 0, topRows_ = 0, crossRows_ = 0;
    int doorRows_ = 0, doorOutRows_ = 0, lineRows_ = 0, gumRows_ = 0;
    // Groups taken from CS lines so far, across the whole file. It is also the next index into
    // m_CollegeSkills.
    int collegeGroups_ = 0;

    // Being noreturn, it lets the parse helpers dereference their optional straight after the
    // check.
    [[noreturn]] void Fail(std::string reason) { throw Failure{line_, std::move(reason)}; }
    void Log(std::string text) {
        out_.messages.push_back({LevelReadMessage::Kind::Log, std::move(text)});
    }
    void LogError(std::string text) {
        out_.messages.push_back({LevelReadMessage::Kind::Error, std::move(text)});
    }
    // Queued in file order. The order counts, because a later call for the same slot may replace
    // an earlier one.
    void Panel(GoalPanelCall call) { out_.panelCalls.push_back(call); }

    int Int(const std::string& field, const char* what) {
        auto v = ParseInt(field);
        if (!v) Fail(std::string(what) + " is not a whole number: \"" + field + "\"");
        return *v;
    }
    int IntAt(const std::vector<std::string>& f, std::size_t i, const char* what) {
        if (i >= f.size()) Fail(std::string(what) + " is missing");
        return Int(f[i], what);
    }
    float Float(const std::string& field, const char* what) {
        auto v = ParseFloat(field);
        if (!v) Fail(std::string(what) + " is not a number: \"" + field + "\"");
        return *v;
    }
    int NonNegative(int v, const char* what) {
        if (v < 0) Fail(std::string(what) + " must not be negative");
        return v;
    }
    // Accepts 0 to 8, so a value that has passed can be used as a column or row of the board.
    int Coordinate(const std::string& field, const char* what) {
        int v = Int(field, what);
        if (v < 0 || v > 8) Fail(std::string(what) + " " + std::to_string(v) + " is off the board");
        return v;
    }
    // Checks the minimum only; surplus fields are left to the key to use or ignore.
    void NeedFields(const std::vector<std::string>& f, std::size_t n, const char* key) {
        if (f.size() < n)
            Fail(std::string(key) + " needs " + std::to_string(n) + " fields, has " +
                 std::to_string(f.size()));
    }

    void Header(const std::string& key, const std::string& line);
    void Row(const std::string& line);
    void UpperRow(const std::string& line, int row, bool beforeAnyHeader);
    void PieceAt(int state, int x, int y, int w, int h);
    void PhaseCollections(const std::vector<std::string>& f, int slot);
    void GoalText(int code, bool first);
    void Guide(const std::string& value);
    void AfterLastLine();
    void CheckBelts();
    void CheckPortals();
    void BuildGumChains();
    void BuildFlowerStrings();
};

// Keys in test order: the first key a line begins with decides.
const std::vector<std::string>& HeaderKeys() {
    // The match is by prefix, so a new key that begins with an existing one must stand before it.
    // None of the present keys begins with another.
    static const std::vector<std::string> keys = {"GM",
                                                  "LMT",
                                                  "SSC",
                                                  "CIN1",
                                                  "CIN2",
                                                  "CIN3",
                                                  "BOSS",
                                                  "PC",
                                                  "PEND",
                                                  "ITR",
                                                  "GOAL",
                                                  "PREL",
                                                  "BOMB",
                                                  "CS",
                                                  "HARD",
                                                  "GUIDE",
                                                  "DERIVE",
                                                  "EGG",
                                                  "DOUGHNUT",
                                                  "COOKIEMK",
                                                  "CHEMICAL",
                                                  "YELLOWFL",
                                                  "COCOFIELD",
                                                  "GOPHERCANDY",
                                                  "PUSH",
                                                  "MOD_IM",
                                                  "MOD_SM",
                                                  "MATRIX_UP",
                                                  "MATRIX_DOWN",
                                                  "MATRIX_TOP",
                                                  "MATRIX_CROSSWALL",
                                                  "PASSDOOR",
                                                  "DOOROUT",
                                                  "EXTEND",
                                                  "PASSLINE",
                                                  "TATAGUM",
                                                  "FLOWERSTRING",
                                                  "BONE"};
    return keys;
}

// Drops each occurrence of the key, not just the leading one: "PC3/5/9" without "PC" is "3/5/9".
// The key must not be empty, or the search would stay at the same place for good.
std::string RemoveAll(std::string_view line, std::string_view key) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = line.find(key, start);
        if (at == std::string_view::npos) {
            out.append(line.substr(start));
            break;
        }
        out.append(line.substr(start, at - start));
        start = at + key.size();
    }
    return out;
}

void Reader::Run(std::string_view text) {
    d_.NoCollectionSteps = 0;
    d_.NoCollectionSteps2 = 0;
    d_.UnFeedBackSteps = 0;
    // The layers are set up before the first row, because short rows and missing rows leave the
    // remaining cells as they are here.
    d_.map_Upper = d_.map0;
    d_.map_Bottom = d_.map1;
    d_.map_Top = d_.map2;

    for (auto& [number, line] : LevelText::SplitLines(text)) {
        line_ = number;
        // Lines under four characters are skipped before the key test and don't count as rows:
        // "GM1" has no effect, while "GM 1" is read.
        if (line.size() < 4) continue;
        const std::string* key = nullptr;
        for (const auto& k : HeaderKeys())
            if (line.compare(0, k.size(), k) == 0) {
                // Points into the static key list, so it stays valid after the loop.
                key = &k;
                break;
            }
        if (key)
            Header(*key, line);
        else
            Row(line);
    }
    // The closing checks concern the whole file, so their failures should not name the last line
    // read.
    line_ = 0;
    AfterLastLine();
}

// ---------------------------------------------------------------------------------------
// Header keys

void Reader::Header(const std::string& key, const std::string& line) {
    // Only section keys count here. UpperRow treats rows before the first of them slightly
    // differently, and an ITR or EXTEND line in between does not change that.
    if (key.rfind("MATRIX_", 0) == 0 || key == "PASSDOOR" || key == "DOOROUT" ||
        key == "PASSLINE" || key == "TATAGUM")
        anyHeader_ = true;
    const std::string valueText(Trim(RemoveAll(line, key)));
    const bool keepEmpty = key == "GUIDE";
    const std::vector<std::string> f = Split(valueText, '/', keepEmpty);
    // For keys whose whole value is one number: "GM 1/2" fails here instead of being read as 1.
    auto wholeInt = [&](const char* what) {
        auto v = ParseInt(valueText);
        if (!v) Fail(key + " " + what + " is not a whole number: \"" + valueText + "\"");
        return *v;
    };

    if (key == "GM") {
        // The mode flags are tested by the BOSS, HARD and CIN lines, so GM has to stand above them
        // to have its effect.
        d_.GameMod = wholeInt("mode");
        switch (d_.GameMod) {
        case 1:
            d_.isMod_Collect = true;
            break;
        case 2:
            d_.isMod_SpecailCollect = true;
            break;
        case 3:
            d_.isModBoss = true;
            break;
        case 4:
            // Mode 4 is a collecting level with keys, so both flags are set. Modes outside 1 to 4
            // are stored without setting a flag.
            d_.isMod_Collect = true;
            d_.isModKey = true;
            break;
        default:
            break;
        }
    } else if (key == "LMT") {
        NeedFields(f, 2, "LMT");
        d_.LimitType = Int(f[0], "LMT type");
        const int value = NonNegative(Int(f[1], "LMT value"), "LMT value");
        // Type 0 limits the moves and any other type the time. The bonus moves below apply to move
        // levels alone.
        if (d_.LimitType != 0) {
            d_.LevelTime = value;
        } else {
            // The offset changes the level's own limit, while the bonuses change just the moves
            // left. With value 30, offset 2, one extra-move chance and a reward of 3, LevelStep is
            // 32 and StepLeft is 36.
            const int offset = ctx_.getLevelOffset ? ctx_.getLevelOffset(ctx_.mapCount, value) : 0;
            d_.LevelStep = value + offset;
            d_.StepLeft = d_.LevelStep;
            if (out_.addOneMoveChance >= 1) {
                d_.StepLeft += 1;
                // Extra-move chances are spent one per level, reward moves all at once. Both are
                // counted down in the result, from which the caller takes the remainder.
                out_.addOneMoveChance -= 1;
            }
            if (out_.addRewardMoveChance >= 1) {
                d_.StepLeft += out_.addRewardMoveChance;
                out_.addRewardMoveChance = 0;
            }
        }
    } else if (key == "SSC") {
        NeedFields(f, 3, "SSC");
        d_.StarScore1 = Int(f[0], "SSC star 1");
        d_.StarScore2 = Int(f[1], "SSC star 2");
        d_.StarScore3 = Int(f[2], "SSC star 3");
        // The star marks are shares of the third score.
        if (d_.StarScore3 <= 0) Fail("SSC star 3 must be above 0");
        Panel({GoalPanelCall::Kind::StarMarks, 0, d_.StarScore2, d_.StarScore1, d_.StarScore3});
    } else if (key == "CIN1" || key == "CIN2" || key == "CIN3") {
        const int slot = key[3] - '0';
        // Code 0 in CIN1 hides the conditions, and the second and third goals are then skipped
        // without being checked. This needs CIN1 to come first.
        if (slot > 1 && d_.isHideCondisions) return;
        NeedFields(f, 3, key.c_str());
        PhaseCollections(f, slot);
        // Safe to dereference: PhaseCollections has already rejected a first field that is not a
        // number.
        const int code = *ParseInt(f[0]);
        // Uses the slot written in the file, even when PhaseCollections has moved the goal up,
        // because the text only needs to know which goal comes first.
        if (code != 0) GoalText(code, slot == 1);
    } else if (key == "BOSS") {
        // Without an earlier GM 3 the line is ignored, faulty numbers included. The first field is
        // not read, and each later one is optional.
        if (!d_.isModBoss) return;
        if (f.size() > 1) d_.BossBloods = Int(f[1], "BOSS blood");
        if (f.size() > 2) d_.BossSkillBlood = Int(f[2], "BOSS skill blood");
        if (f.size() > 3) {
            d_.BossSkillInterval = Int(f[3], "BOSS skill interval");
            d_.BossSkillInterval_Current = 0;
        }
    } else if (key == "PC") {
        if (f.empty()) return;
        const int max = Int(f[0], "PC max");
        // A maximum below 1 leaves the mode off, but the add-steps field is still taken over.
        if (max >= 1) {
            d_.isMod_MagicBottle = true;
            d_.maxMagicBottles = max;
            if (f.size() > 1) d_.m_MagicBottleAddSteps = Int(f[1], "PC add steps");
            if (f.size() > 2) d_.m_TotleMagicBottle = Int(f[2], "PC total");
        } else if (f.size() > 1) {
            d_.m_MagicBottleAddSteps = Int(f[1], "PC add steps");
        }
    } else if (key == "PEND") {
        NeedFields(f, 1, "PEND");
        const int flag = Int(f[0], "PEND flag");
        if (flag < 1) {
            // Exchanges the first and second counts of both key sizes. It works on what has been
            // read so far, so CIN lines further down add to the pairs after the swap.
            std::swap(d_.Key_B1, d_.Key_B2);
            std::swap(d_.Key_S1, d_.Key_S2);
        } else {
            d_.isModPending = true;
        }
        // Clouds are read for flag 1 exactly, though a higher flag also sets the pending mode.
        // Fields 1 and 2 are passed over.
        if (flag == 1 && f.size() >= 5) {
            // Pairs start at field 3: "1/0/0/2/3.5/6/4" gives clouds at (2, 3.5) and (6, 4). A
            // last x without its y is ignored.
            for (std::size_t i = 3; i + 1 < f.size(); i += 2) {
                const float x = Float(f[i], "PEND cloud x");
                const float y = Float(f[i + 1], "PEND cloud y");
                if (x < 0 || x > 8 || y < 0 || y > 8) Fail("PEND cloud is off the board");
                out_.clouds.push_back({x, y});
            }
        }
    } else if (key == "ITR") {
        for (std::size_t i = 0; i < f.size() && i < cells::kSize; ++i) {
            int v = NonNegative(Int(f[i], "ITR rate"), "ITR rate");
            // Rate 6 is added to rate 3 and cleared. Index 3 has been filled by then, so
            // "1/1/1/2/1/1/4" ends with rate 3 at 6 and rate 6 at 0.
            if (i == 6 && v > 0) {
                d_.ItemRates[3] += v;
                v = 0;
            }
            if ((i == 7 || i == 8) && v > 0) d_.isMod_Dragon = true;
            d_.ItemRates[i] = v;
        }
        // Copied after the loop, so the original rates already contain the merged rate 3.
        d_.OrigRates = d_.ItemRates;
        Panel({GoalPanelCall::Kind::RefreshRates});
    } else if (key == "GOAL") {
        // Ignored.
    } else if (key == "PREL") {
        // Groups of type, parameter, x and y. An incomplete group at the end is ignored.
        for (std::size_t i = 0; i + 4 <= f.size(); i += 4) {
            const int type = NonNegative(Int(f[i], "PREL type"), "PREL type");
            const int param = Int(f[i + 1], "PREL parameter");
            const int x = Coordinate(f[i + 2], "PREL x");
            const int y = Coordinate(f[i + 3], "PREL y");
            d_.m_PreLoadItems.push_back({type, param, x, y});
            // The cell is recorded next to the item as taken by a preloaded piece.
            d_.PreLoadUserdPoses.push_back({x, y});
        }
    } else if (key == "BOMB") {
        NeedFields(f, 1, "BOMB");
        // The step and bomb counts are required and checked only when the flag is 1.
        if (Int(f[0], "BOMB flag") == 1) {
            NeedFields(f, 3, "BOMB");
            d_.isMod_BombBox = true;
            d_.BombStepInLevel = NonNegative(Int(f[1], "BOMB steps"), "BOMB steps");
            d_.MaxBombs = NonNegative(Int(f[2], "BOMB max"), "BOMB max");
        }
    } else if (key == "CS") {
        for (std::size_t i = 0; i + 4 <= f.size(); i += 4) {
            // The limit covers all CS lines together and keeps the index into m_CollegeSkills
            // within two entries.
            if (collegeGroups_ >= 2) Fail("more than two college skills");
            const int kind = Int(f[i], "CS kind");
            if (kind < 0 || kind > 15) Fail("CS kind " + std::to_string(kind) + " is unknown");
            M_CollegeSkill skill;
            skill.Index = static_cast<M_CollegeSkillIndex>(kind);
            // The second field of the group is not read; need and parameter are the third and
            // fourth.
            skill.NeedCount = Int(f[i + 2], "CS need");
            skill.PrivateParameter = Int(f[i + 3], "CS parameter");
            // These kinds carry a fixed piece colour. The others keep the default of
            // M_CollegeSkill.
            switch (kind) {
            case 0:
            case 1:
                skill.Collections = Collections::Item_G;
                break;
            case 3:
                skill.Collections = Collections::Item_Y;
                break;
            case 12:
                skill.Collections = Collections::Item_R;
                break;
            case 13:
                skill.Collections = Collections::Item_B;
                break;
            case 14:
                skill.Collections = Collections::Item_O;
                break;
            case 15:
                skill.Collections = Collections::Item_V;
                break;
            default:
                break;
            }
            d_.m_CollegeSkills[static_cast<std::size_t>(collegeGroups_)] = skill;
            ++collegeGroups_;
            d_.m_skillCount += 1;
        }
    } else if (key == "HARD") {
        // Boss levels are not marked hard, which again relies on GM standing above this line.
        if (d_.isModBoss) return;
        if (wholeInt("flag") == 1) d_.isMod_Hard = true;
    } else if (key == "GUIDE") {
        Guide(valueText);
    } else if (key == "DERIVE") {
        NeedFields(f, 1, "DERIVE");
        d_.DropRate_DeriveBox = Float(f[0], "DERIVE rate");
        // The table is a row with the total, then one row per item: "0.5/12/3/20/7" appends {10},
        // {12, 3}, {20, 7}. The total is kept by index because push_back may move the rows and
        // leave a reference dangling.
        const std::size_t totalIndex = d_.DeriveItemRates.size();
        d_.DeriveItemRates.push_back({0});
        for (std::size_t i = 1; i + 1 < f.size(); i += 2) {
            const int id = NonNegative(Int(f[i], "DERIVE item id"), "DERIVE item id");
            const int weight = NonNegative(Int(f[i + 1], "DERIVE weight"), "DERIVE weight");
            d_.DeriveItemRates.push_back({id, weight});
            // Tested before adding, since a signed overflow would be undefined behaviour.
            if (weight > std::numeric_limits<int>::max() - d_.DeriveItemRates[totalIndex][0])
                Fail("DERIVE weights are too large");
            d_.DeriveItemRates[totalIndex][0] += weight;
        }
        if (d_.DeriveItemRates[totalIndex][0] == 0) {
            LogError("没有读取到元件概率");
            // With a total weight of 0 there is nothing to draw from, so the drop is switched off
            // rather than the file rejected.
            d_.DropRate_DeriveBox = 0;
        } else if (d_.DropRate_DeriveBox <= 0.001f) {
            // Rates up to 0.001 count as off.
            d_.DropRate_DeriveBox = 0;
        }
    } else if (key == "EGG" || key == "DOUGHNUT" || key == "COOKIEMK" || key == "YELLOWFL") {
        NeedFields(f, 1, key.c_str());
        const float rate = Float(f[0], "drop rate");
        if (key == "EGG") d_.DropRate_BirdEgg = rate;
        if (key == "DOUGHNUT") d_.DropRate_Doughnut = rate;
        if (key == "COOKIEMK") d_.DropRate_CookieMaker = rate;
        if (key == "YELLOWFL") d_.DropRate_YellowFlower = rate;
    } else if (key == "CHEMICAL") {
        NeedFields(f, 1, "CHEMICAL");
        d_.DropID_BOOK = NonNegative(Int(f[0], "CHEMICAL id"), "CHEMICAL id");
    } else if (key == "COCOFIELD") {
        // Clearing both lists makes the last COCOFIELD line win.
        d_.yellowFlowerVals.clear();
        d_.yellowFlowerWeight.clear();
        int sum = 0;
        for (const auto& field : f) {
            const int w = NonNegative(Int(field, "COCOFIELD weight"), "COCOFIELD weight");
            d_.yellowFlowerVals.push_back(w);
            if (w > std::numeric_limits<int>::max() - sum) Fail("COCOFIELD weights are too large");
            sum += w;
            // Weights are stored as running sums next to the plain values: "2/0/5" gives values 2,
            // 0, 5 and sums 2, 2, 7. A weight of 0 repeats the sum before it.
            d_.yellowFlowerWeight.push_back(sum);
        }
    } else if (key == "GOPHERCANDY") {
        NeedFields(f, 1, "GOPHERCANDY");
        // Refresh and change come as a pair, so exactly two fields is an error; this check also
        // covers the read of f[2] below.
        if (f.size() == 2) Fail("GOPHERCANDY needs 1 or 3 fields, has 2");
        d_.isMod_GopherCandy = true;
        const int max = NonNegative(Int(f[0], "GOPHERCANDY max"), "GOPHERCANDY max");
        // Used when the line gives just the maximum.
        int refresh = 2, change = 1;
        if (f.size() > 1) {
            refresh = NonNegative(Int(f[1], "GOPHERCANDY refresh"), "GOPHERCANDY refresh");
            change = NonNegative(Int(f[2], "GOPHERCANDY change"), "GOPHERCANDY change");
            // Brings the change count below the refresh count: refresh 5 with change 5 becomes
            // change 2. With refresh 0 both end at 0.
            if (change >= refresh) change = refresh / 2;
        }
        d_.GopherCandyModeInfo.MaximumGopherQuantity = max;
        d_.GopherCandyModeInfo.RefreshCount = refresh;
        d_.GopherCandyModeInfo.ChangeStateCount = change;
    } else if (key == "PUSH") {
        d_.isMod_PushRocket = true;
        for (std::size_t i = 0; i + 3 <= f.size(); i += 3) {
            PushRocketInfo info;
            info.pushIndex = Int(f[i], "PUSH index");
            info.forward = Int(f[i + 1], "PUSH forward");
            if (info.forward < 0 || info.forward > 4) Fail("PUSH forward must be 0 to 4");
            info.needNum = NonNegative(Int(f[i + 2], "PUSH need"), "PUSH need");
            // The first definition of an index wins. The rocket's position is filled in later,
            // when UpperRow meets its cell.
            if (!d_.FindPushRocketInfo(info.pushIndex)) d_.PushRocketInfoDic.push_back(info);
        }
    } else if (key == "MOD_IM") {
        d_.isMod_ItemMachine = true;
        for (std::size_t i = 0; i + 4 <= f.size(); i += 4) {
            ItemMachineInfo info;
            info.ItemIndex = NonNegative(Int(f[i], "MOD_IM item"), "MOD_IM item");
            info.Steps = NonNegative(Int(f[i + 1], "MOD_IM steps"), "MOD_IM steps");
            info.PosX = Coordinate(f[i + 2], "MOD_IM x");
            // One row above the board is checked against the column's top row at the end.
            info.PosY = Int(f[i + 3], "MOD_IM y");
            // Row 9 is let through for now, because the column's top square may not have been read
            // yet.
            if (info.PosY < 0 || info.PosY > 9)
                Fail("MOD_IM y " + std::to_string(info.PosY) + " is off the board");
            d_.Level_ItemMachineIfos.push_back(info);
            // A machine takes the place of ice on its cell. This reaches the ice recorded so far,
            // which comes from MATRIX_DOWN rows above this line.
            auto& ice = d_.m_IcePoses;
            auto it = std::find(ice.begin(), ice.end(), LevelCell{info.PosX, info.PosY});
            if (it != ice.end()) ice.erase(it);
        }
    } else if (key == "MOD_SM") {
        d_.isMod_StoneMaker = true;
        Log("MOD_SM " + std::to_string(f.size()));
        for (std::size_t i = 0; i + 4 <= f.size(); i += 4) {
            StoneMakerInfo info;
            info.forward = Int(f[i], "MOD_SM forward");
            info.StoneType = Int(f[i + 1], "MOD_SM type");
            info.StartPos = {Coordinate(f[i + 2], "MOD_SM x"), Coordinate(f[i + 3], "MOD_SM y")};
            d_.Level_StoneMachineInfos.push_back(std::make_shared<StoneMakerInfo>(info));
        }
    } else if (key == "MATRIX_UP") {
        section_ = Section::Upper;
    } else if (key == "MATRIX_DOWN") {
        section_ = Section::Bottom;
        // Tells AfterLastLine that the file has its own bottom layer; otherwise the board rows
        // stand in for it.
        out_.hasBottomLayer = true;
    } else if (key == "MATRIX_TOP") {
        section_ = Section::Top;
        out_.hasTopLayer = true;
    } else if (key == "MATRIX_CROSSWALL") {
        section_ = Section::CrossWall;
    } else if (key == "PASSDOOR") {
        d_.isMod_PassDoor = true;
        section_ = Section::PassDoor;
    } else if (key == "DOOROUT") {
        // Selects the second portal grid. Unlike PASSDOOR it does not set isMod_PassDoor, but its
        // rows are checked with the others.
        section_ = Section::DoorOut;
    } else if (key == "EXTEND") {
        // UpperRow looks at this flag while it reads a cell, so EXTEND has to come before the rows
        // that name extend areas.
        d_.isMod_Extend = true;
        for (std::size_t i = 0; i + 4 <= f.size(); i += 4) {
            const float x = Float(f[i], "EXTEND x");
            const float y = Float(f[i + 1], "EXTEND y");
            if (x < 0 || x > 8 || y < 0 || y > 8) Fail("EXTEND bomb is off the board");
            const int colour = NonNegative(Int(f[i + 2], "EXTEND colour"), "EXTEND colour");
            const int need = NonNegative(Int(f[i + 3], "EXTEND need"), "EXTEND need");
            // The three lists run in parallel: the same index gives a bomb's place, colour and
            // needed number. The checks come first so they can't get out of step.
            d_.extendBombVector.push_back({x, y});
            d_.extendNeedColor.push_back(static_cast<M_ItemColor>(colour));
            d_.extendNeedNum.push_back(need);
        }
    } else if (key == "PASSLINE") {
        d_.isMod_PassLine = true;
        section_ = Section::PassLine;
    } else if (key == "TATAGUM") {
        d_.isMod_TataGum = true;
        // The chains are built after the last line, when line_ is 0, so the number is saved for
        // their failures.
        gumLine_ = line_;
        for (std::size_t i = 0; i + 2 <= f.size(); i += 2)
            d_.TataGumHeads.push_back(
                {Coordinate(f[i], "TATAGUM head x"), Coordinate(f[i + 1], "TATAGUM head y")});
        section_ = Section::TataGum;
    } else if (key == "FLOWERSTRING") {
        // Besides enabling the strings, this stops UpperRow from reading area keys in the rows
        // that follow.
        d_.isMod_FlowerString = true;
        for (std::size_t i = 0; i + 2 <= f.size(); i += 2)
            d_.FlowerStringHeads.push_back({Coordinate(f[i], "FLOWERSTRING head x"),
                                            Coordinate(f[i + 1], "FLOWERSTRING head y")});
    } else if (key == "BONE") {
        for (std::size_t i = 0; i + 3 <= f.size(); i += 3) {
            const int type = NonNegative(Int(f[i], "BONE type"), "BONE type");
            const int x = Coordinate(f[i + 1], "BONE x");
            const int y = Coordinate(f[i + 2], "BONE y");
            // Bones carry parameter 0 and, unlike PREL items, do not mark their cell as taken.
            d_.m_PreloadBonesItems.push_back({type, 0, x, y});
        }
    }
}

void Reader::Guide(const std::string& value) {
    // Fields keep their empties: "1//3" has three fields.
    const std::vector<std::string> f = Split(value, '/', true);
    // An empty value gives an empty view here, which ends in the failure below rather than an
    // access to f[0].
    auto first = ParseInt(f.empty() ? std::string_view() : std::string_view(f[0]));
    if (!first) Fail("GUIDE first field is not a whole number");
    if (*first == 1) {
        if (f.size() >= 13) {
            // One leading flag, then 12 fields a step: 13 fields make one step, 25 make two. A
            // remainder is ignored.
            const std::size_t steps = (f.size() - 1) / 12;
            for (std::size_t s = 1; s <= steps; ++s) {
                const std::size_t b = 12 * (s - 1) + 1; // 0-based index of the step's first field
                M_GuideInfo g;
                // The field after the hero, at b + 1, is not used.
                g.HeroPos = Int(f[b], "GUIDE hero");
                g.WindowPos = {Float(f[b + 2], "GUIDE window x"),
                               Float(f[b + 3], "GUIDE window y")};
                // The file gives the window's size less one: 0 becomes 1 and 2 becomes 3.
                g.WindowScale = {Float(f[b + 4], "GUIDE window width") + 1,
                                 Float(f[b + 5], "GUIDE window height") + 1};
                g.FingerMod = Int(f[b + 6], "GUIDE finger mode");
                g.FingerStartPos = {Float(f[b + 7], "GUIDE finger x"),
                                    Float(f[b + 8], "GUIDE finger y")};
                g.FingerStopPos = {Float(f[b + 9], "GUIDE finger stop x"),
                                   Float(f[b + 10], "GUIDE finger stop y")};
                g.EndMod = Int(f[b + 11], "GUIDE end mode");
                // Long guides take their text from the callback by map and step, counted from 1.
                // Without a callback the text is empty.
                g.GuideText =
                    ctx_.guideText ? ctx_.guideText(ctx_.mapCount, static_cast<int>(s)) : "";
                d_.m_GuideInfos.push_back(g);
                d_.isMod_Guide = true;
            }
        } else if (f.size() == 3) {
            // The short form has the flag, the hero and the text itself, with no window or finger.
            // Other field counts add no step and raise no failure.
            M_GuideInfo g;
            g.HeroPos = Int(f[1], "GUIDE hero");
            g.GuideText = std::string(Trim(f[2]));
            d_.m_GuideInfos.push_back(g);
            d_.isMod_Guide = true;
        }
    }
    // Turns the guide off for screenshots after parsing, so a faulty line is still reported; the
    // steps stay in m_GuideInfos.
    if (ctx_.isScreenshotMod) d_.isMod_Guide = false;
}

// ---------------------------------------------------------------------------------------
// Goal slots

void Reader::GoalText(int code, bool first) {
    const int key = GoalTextKey(code);
    // The leading space belongs to the piece, so it separates the words and is part of the search
    // for repeats below.
    std::string piece = " ";
    if (key < 0)
        piece += "somthing";
    else if (ctx_.gameText)
        piece += ctx_.gameText(key);
    if (first) {
        d_.m_levelGoals += piece;
    } else if (!d_.m_levelGoals.empty() && d_.m_levelGoals.find(piece) == std::string::npos) {
        d_.m_levelGoals += ",";
        d_.m_levelGoals += piece;
    }
}

// Needs at least three fields, which Header has checked. Fills one goal slot, which may differ
// from the number in the key once big and small keys share a slot.
void Reader::PhaseCollections(const std::vector<std::string>& f, int slot) {
    const int rawCode = Int(f[0], "goal code");
    const int count = NonNegative(Int(f[1], "goal count"), "goal count");
    const int count2 = NonNegative(Int(f[2], "goal count 2"), "goal count 2");
    if (!IsCollectionsCode(rawCode)) Fail("goal code " + std::to_string(rawCode) + " is unknown");
    // The cap also keeps the sum of both counts, at most 200000, far from overflow.
    if (count > 100000 || count2 > 100000) Fail("goal count is too large");

    // Big and small keys share a slot, so goals after the second key move up by one. With keys in
    // CIN1 and CIN2, both land in slot 1, CIN3 goes to slot 2 and panel slot 3 is hidden.
    auto moveUp = [&] {
        if (slot == 3) {
            Panel({GoalPanelCall::Kind::HideCondition, 3});
            slot = 2;
        } else if (slot == 2) {
            slot = 1;
        }
    };
    // Both flags come from earlier lines at this point. The line that brings the second key moves
    // itself up in its own case below.
    if (d_.hasSmallKey && d_.hasBigKey) moveUp();

    // Code 7 is stored and shown as 4.
    const int code = rawCode == 7 ? 4 : rawCode;
    // Overwritten by each goal line, so afterwards it holds the count of the last one read.
    d_.CollectCount = count + count2;
    // Captures slot by reference, so a call made after moveUp names the new slot.
    auto reset = [&](int icon) {
        Panel({GoalPanelCall::Kind::ResetCondition, slot, icon, d_.CollectCount, code});
    };
    switch (code) {
    case 0:
        Panel({GoalPanelCall::Kind::HideCondition, slot});
        // An empty first goal means no goals at all; Header then skips CIN2 and CIN3.
        if (slot == 1) d_.isHideCondisions = true;
        break;
    case 8:
    case 9: {
        const bool big = code == 8;
        if (big) {
            d_.Key_B1 += count;
            d_.Key_B2 += count2;
        } else {
            d_.Key_S1 += count;
            d_.Key_S2 += count2;
        }
        // The shared key slot shows the total of both sizes: 2 big keys and then 3 small ones give
        // 5.
        d_.CollectCount = d_.Key_B1 + d_.Key_B2 + d_.Key_S1 + d_.Key_S2;
        // If the other size is already there, this goal joins it one slot up. The test has to
        // precede setting this size's own flag.
        if (big ? d_.hasSmallKey : d_.hasBigKey) moveUp();
        (big ? d_.hasBigKey : d_.hasSmallKey) = true;
        d_.isModKey = true;
        reset(0);
        break;
    }
    case 10:
    case 11:
        d_.isMod_SpecailCollect = true;
        if (f.size() > 3)
            d_.m_maxSpecailItemInGame = NonNegative(Int(f[3], "goal max"), "goal max");
        reset(GoalIconOf(code));
        break;
    case 36:
    case 39:
        d_.isMod_SpecailCollect = true;
        reset(GoalIconOf(code));
        break;
    case 100:
        // Only the first gopher goal sets the needed number and its slot. A further one is logged
        // and still gets its panel line, but does not replace them.
        if (d_.GopherCandyModeInfo.NeedGopherQantity > 0) {
            LogError("配置多个需要收集的地鼠");
        } else {
            d_.GopherCandyModeInfo.NeedGopherQantity = d_.CollectCount;
            d_.GopherCandyModeInfo.CollectionsIndex = slot;
        }
        reset(GoalIconOf(code));
        break;
    default:
        // Goals without an icon queue no reset, yet their code is stored below.
        if (GoalIconOf(code) >= 0) reset(GoalIconOf(code));
        break;
    }
    if (code != 0) {
        // Slots count from 1, the array from 0. When both key sizes share a slot, the later code
        // replaces the earlier one.
        d_.m_Collections[static_cast<std::size_t>(slot - 1)] = static_cast<Collections>(code);
        Panel({GoalPanelCall::Kind::SetCollection, slot, 0, 0, code});
        if (code == 39 || code == 10)
            d_.SpecialNeeds[static_cast<std::size_t>(slot - 1)] = d_.CollectCount;
    }
    // Takes effect in modes 1 and 4, and only if GM came before this goal.
    if (d_.isMod_Collect) {
        if (code == 54) d_._needCollectBookColor = true;
        if (code == 13) d_._needCollectBook = true;
    }
}

// ---------------------------------------------------------------------------------------
// Matrix sections and cell hooks

void Reader::Row(const std::string& line) {
    const std::vector<std::string> cells = Split(line, ' ', false);
    // Returns the row's number and advances the counter, which is passed by reference. The test
    // comes first, so row 9 of a nine-row matrix is refused before it could become y = -1.
    auto rowIndex = [&](int& counter, int maxRows, const char* what) {
        if (counter >= maxRows)
            Fail(std::string(what) + " has more than " + std::to_string(maxRows) + " rows");
        return counter++;
    };
    // Too many cells are an error. Too few are allowed, and the columns on the right keep their
    // earlier values.
    auto checkCells = [&](std::size_t maxCells, const char* what) {
        if (cells.size() > maxCells)
            Fail(std::string(what) + " row has " + std::to_string(cells.size()) +
                 " cells, at most " + std::to_string(maxCells));
    };
    switch (section_) {
    case Section::Upper: {
        checkCells(9, "board");
        const int row = rowIndex(upperRows_, 9, "the board");
        UpperRow(line, row, !anyHeader_);
        break;
    }
    case Section::Bottom:
    case Section::Top: {
        const bool bottom = section_ == Section::Bottom;
        checkCells(9, bottom ? "MATRIX_DOWN" : "MATRIX_TOP");
        const int row =
            rowIndex(bottom ? bottomRows_ : topRows_, 9, bottom ? "MATRIX_DOWN" : "MATRIX_TOP");
        // Files list rows from the top while y counts from the bottom: the first row is y = 8, the
        // ninth y = 0.
        const int y = 8 - row;
        for (std::size_t x = 0; x < cells.size(); ++x) {
            const int v = Int(cells[x], "cell");
            if (v < 0 || v > 999) Fail("cell code " + std::to_string(v) + " is out of range");
            const int xi = static_cast<int>(x);
            if (bottom) {
                d_.map_Bottom[LayerMap::Index(xi, y)] = v;
                // These four codes mark the cells listed in m_IcePoses. AfterLastLine uses the
                // same set when there is no bottom layer, so a change has to be made in both
                // places.
                if (v == 5 || v == 6 || v == 7 || v == 18) d_.m_IcePoses.push_back({xi, y});
            } else {
                d_.map_Top[LayerMap::Index(xi, y)] = v;
            }
        }
        break;
    }
    case Section::CrossWall: {
        // Cross walls may have ten rows of ten codes, one more than the board each way.
        checkCells(10, "MATRIX_CROSSWALL");
        rowIndex(crossRows_, 10, "MATRIX_CROSSWALL");
        for (const auto& c : cells) {
            const int v = Int(c, "cross-wall code");
            if (v > 21) Fail("cross-wall code " + std::to_string(v) + " is unknown");
        }
        // Passed on as text; after this point the reader does not place the walls.
        out_.crossWallRows.push_back(line);
        break;
    }
    case Section::PassDoor:
    case Section::DoorOut: {
        const bool second = section_ == Section::DoorOut;
        checkCells(9, second ? "DOOROUT" : "PASSDOOR");
        const int row =
            rowIndex(second ? doorOutRows_ : doorRows_, 9, second ? "DOOROUT" : "PASSDOOR");
        // Parsed for the check alone. CheckPortals relies on it when it dereferences the ids
        // without testing them.
        for (const auto& c : cells)
            Int(c, "portal id");
        // Both grids go into one list. The flag tells them apart, and each has its own row
        // counter, so both begin at the top.
        out_.passDoorRows.push_back({line, row, second});
        break;
    }
    case Section::PassLine: {
        checkCells(9, "PASSLINE");
        const int row = rowIndex(lineRows_, 9, "PASSLINE");
        for (const auto& c : cells)
            Int(c, "belt id");
        // The ids were checked just above, which CheckBelts counts on when it splits them.
        out_.passLineRows.push_back({line, row, false});
        break;
    }
    case Section::TataGum: {
        checkCells(9, "TATAGUM");
        const int row = rowIndex(gumRows_, 9, "TATAGUM");
        // CheckTataGumLine: one row of gum codes at (x, 8 − row).
        for (std::size_t x = 0; x < cells.size(); ++x) {
            const int v = Int(cells[x], "gum code");
            // Two digits at most, one for each time a chain passes the cell; BuildGumChains uses
            // them up from the right.
            if (v < 0 || v > 99) Fail("gum code " + std::to_string(v) + " is out of range");
            d_.mapTataGum[static_cast<std::size_t>(LayerMap::Index(static_cast<int>(x), 8 - row))] =
                v;
        }
        break;
    }
    }
}

void Reader::PieceAt(int state, int x, int y, int w, int h) {
    // A piece stands on its lower-left cell and covers the cells right of it and above it.
    if (x + w - 1 > 8 || y + h - 1 > 8)
        Fail("piece " + std::to_string(state) + " at (" + std::to_string(x) + ", " +
             std::to_string(y) + ") reaches off the board");
    // The piece is listed once, at its lower-left cell, while each covered cell is marked as
    // taken: a 2 by 3 piece adds one item and six cells.
    d_.m_PreLoadItems.push_back({state, 0, x, y});
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            d_.PreLoadUserdPoses.push_back({x + i, y + j});
}

void Reader::UpperRow(const std::string& line, int row, bool beforeAnyHeader) {
    const std::vector<std::string> cells = Split(line, ' ', false);
    const int y = 8 - row;
    for (std::size_t xi = 0; xi < cells.size(); ++xi) {
        const int x = static_cast<int>(xi);
        const std::string& text = cells[xi];
        const std::size_t us = text.find('_');
        const bool hasParam = us != std::string::npos;
        // Without an underscore the position is npos, and substr then returns the whole text.
        const std::string stateText = text.substr(0, us);
        const std::string param = hasParam ? text.substr(us + 1) : std::string();
        const int state = Int(stateText, "cell");
        if (state < 0 || state > 999)
            Fail("cell code " + std::to_string(state) + " is out of range");
        // The code is stored before its special handling, so cells with pieces also count as
        // squares in the closing check.
        d_.map_Upper[LayerMap::Index(x, y)] = state;

        // Extend areas: hidden cells named by their area key.
        if (d_.isMod_Extend && !d_.isMod_FlowerString && hasParam &&
            (text[0] == '1' || text[0] == '3')) {
            // "1_2" adds the cell to area "2". The test looks at the first character alone, so
            // codes such as 310 with a parameter belong to an area too.
            const std::string area(Trim(param));
            if (area.empty()) Fail("extend cell without an area key");
            d_.extendVectorDic[area].push_back({x, y});
        }
        // Coco fields: a group digit and a petal digit.
        if (text.compare(0, 2, "99") == 0 && hasParam) {
            if (param.size() < 2 || param[0] < '0' || param[0] > '9' || param[1] < '0' ||
                param[1] > '9')
                Fail("coco-field cell needs a group digit and a petal digit: \"" + text + "\"");
            // For "99_23" the group is 2 and the petal 3. Characters after the second are not
            // looked at.
            const int group = param[0] - '0';
            const int petal = param[1] - '0';
            // Groups are kept in order of first appearance, so they are searched rather than
            // looked up by key.
            auto it = std::find_if(d_.cocofieldVectorDic.begin(), d_.cocofieldVectorDic.end(),
                                   [&](const auto& g) { return g.first == group; });
            if (it == d_.cocofieldVectorDic.end()) {
                d_.cocofieldVectorDic.push_back({group, {}});
                // push_back may move the elements and invalidate the old iterator, so it is taken
                // again from the end.
                it = d_.cocofieldVectorDic.end() - 1;
            }
            it->second.push_back({x, y});
            // Petal 0 leaves the cell in its group without an entry in the petal map.
            if (petal != 0) d_.petalVectorDic[{x, y}] = petal;
            if (!beforeAnyHeader)
                Log("substring: " + std::string(1, param[0]) + "  " + std::string(1, param[1]));
        }

        switch (state) {
        case 1:
            // Remembers the column's highest square with code 1. AfterLastLine checks machines
            // above the board against it.
            if (y > d_.ColumnTopLine[xi]) d_.ColumnTopLine[xi] = y;
            break;
        case 34:
            // This piece is also listed by its lower-left cell among the colour bombs, in addition
            // to the preload done by PieceAt.
            d_.m_ColorBombs.push_back({x, y});
            PieceAt(state, x, y, 2, 2);
            break;
        case 38:
            PieceAt(state, x, y, 2, 2);
            break;
        case 73:
            PieceAt(state, x, y, 2, 3);
            break;
        case 74:
            PieceAt(state, x, y, 2, 1);
            break;
        case 75:
            PieceAt(state, x, y, 1, 2);
            break;
        case 45:
        case 46:
        case 47:
            if (hasParam) {
                const int dir = Int(param, "flower direction");
                // The key joins the coordinates: (3, 7) is 37. It is unique because y stays below
                // 10, and BuildFlowerStrings builds the same key.
                d_.FlowerDirectionDic[10 * x + y] = dir;
                d_.FlowerConectionDic[10 * x + y] = FlowerConnectionMask(dir);
            }
            break;
        case 201:
        case 202:
        case 203:
        case 204:
        case 205:
        case 206: {
            // AddPushdozerPreLoad: the rocket's "PUSH" index must be defined earlier.
            if (!hasParam) Fail("push-rocket cell without its index");
            const int k = Int(param, "push-rocket index");
            // Points at the stored entry, so the position set below lands in the list itself. If
            // an index appears on two cells, the entry keeps the later position.
            PushRocketInfo* info = d_.FindPushRocketInfo(k);
            if (!info) Fail("push rocket " + std::to_string(k) + " has no PUSH line before it");
            d_.m_PreLoadItems.push_back({state, 0, x, y});
            d_.PreLoadUserdPoses.push_back({x, y});
            info->posX = x;
            info->posY = y;
            break;
        }
        case 210:
        case 211:
            // AddGopherCandyPreLoad.
            if (beforeAnyHeader && !d_.isMod_GopherCandy) {
                LogError("<color=#ff8400>地鼠糖果配置出错</color>");
                // Rows above the first section key can fall back to one gopher when no GOPHERCANDY
                // line came before; the problem is logged and reading goes on.
                d_.GopherCandyModeInfo.MaximumGopherQuantity = 1;
            }
            // Both codes preload as 210. The difference survives as the flag next to the cell,
            // true for 211.
            d_.m_PreLoadItems.push_back({210, 0, x, y});
            d_.PreLoadUserdPoses.push_back({x, y});
            d_.GopherCandyModeInfo.GopherCandy.push_back({{x, y}, state == 211});
            break;
        case 310:
        case 311:
            // AddGopherCandyExtend: a gopher hole inside an extend area.
            if (beforeAnyHeader) {
                if (!d_.isMod_Extend || !d_.isMod_GopherCandy) {
                    LogError("<color=#ff84ff>扩展区域或者地鼠糖果配置出错</color>");
                    // A maximum of 0 is left at 0; any other is reduced to 1.
                    if (d_.GopherCandyModeInfo.MaximumGopherQuantity != 0)
                        d_.GopherCandyModeInfo.MaximumGopherQuantity = 1;
                }
                // Listed as a gopher but not preloaded, unlike 210 and 211, and only for rows
                // above the first section key.
                d_.GopherCandyModeInfo.GopherCandy.push_back({{x, y}, state == 311});
            }
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------
// After the last line

void Reader::CheckPortals() {
    // Portal pairs: every entrance leads to its exit; a chain of exits that are also
    // entrances must end (the fall through portals follows it).
    std::map<int, LevelCell> in, out;
    for (const auto& r : out_.passDoorRows) {
        const auto cells = Split(r.line, ' ', false);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int id = *ParseInt(cells[i]);
            if (id <= 0) continue;
            const LevelCell cell{static_cast<int>(i), 8 - r.row};
            // The thousands tell the kind and the rest the pair: 1005 is the entrance of pair 5,
            // and 2005 or 4005 its exit. If an id repeats, the last cell read counts.
            if (id / 1000 == 1) in[id % 1000] = cell;
            if (id / 1000 == 2 || id / 1000 == 4) out[id % 1000] = cell;
        }
    }
    // Each entrance is followed by itself, so a loop is found whichever pair leads into it.
    for (const auto& [pair, start] : in) {
        int current = pair;
        std::size_t steps = 0;
        while (true) {
            auto exit = out.find(current);
            if (exit == out.end()) break;
            // Looks for an entrance on the cell where this exit lies; if there is one, the path
            // goes on with that pair.
            auto next = std::find_if(in.begin(), in.end(),
                                     [&](const auto& e) { return e.second == exit->second; });
            if (next == in.end()) break;
            current = next->first;
            // Without a repeat the walk can take fewer steps than there are entrances, so going
            // past that number proves a loop.
            if (++steps > in.size()) Fail("portal " + std::to_string(pair) + " leads into a loop");
        }
    }
}

void Reader::CheckBelts() {
    struct Seg {
        int line, type, dir;
        LevelCell cell;
    };
    std::vector<Seg> segs;
    for (const auto& r : out_.passLineRows) {
        const auto cells = Split(r.line, ' ', false);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int id = *ParseInt(cells[i]);
            if (id <= 0) continue;
            Seg s{id / 1000, (id % 1000) / 100, id % 100, {static_cast<int>(i), 8 - r.row}};
            if (s.type > 2) Fail("belt id " + std::to_string(id) + " has an unknown type");
            if (!IsBeltDirection(s.dir))
                Fail("belt id " + std::to_string(id) + " has an unknown direction");
            segs.push_back(s);
        }
    }
    for (const auto& s : segs) {
        if (s.type == 2 || s.dir == 0) continue; // an exit end goes back to its line's entry
        // The last digit is the side the belt leaves by. Direction 34 at (8, 4) steps to x = 9,
        // off the board, and is refused.
        const LevelCell u = SideUnit(s.dir % 10);
        const int nx = s.cell.x + u.x, ny = s.cell.y + u.y;
        if (!InBounds(nx, ny))
            Fail("belt segment at (" + std::to_string(s.cell.x) + ", " + std::to_string(s.cell.y) +
                 ") leads off the board");
    }
}

void Reader::BuildGumChains() {
    // InitDadaGums: walk each chain from its head. A visit halves a cell's code to its
    // tens digit, so every chain either ends at a 5 or meets a digit that leads nowhere.
    line_ = gumLine_;
    // The walks use up the codes in mapTataGum, so the order of the heads matters where two chains
    // cross.
    for (const LevelCell& head : d_.TataGumHeads) {
        std::vector<GumPiece> chain;
        LevelCell cell = head;
        for (int guard = 0;; ++guard) {
            // A code has two digits, so a cell can guide a chain at most twice, which makes 162
            // visits on 81 cells. The guard stops the loop if that ever fails to hold.
            if (guard > 2 * 81)
                Fail("gum chain from (" + std::to_string(head.x) + ", " + std::to_string(head.y) +
                     ") has no end");
            // Added once per visit, so a cell that is crossed twice is listed twice.
            d_.TataPoses.push_back(cell);
            auto& stored = d_.mapTataGum[static_cast<std::size_t>(LayerMap::Index(cell.x, cell.y))];
            const int code = stored;
            // Code 23 sends the first visit left (3) and leaves 2, which sends the next one down.
            // After that the cell holds 0 and a third visit fails.
            stored = code / 10;
            const int dir = code % 10;
            chain.push_back({cell, dir});
            // The end piece is already in the chain when the walk stops.
            if (dir == 5) break;
            if (dir < 1 || dir > 4)
                Fail("gum chain from (" + std::to_string(head.x) + ", " + std::to_string(head.y) +
                     ") has no end at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                     ")");
            const LevelCell u = SideUnit(dir);
            cell = {cell.x + u.x, cell.y + u.y};
            if (!InBounds(cell.x, cell.y))
                Fail("gum chain from (" + std::to_string(head.x) + ", " + std::to_string(head.y) +
                     ") leaves the board");
        }
        out_.gumChains.push_back(std::move(chain));
    }
    // Back to the whole file, so later failures don't name the gum line.
    line_ = 0;
}

void Reader::BuildFlowerStrings() {
    // InitFlowerStrings: a branch ends off the board, at a cell without a direction, or at
    // a cell already in its group (that cell's branches were walked when it was added).
    int group = 0;
    for (const LevelCell& head : d_.FlowerStringHeads) {
        // Groups are numbered from 1 in the order of the heads.
        ++group;
        auto& cells = d_.flowerStringVectorDic[group];
        // A lambda can't refer to itself by name, so it receives itself as the first argument.
        // Cells are added depth first, with a branch finished before the next starts.
        auto visit = [&](auto&& self, int x, int y) -> void {
            // Running off the board just ends the branch, whereas a gum chain would fail there.
            if (!InBounds(x, y)) return;
            // This test also ends circles: two flowers that point at each other are added once
            // each.
            if (std::find(cells.begin(), cells.end(), LevelCell{x, y}) != cells.end()) return;
            cells.push_back({x, y});
            auto it = d_.FlowerDirectionDic.find(10 * x + y);
            // Cells without a flower direction join the group but lead no further, and so do
            // directions 8 and 9.
            const int d = it == d_.FlowerDirectionDic.end() ? 0 : it->second;
            switch (d) {
            case 1:
                self(self, x, y + 1);
                break;
            case 2:
                self(self, x, y - 1);
                break;
            case 3:
                self(self, x - 1, y);
                break;
            case 4:
                self(self, x + 1, y);
                break;
            case 5:
                self(self, x, y + 1);
                self(self, x, y - 1);
                break;
            case 6:
                self(self, x - 1, y);
                self(self, x + 1, y);
                break;
            case 7:
                self(self, x, y + 1);
                self(self, x, y - 1);
                self(self, x - 1, y);
                self(self, x + 1, y);
                break;
            default:
                break;
            }
        };
        visit(visit, head.x, head.y);
    }
}

void Reader::AfterLastLine() {
    if (upperRows_ == 0) Fail("the file has no board rows");
    bool anySquare = false;
    for (int v : d_.map_Upper.cells())
        anySquare = anySquare || v > 0;
    // Codes above 0 count as squares; a board of zeros is refused.
    if (!anySquare) Fail("the board has no square");

    // Doors of either grid take part in the falls, with or without the "PASSDOOR" section.
    if (!out_.passDoorRows.empty()) CheckPortals();
    CheckBelts();
    // Checked here because board rows may follow the MOD_IM line. Row 9 is valid if the column's
    // top square is at 8.
    for (const ItemMachineInfo& m : d_.Level_ItemMachineIfos)
        if (m.PosY > 8 && m.PosY != d_.ColumnTopLine[static_cast<std::size_t>(m.PosX)] + 1)
            Fail("MOD_IM y " + std::to_string(m.PosY) + " is off the board");
    if (d_.isMod_TataGum) BuildGumChains();
    // Needs the directions from the board rows, so it can't run when the FLOWERSTRING line is
    // read.
    if (d_.isMod_FlowerString) BuildFlowerStrings();
    // InitCocoField.
    for (const auto& [group, cells] : d_.cocofieldVectorDic)
        for (const LevelCell& c : cells)
            d_.m_PreLoadItems.push_back({99, 0, c.x, c.y});

    // Without a section of its own the top layer follows the board rows.
    if (!out_.hasTopLayer) d_.map_Top.AliasOf(d_.map_Upper);
    if (!out_.hasBottomLayer) {
        d_.map_Bottom.AliasOf(d_.map_Upper);
        for (int i = 0; i < LayerMap::Size; ++i) {
            const int v = d_.map_Upper[i];
            // The index runs along the rows: 40 is x = 40 % 9 = 4 and y = 40 / 9 = 4.
            if (v == 5 || v == 6 || v == 7 || v == 18) d_.m_IcePoses.push_back({i % 9, i / 9});
        }
    }
    std::string prefix = ctx_.gameText ? ctx_.gameText(kGoalsCollectKey) : std::string();
    // Added last because GoalText tests whether the text is still empty; an earlier prefix would
    // defeat that test.
    d_.m_levelGoals = prefix + d_.m_levelGoals;
}

} // namespace

// Does not throw for a faulty level: ok, error and errorLine carry the outcome. Exceptions other
// than Failure pass through to the caller.
LevelReadResult ReadLevelText(std::string_view text, const LevelReadContext& ctx) {
    LevelReadResult result;
    // Copied in so that an LMT line can spend them without touching the context.
    result.addOneMoveChance = ctx.addOneMoveChance;
    result.addRewardMoveChance = ctx.addRewardMoveChance;
    Reader reader(ctx, result);
    try {
        reader.Run(text);
        // Reached only when the closing checks have passed too.
        result.ok = true;
    } catch (const Failure& failure) {
        result.ok = false;
        result.errorLine = failure.line;
        result.error =
            ctx.fileName +
            (failure.line > 0 ? " line " + std::to_string(failure.line) : std::string()) + ": " +
            failure.reason;
        // Nothing of a rejected file is handed on.
        result.data = LevelData{};
        // The queued calls and raw rows go along with the data. The messages stay, so what was
        // logged before the failure can still be shown.
        result.panelCalls.clear();
        result.clouds.clear();
        result.passDoorRows.clear();
        result.passLineRows.clear();
        result.crossWallRows.clear();
        result.gumChains.clear();
        // Gives back the bonus moves an LMT line may have spent, so a rejected file costs none.
        result.addOneMoveChance = ctx.addOneMoveChance;
        result.addRewardMoveChance = ctx.addRewardMoveChance;
    }
    return result;
}
