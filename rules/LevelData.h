#pragma once

// The level's definition as the level file gives it: limits, goals, rates, the three
// layer maps and the set-up records the board set-up consumes. `LevelManager` holds it
// (it derives from this struct); the level file reader fills a fresh copy and hands it
// over only when the whole file read cleanly.

#include "foundation/enums/M_ItemColor.h"
#include "rules/Collections.h"
#include "rules/GopherModeInfo.h"
#include "rules/ItemMachineInfo.h"
#include "rules/LevelCell.h"
#include "rules/M_CollegeSkill.h"
#include "rules/M_GuideInfo.h"
#include "rules/PushRocketInfo.h"
#include "rules/StoneMakerInfo.h"

#include <array>
#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <list>
#include <vector>

// One layer of the board: 81 codes indexed y·9 + x. Two layers may share one array
// (a file without a bottom or top section uses the upper layer's array for it).
class LayerMap {
public:
    static constexpr int Size = 81;
    LayerMap() : cells_(std::make_shared<std::array<int, Size>>()) { cells_->fill(1); }

    int& operator[](int index) {
        assert(index >= 0 && index < Size);
        return (*cells_)[static_cast<std::size_t>(index)];
    }
    int operator[](int index) const {
        assert(index >= 0 && index < Size);
        return (*cells_)[static_cast<std::size_t>(index)];
    }
    // Checked read: `fallback` for an index off the board.
    int Get(int x, int y, int fallback = 0) const {
        if (x < 0 || x > 8 || y < 0 || y > 8) return fallback;
        return (*cells_)[static_cast<std::size_t>(y * 9 + x)];
    }
    std::array<int, Size>& cells() { return *cells_; }
    const std::array<int, Size>& cells() const { return *cells_; }
    bool SharesArrayWith(const LayerMap& other) const { return cells_ == other.cells_; }
    // Makes this layer use the array of `other` (both then read and write the same cells).
    void AliasOf(const LayerMap& other) { cells_ = other.cells_; }
    // A deep copy that shares nothing with this one.
    LayerMap Clone() const {
        LayerMap copy;
        *copy.cells_ = *cells_;
        return copy;
    }

    static constexpr int Index(int x, int y) { return y * 9 + x; }

private:
    std::shared_ptr<std::array<int, Size>> cells_;
};

// A record of the item list: {item kind, parameter, x, y}.
using PreLoadItem = std::array<int, 4>;

struct LevelData {
    // Limits and stars.
    int GameMod = 0;
    int LimitType = 0; // 0 moves, else time
    int LevelStep = 0; // the file's move limit plus the level's move offset
    int LevelTime = 0;
    int StepLeft = 30;
    int StarScore1 = 2000;
    int StarScore2 = 6000;
    int StarScore3 = 8000;
    int m_targetScore = 6000;

    // Mode flags set by the file.
    bool isMod_Collect = false;
    bool isModBoss = false;
    bool isModKey = false;
    bool isMod_SpecailCollect = false;
    bool isMod_BombBox = false;
    bool isMod_Dragon = false;
    bool isMod_Hard = false;
    bool isMod_Guide = false;
    bool isMod_ItemMachine = false;
    bool isMod_StoneMaker = false;
    bool isMod_PushRocket = false;
    bool isMod_GopherCandy = false;
    bool isMod_PassDoor = false;
    bool isMod_PassLine = false;
    bool isMod_TataGum = false;
    bool isMod_FlowerString = false;
    bool isMod_Extend = false;
    bool isModPending = false;
    bool isMod_MagicBottle = false;
    bool isHideCondisions = false; // goal slot 1 hidden
    // Set at the level start from the college skills, or by the board and elements.
    bool isMod_CollegeSkill = false;
    bool isMod_Scorched = false;
    bool isMod_MagicGrass = false;
    bool isMod_SantaGift = false;
    bool isMod_Jelly = false;
    bool isMod_GemBox = false;
    bool isMod_CustomDrop = false;
    bool isMod_CocoField = false;
    bool isModBless = false;

    // Goals.
    std::array<Collections, 3> m_Collections{Collections::NoCollection, Collections::NoCollection,
                                             Collections::NoCollection};
    std::array<int, 3> SpecialNeeds{0, 0, 0};
    int CollectCount = 0;
    std::string m_levelGoals;
    bool _needCollectBook = false;
    bool _needCollectBookColor = false;
    bool rNeedColletBook() const { return _needCollectBook; }
    bool rNeedColletBookColor() const { return _needCollectBookColor; }
    int Key_B1 = 0;
    int Key_B2 = 0;
    int Key_S1 = 0;
    int Key_S2 = 0;
    bool hasBigKey = false;
    bool hasSmallKey = false;
    int m_maxSpecailItemInGame = 2;

    // Colour and drop rates. Index k is candy colour k + 1.
    std::array<int, 9> ItemRates{17, 17, 17, 17, 16, 16, 0, 0, 0};
    std::array<int, 9> OrigRates{17, 17, 17, 17, 16, 16, 0, 0, 0};
    int _ItemSymbolRate = 5;
    int ItemSymbolRate() const { return _ItemSymbolRate; }
    float DropRate_DeriveBox = 0.0f;
    float DropRate_BirdEgg = 0.0f;
    float DropRate_Doughnut = 0.0f;
    float DropRate_CookieMaker = 0.0f;
    float DropRate_YellowFlower = 0.0f;
    // Entry 0 is {total weight}; entries 1.. are {item id, weight}.
    std::vector<std::vector<int>> DeriveItemRates;
    int DropID_BOOK = 22;
    std::vector<int> yellowFlowerVals;
    std::vector<int> yellowFlowerWeight;

    // Layers. map0..map2 are the three arrays made with the level; after the read
    // map_Bottom and map_Top may be the upper layer's array itself.
    LayerMap map0;
    LayerMap map1;
    LayerMap map2;
    LayerMap map_Upper;
    LayerMap map_Bottom;
    LayerMap map_Top;
    std::array<int, 9> ColumnTopLine{0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<int, 81> mapTataGum{};
    std::array<std::array<int, 11>, 11> m_SquareEx{};

    // Set-up records.
    std::vector<PreLoadItem> m_PreLoadItems;
    std::vector<LevelCell> PreLoadUserdPoses;
    std::vector<PreLoadItem> m_PreloadBonesItems;
    std::vector<PreLoadItem> m_PreloadPendingItems;
    std::vector<LevelCell> m_ColorBombs;
    std::vector<LevelCell> m_IcePoses;
    std::vector<LevelPoint> m_KeyPoses;
    std::vector<LevelPoint> m_KeyVisablePoses;

    // Element records.
    std::vector<ItemMachineInfo> Level_ItemMachineIfos;
    std::vector<std::shared_ptr<StoneMakerInfo>> Level_StoneMachineInfos;
    // In the order of the "PUSH" groups (the first definition of an index wins). A list: the
    // board holds its records by address while a pushed rocket's record leaves.
    std::list<PushRocketInfo> PushRocketInfoDic;
    PushRocketInfo* FindPushRocketInfo(int index) {
        for (auto& info : PushRocketInfoDic)
            if (info.pushIndex == index) return &info;
        return nullptr;
    }
    GopherModeInfo GopherCandyModeInfo;

    // Flower strings. Keys of the two dictionaries are 10·x + y.
    std::vector<LevelCell> FlowerStringHeads;
    std::map<int, int> FlowerDirectionDic;
    std::map<int, int> FlowerConectionDic;
    std::map<int, std::vector<LevelCell>> flowerStringVectorDic; // group id 1.. → cells

    // Gum rolls.
    std::vector<LevelCell> TataGumHeads;
    std::vector<LevelCell> TataPoses;
    std::map<LevelCell, PreLoadItem> TataPreItems;

    // Extend areas.
    std::map<std::string, std::vector<LevelCell>> extendVectorDic;
    std::vector<M_ItemColor> extendNeedColor;
    std::vector<int> extendNeedNum;
    std::vector<LevelPoint> extendBombVector;
    std::vector<int> canOpenIndex;

    // Coco fields: groups in the order first met, each with its cells in file order.
    std::vector<std::pair<int, std::vector<LevelCell>>> cocofieldVectorDic;
    std::map<LevelCell, int> petalVectorDic;

    // Magic bottles, bomb boxes, boss.
    int maxMagicBottles = 0;
    int m_MagicBottleAddSteps = 5;
    int m_TotleMagicBottle = 0;
    int BombStepInLevel = 5;
    int MaxBombs = 0;
    int BossBloods = 0;
    int BossSkillBlood = 0;
    int BossSkillInterval = 0;
    int BossSkillInterval_Current = 0;

    // Guide and college skills.
    std::vector<M_GuideInfo> m_GuideInfos;
    M_GuideInfo m_guideInfo;
    std::array<M_CollegeSkill, 2> m_CollegeSkills{};
    int m_skillCount = 0;
    int m_CurrentSkill = 0;
    Collections m_CollegeCollection = Collections::NoCollection;
    int SkillParameter = 1;

    // Move counters reset by every read.
    int NoCollectionSteps = 0;
    int NoCollectionSteps2 = 0;
    int UnFeedBackSteps = 0;
};
