// LevelManager: creation, the level start and the level file with everything it
// makes.
//
// Sections:
//   Level file lookup and saved values
//   Creation and the level start
//   InitMap
//   Portals and belts
//   Gum chains, the pending sun, key bears
#include "level/LevelManager.h"

#include "activities/Activity_Config.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "level/CameraAdjust.h"
#include "level/MapOffset.h"
#include "level/UIHeadManager.h"
#include "mechanics/CrossWallBlockManager.h"
#include "mechanics/GoldKeyManager.h"
#include "mechanics/belts/PassDoor.h"
#include "mechanics/belts/PassLine.h"
#include "mechanics/PendItemManager.h"
#include "mechanics/gum/TataGum.h"
#include "platform/AIManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/HotUpdateInfo.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// ---------------------------------------------------------------------------------------
// Level file lookup and saved values

LevelFileText FindLevelFileText(int fullLevelId) {
    // A hot-update text wins over the packaged one. When neither exists the result still carries
    // the name that was tried, which InitMap puts into its error message.
    LevelFileText file;
    // The last five digits name the file: 100012 reads level 12.
    const int n = fullLevelId % 100000;
    const std::string hot = HotUpdateInfo::Instance().SynRead(std::to_string(n) + ".txt");
    // The text "0" is SynRead's answer for no such file, so it can't be taken for level text.
    if (hot != "0") {
        file.found = true;
        file.hot = true;
        file.name = std::to_string(n) + ".txt";
        file.text = hot;
        return file;
    }
    // While an activity level is played, its files lie in the solo activity's map folder.
    std::string folder;
    if (M_GameData::GetIsInActivity()) {
        const auto& solo = Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Solo);
        const int index = M_GameData::GetActivityIndex();
        // An index outside the solo group, or an entry without a folder name, leaves folder empty,
        // and the file is then looked up directly in LevelRes/Maps/.
        if (index >= 0 && index < static_cast<int>(solo.size()) &&
            !solo[static_cast<std::size_t>(index)].activityInfo.mapFloderName.empty())
            folder = solo[static_cast<std::size_t>(index)].activityInfo.mapFloderName + "/";
    }
    file.name = "LevelRes/Maps/" + folder + std::to_string(n);
    if (auto text = engine::Resources::LoadText(file.name)) {
        file.found = true;
        file.text = std::move(text->text);
    }
    return file;
}

// Gives the display text of a goal code. A negative code is a text number with its sign turned,
// the form InitMapFromText's gameText callback passes; other codes go through the level reader so
// that the wording stays in one place.
std::string LevelManager::getCollectionTypeStr(int code) {
    // The reader asks for goal texts by their LanguageText number.
    auto text = [](int key) -> std::string {
        return LanguageManager::GetGameText(static_cast<LanguageText>(key));
    };
    if (code < 0) return text(-code); // a text key, for the reader's look-up
    LevelReadContext ctx;
    ctx.gameText = text;
    // A one-goal level with a single row of ones is enough for the reader to word the goal. The
    // reader puts text 39 in front of the goals, so its length is cut off; the goal string must be
    // at least that long.
    auto r = ReadLevelText("CIN1 " + std::to_string(code) + "/1/0\n1 1 1 1 1 1 1 1 1\n", ctx);
    const std::string prefix = text(39);
    return r.ok ? r.data.m_levelGoals.substr(prefix.size()) : " somthing";
}

// ---------------------------------------------------------------------------------------
// Creation and the level start

void LevelManager::Awake() {
    // The same object is registered twice, as the level manager and as the rules interface.
    // OnDestroy has to take both back.
    Instance = this;
    LevelRules::Instance = this;
    m_Collections = {Collections::NoCollection, Collections::NoCollection,
                     Collections::NoCollection};
    SpecialNeeds = {0, 0, 0};
    // The scores shown but not yet counted: a colour bomb's cascade books one for each cell.
    m_pendingScores.reserve(256);
}

void LevelManager::OnDestroy() {
    ResetStarOnLeave();
    // Each registration is dropped only if it still points here, so a manager that has already
    // replaced this one stays registered.
    if (Instance.get() == this) Instance.reset();
    if (LevelRules::Instance.get() == this) LevelRules::Instance.reset();
}

// The order matters: MapCount picks the file, InitMap fills the level data, and the step display,
// the skills and the AI's step count are taken from that data afterwards.
void LevelManager::Start() {
    M_GameData::curGameUseTool_Hammer = 0;
    M_GameData::curGameUseTool_FlyBroom = 0;
    M_GameData::curGameUseTool_MagicCap = 0;
    engine::Debug::Log("开始时间" + std::to_string(engine::Time::timeSinceLevelLoad()));
    LevelStartTime =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    MapCount = M_GameData::getMapLevel(false);
    if (!InitMap()) return; // the level does not start from a refused file
    if (UIHeadManager* head = m_UIHeadManager.get()) head->changeStep(StepLeft);
    SetUpCollegeSkills();
    m_gamePlay = M_GamePlay::Instance;
    if (M_GamePlay* gamePlay = m_gamePlay.get()) UnitScale = gamePlay->UnitScale;
    // The recorder and the automatic play mode take the new level's board.
    AIManager& ai = Glb<AIManager>::Inst();
    ai.Init(StepLeft);
    // The callbacks hold a handle to the board and resolve it at the time of the call, so without
    // a board they answer false instead of using a dead pointer.
    ai.SetUseToolAction([gp = m_gamePlay](engine::GameObject* item) {
        M_GamePlay* board = gp.get();
        return board && board->ClickUp(item);
    });
    ai.SetSwapItemAction([gp = m_gamePlay](engine::Vector2 a, engine::Vector2 b) {
        M_GamePlay* board = gp.get();
        return board && board->SwapItemByIndex(a, b);
    });
    MapIndex = M_Functions::GetMapIndexFromLevel(MapCount);
    if (M_Functions::IsScreenshotMod) engine::Debug::Log("截图模式！");
}

// ---------------------------------------------------------------------------------------
// InitMap

bool LevelManager::InitMap() {
    const int n = MapCount % 100000;
    // An activity level reports its start here (a main level's start pop-up does it).
    if (M_GameData::GetIsInActivity())
        Aux_PlatformAndroid::umengLevel(
            n, Aux_PlatformAndroid::eUmengLevelState::Start,
            std::string(EnumName(static_cast<ActivityName>(M_GameData::GetActivityIndex()))), 0);
    engine::Debug::Log("---level---" + std::to_string(n));
    // The camera fit of this scene has read the file already.
    const LevelFileText file = CameraAdjust::TakeLevelFile(MapCount);
    if (!file.found) {
        levelLoadError = file.name + ".txt: the level file is missing";
        engine::Debug::LogError(levelLoadError);
        isLevelLoaded = false;
        return false;
    }
    if (file.hot) engine::Debug::Log(file.text);
    return InitMapFromText(file.text, file.name);
}

// Reads the text into a separate result first and builds the board's objects from it afterwards. A
// refused text leaves the level data as it was; the cross walls are already cleared by then.
bool LevelManager::InitMapFromText(const std::string& text, const std::string& fileName) {
    // The wall manager is a shared instance, so walls of an earlier level must go before this
    // level's rows are added below.
    CrossWallBlockManager::Instance().Clear();
    LevelReadContext ctx;
    ctx.fileName = fileName;
    ctx.mapCount = MapCount;
    // The reader gets the two saved move chances as values and hands back what remains of them.
    // They are written to the saved data further down, after the file was accepted and only when
    // changed.
    ctx.addOneMoveChance = M_GameData::AddOneMoveChance();
    ctx.addRewardMoveChance = M_GameData::AddRewardMoveChance();
    ctx.isScreenshotMod = M_Functions::IsScreenshotMod;
    ctx.getLevelOffset = [](int level, int step) {
        MapOffsetTest::Instance();
        return MapOffsetTest::GetLevelOffset(level, step);
    };
    ctx.guideText = [](int level, int step) { return LanguageManager::GetGuideText(level, step); };
    // The sign is turned so that getCollectionTypeStr sees a text number and not a goal code: key
    // 39 arrives as -39 and comes back as text 39.
    ctx.gameText = [](int key) { return getCollectionTypeStr(-key); };

    LevelReadResult r = ReadLevelText(text, ctx);
    // The messages are logged before the result is tested, so a refused file still shows what the
    // reader found.
    for (const auto& m : r.messages) {
        if (m.kind == LevelReadMessage::Kind::Error)
            engine::Debug::LogError(m.text);
        else
            engine::Debug::Log(m.text);
    }
    if (!r.ok) {
        levelLoadError = r.error;
        engine::Debug::LogError("关卡文件错误 " + r.error);
        isLevelLoaded = false;
        return false;
    }
    levelLoadError.clear();
    if (r.addOneMoveChance != ctx.addOneMoveChance)
        M_GameData::AddOneMoveChance(r.addOneMoveChance);
    if (r.addRewardMoveChance != ctx.addRewardMoveChance)
        M_GameData::AddRewardMoveChance(r.addRewardMoveChance);
    // Replaces the whole LevelData part of this object in one move. The steps below read those
    // members, so they must follow it; the rows, clouds and panel calls lie outside r.data and
    // stay usable.
    static_cast<LevelData&>(*this) = std::move(r.data);
    // Lists that play fills: the extend areas that may open and the keys that came to light.
    canOpenIndex.reserve(std::max<std::size_t>(16, extendNeedNum.size()));
    m_KeyVisablePoses.reserve(16);

    ApplyPanelCalls(r.panelCalls);
    // Clouds over the pending spaces, turned so that their downward axis points
    // away from the board centre.
    for (const LevelPoint& c : r.clouds) {
        engine::GameObject& cloud = MakeView(m_PendingItem_Cloud, "Cloud");
        // 3.5 instead of the board centre 4, because the view covers two by two cells and its
        // middle lies half a cell past its lower left cell.
        const float dx = c.x - 3.5f, dy = c.y - 3.5f;
        const engine::Vector2 off = M_Functions::GamePosOffset;
        // The view is placed 20 units higher than its cells, while the angle below is worked out
        // from the unraised dx and dy.
        cloud.transform().SetPosition(
            engine::Vector3(dx * UnitScale + off.x, dy * UnitScale + 20.0f + off.y, 0.0f));
        // A cloud straight below the centre (dx 0, dy -2) gets atan2(0, 2) = 0 degrees; one
        // straight to the right (dx 3, dy 0) gets 90, which turns the downward axis to the right.
        cloud.transform().localEulerAngles = {0.0f, 0.0f,
                                              std::atan2(dx, -dy) * 180.0f / 3.14159265f};
        cloud.transform().localScale = engine::Vector3::one();
        PendItemManager* pend = cloud.GetComponent<PendItemManager>();
        if (!pend) pend = &cloud.AddComponent<PendItemManager>();
        pend->SetBoard(M_GamePlay::Instance.get());
        pend->setCloud();
        m_CloudObjs.push_back(&cloud);
    }
    // The row number is passed on because it gives the cell's y. Doors and belts may refer to
    // partners in later rows, so pairs are checked and belt moves worked out after these loops.
    for (const SectionRow& row : r.passDoorRows)
        CheckPassDoorLine(row.line, row.row);
    for (const SectionRow& row : r.passLineRows)
        MapLoadPassLineLine(row.line, row.row);
    for (const std::string& row : r.crossWallRows)
        CrossWallBlockManager::Instance().InitCrossWallBlockMap(row);

    // After the last line.
    if (isMod_PassDoor)
        for (const auto& pair : Level_PassDoorPair)
            if (!pair->Src_DoorIn || !pair->Src_DoorOut)
                engine::Debug::LogError("传送门配对信息不完整，ID：" +
                                        std::to_string(pair->DoorID));
    // Needs the complete Dic_PassLineIn, hence after the last belt row.
    PassLine_OnAfterMapLoaded();
    if (isMod_TataGum) InitDadaGums(r.gumChains);
    if (isModPending) PlaceSun();
    // Big bears go first: they need six free cells in a block, and small ones placed earlier could
    // break up the space. The count is set to 0 once used, so these bears are not made twice.
    if (Key_B2 > 0) {
        CreateKeys(false, false);
        Key_B2 = 0;
    }
    if (Key_S2 > 0) {
        CreateKeys(true, false);
        Key_S2 = 0;
    }
    // The free cells serve the placing of the sun and the bears, which is finished here.
    m_IcePoses.clear();
    // A figure per move spent: room for the level's moves (and the end's one more) up front.
    ContributeList.reserve(static_cast<std::size_t>(std::max(StepLeft, 0)) + 2);
    isLevelLoaded = true;
    return true;
}

// Carries out the panel changes the reader recorded, in their order. The reader itself needs no
// panel, and a level without one skips them.
void LevelManager::ApplyPanelCalls(const std::vector<GoalPanelCall>& calls) {
    UIHeadManager* head = m_UIHeadManager.get();
    if (!head) return;
    for (const GoalPanelCall& c : calls) {
        switch (c.kind) {
        case GoalPanelCall::Kind::StarMarks: {
            // The code is the full score, while need and icon carry the lower two marks. Marks
            // 1000 and 2000 of 4000 become 0.25, 0.5 and 1. The float conversion keeps the
            // divisions from being cut to whole numbers.
            const float s3 = static_cast<float>(c.code);
            head->setMaxScore(c.code);
            head->setStars({c.need / s3, c.icon / s3, 1.0f});
            break;
        }
        case GoalPanelCall::Kind::HideCondition:
            head->hideCondition(c.slot);
            break;
        case GoalPanelCall::Kind::ResetCondition:
            head->ResetCondition(c.slot, c.icon, engine::Vector2(1.0f, 1.0f), 0.0f, c.need, 0);
            break;
        case GoalPanelCall::Kind::SetCollection:
            // Slots count from 1 and the array from 0, so slot 1 fills entry 0. A slot below 1
            // must not get here.
            head->m_Collections[static_cast<std::size_t>(c.slot - 1)] =
                static_cast<Collections>(c.code);
            break;
        case GoalPanelCall::Kind::RefreshRates:
            head->RefreshRate();
            break;
        }
    }
}

// Without a template the view is an empty named object under this one. That is why the callers
// look for their component first and add it when it is absent.
engine::GameObject& LevelManager::MakeView(const engine::Template* t, const char* name) {
    engine::GameObject& go =
        t ? engine::Instantiate(*t, &transform()) : engine::GameObject::Create(name, &transform());
    return go;
}

// Returns the lowest group that holds the cell, or 0 for none. Groups are tried from 1 up to their
// count, so the keys must run without a gap: with keys 1 and 3, group 3 would not be reached.
int LevelManager::GetFlowerStringGroupID(int x, int y) const {
    const int groups = static_cast<int>(flowerStringVectorDic.size());
    for (int g = 1; g <= groups; ++g) {
        auto it = flowerStringVectorDic.find(g);
        if (it == flowerStringVectorDic.end()) continue;
        if (std::find(it->second.begin(), it->second.end(), LevelCell{x, y}) != it->second.end())
            return g;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Portals and belts

namespace {

// Calls make(id, cell) for each positive id among the first nine cells of map row `row`
// (row 0 is the board's top row, y 8).
template <class Make> void ForEachIdInRow(const std::string& line, int row, Make&& make) {
    const auto cells = LevelText::Split(line, ' ', false);
    // cells::kSize names the namespace although a local variable is called cells too, because a
    // name before :: is not looked up among variables.
    for (std::size_t i = 0; i < cells.size() && i < cells::kSize; ++i) {
        // Text that is no number counts as 0 and is passed over like an empty cell.
        const int id = LevelText::ParseInt(cells[i]).value_or(0);
        if (id > 0) make(id, engine::Vector2(static_cast<float>(i), static_cast<float>(8 - row)));
    }
}

} // namespace

void LevelManager::CheckPassDoorLine(const std::string& line, int mapLineDoor) {
    ForEachIdInRow(line, mapLineDoor,
                   [this](int id, engine::Vector2 cell) { CreatePassDoor(id, cell); });
}

void LevelManager::MapLoadPassLineLine(const std::string& line, int mapLineLine) {
    ForEachIdInRow(line, mapLineLine,
                   [this](int id, engine::Vector2 cell) { CreatePassLine(id, cell); });
}

// The thousands of the id give the kind and the last three digits the pair: 1005 and 2005 are the
// entrance and exit of pair 5. Ids 3000 to 3999 make no door, just a drop point; 4000 to 4999 make
// an exit that is also a drop point.
void LevelManager::CreatePassDoor(int id, engine::Vector2 DoorPos) {
    const int kind = id / 1000;
    if (!(id >= 3000 && id <= 3999)) {
        engine::GameObject& go = MakeView(m_PassDoor, "PassDoor");
        PassDoor* door = go.GetComponent<PassDoor>();
        if (!door) door = &go.AddComponent<PassDoor>();
        door->SetPassDoor(static_cast<PassDoorID>(kind), CellLocalPos(DoorPos.x, DoorPos.y));
        Level_PassDoorPosList.push_back(DoorPos);
        const int number = id % 1000;
        // The first door of a number creates the pair and the second one completes it, whichever
        // comes first in the map. The list and the dictionary share the same object, so both see
        // the completed pair.
        std::shared_ptr<PassDoorPair> pair;
        for (const auto& p : Level_PassDoorPair)
            if (p->DoorID == number) {
                pair = p;
                break;
            }
        const bool isNew = !pair;
        if (isNew) {
            pair = std::make_shared<PassDoorPair>();
            pair->DoorID = number;
        }
        if (kind == 1) {
            pair->Pos_DoorIn = DoorPos;
            pair->Src_DoorIn = door;
        } else if (kind == 2 || kind == 4) {
            pair->Pos_DoorOut = DoorPos;
            pair->Src_DoorOut = door;
        } else {
            engine::Debug::LogError("没处理的传送门状态：" + std::to_string(kind));
        }
        if (isNew) {
            Level_PassDoorPair.push_back(pair);
            Dic_PassDoorPair[number] = pair;
        }
        // Plain doors end here; a door of the 4000s goes on to be listed as a drop point.
        if (!(id >= 4000 && id <= 4999)) return;
    }
    isMod_CustomDrop = true;
    Level_DropPoints.push_back(DoorPos);
}

void LevelManager::CreatePassLine(int id, engine::Vector2 LinePos) {
    engine::GameObject& go = MakeView(m_PassLine, "PassLine");
    PassLine* line = go.GetComponent<PassLine>();
    if (!line) line = &go.AddComponent<PassLine>();
    line->InitPassLine(id / 1000, static_cast<PassLineType>((id % 1000) / 100),
                       static_cast<PassLineDir>(id % 100), LinePos,
                       CellLocalPos(LinePos.x, LinePos.y));
    Level_PassLines.push_back(line);
    if (id % 1000 >= 100 && id % 1000 <= 199) Dic_PassLineIn[id / 1000] = line;
}

namespace {
// Turns a side digit into a step of one cell: 1 up, 2 down, 3 left, 4 right. For another digit it
// returns false and leaves unit untouched, so callers must test the result.
bool SideUnit(int side, engine::Vector2& unit) {
    switch (side) {
    case 1:
        unit = {0, 1};
        return true;
    case 2:
        unit = {0, -1};
        return true;
    case 3:
        unit = {-1, 0};
        return true;
    case 4:
        unit = {1, 0};
        return true;
    default:
        return false;
    }
}
} // namespace

// Works out for each belt piece which cell its load goes to and through which points. The last
// digit of a direction is the side where the load leaves, the tens digit the side where it enters.
void LevelManager::PassLine_OnAfterMapLoaded() {
    if (!isMod_PassLine) return;
    for (const auto& ref : Level_PassLines) {
        PassLine* s = ref.get();
        if (!s) continue;
        PassLineMove move;
        move.passLine = ref;
        const engine::Vector2 p = CellLocalPos(s->_gridPos.x, s->_gridPos.y);
        const int dir = static_cast<int>(s->_passLineDir);
        engine::Vector2 unit;
        if (s->_passLineType != PassLineType::Out) {
            if (SideUnit(dir % 10, unit)) {
                // An ordinary piece hands its load to the neighbouring cell on its leaving side:
                // digit 4 at cell (2,3) leads to (3,3).
                move.nextGridPos = {s->_gridPos.x + unit.x, s->_gridPos.y + unit.y};
                move.nextMovePos = {{p.x + unit.x * UnitScale, p.y + unit.y * UnitScale}};
            } else {
                // Without a valid side the load keeps its place.
                move.nextMovePos = {p};
                move.nextGridPos = {0, 0};
            }
        } else {
            auto in = Dic_PassLineIn.find(s->_lineID);
            PassLine* i = in == Dic_PassLineIn.end() ? nullptr : in->second.get();
            // An Out piece without an In piece of its line still gets an entry, with cell (0,0)
            // and no points to move through.
            if (!i) {
                engine::Debug::LogError("传送带配对信息不完整，ID：" + std::to_string(s->_lineID));
                move.nextGridPos = {0, 0};
            } else {
                move.nextGridPos = i->_gridPos;
                const engine::Vector2 q = CellLocalPos(i->_gridPos.x, i->_gridPos.y);
                engine::Vector2 leave = p, enter = q;
                if (SideUnit(dir % 10, unit))
                    leave = {p.x + 0.5f * unit.x * UnitScale, p.y + 0.5f * unit.y * UnitScale};
                if (SideUnit(static_cast<int>(i->_passLineDir) / 10, unit))
                    enter = {q.x + 0.5f * unit.x * UnitScale, q.y + 0.5f * unit.y * UnitScale};
                // The load moves to the edge of the Out cell, continues at the edge of the In cell
                // and ends in its middle. With direction 34 on both pieces it leaves half a cell
                // to the right of p and enters half a cell to the left of q.
                move.nextMovePos = {leave, enter, q};
            }
        }
        Level_PassLineMoves.push_back(std::move(move));
    }
}

// ---------------------------------------------------------------------------------------
// Gum chains, the pending sun, key bears

void LevelManager::InitDadaGums(const std::vector<std::vector<GumPiece>>& chains) {
    for (const auto& chain : chains) {
        // Declared inside the loop so that a new chain starts without a predecessor and its first
        // piece becomes a head.
        engine::Ref<TataGum> previous;
        for (const GumPiece& piece : chain) {
            engine::GameObject& go = MakeView(m_TataGum, "TataGum");
            TataGum* gum = go.GetComponent<TataGum>();
            if (!gum) gum = &go.AddComponent<TataGum>();
            gum->m_gamePlay = M_GamePlay::Instance; // the level's board, before it is placed
            gum->InitTataGum({piece.cell.x, piece.cell.y}, UnitScale);
            if (previous) {
                gum->LastGum = previous;
                gum->HeadGum = previous->HeadGum;
                previous->NextGum = gum;
            } else {
                gum->HeadGum = gum;
                Level_TataGums.push_back(gum);
            }
            gum->Dir(static_cast<TataGumDir>(piece.dir));
            previous = gum;
        }
    }
}

// Draws free cells at random until one belongs to a free block of two by two, and returns the
// block's lower left cell. With (4,5) drawn and (5,5), (4,4) and (5,4) free, the second test
// returns (4,4). If no block exists the answer is (0,0).
engine::Vector2Int LevelManager::FindSunPos() {
    auto listed = [&](int x, int y) {
        return std::find(m_IcePoses.begin(), m_IcePoses.end(), LevelCell{x, y}) != m_IcePoses.end();
    };
    while (!m_IcePoses.empty()) {
        const int k = M_Functions::RandomInt(static_cast<int>(m_IcePoses.size()));
        // Keeps the index inside the list whatever the random call returns; the loop condition
        // ensures at least one entry.
        const std::size_t index =
            std::min(static_cast<std::size_t>(std::max(k, 0)), m_IcePoses.size() - 1);
        const LevelCell p = m_IcePoses[index];
        if (listed(p.x + 1, p.y) && listed(p.x, p.y + 1) && listed(p.x + 1, p.y + 1))
            return {p.x, p.y};
        if (listed(p.x + 1, p.y) && listed(p.x, p.y - 1) && listed(p.x + 1, p.y - 1))
            return {p.x, p.y - 1};
        if (listed(p.x - 1, p.y) && listed(p.x, p.y + 1) && listed(p.x - 1, p.y + 1))
            return {p.x - 1, p.y};
        if (listed(p.x - 1, p.y) && listed(p.x, p.y - 1) && listed(p.x - 1, p.y - 1))
            return {p.x - 1, p.y - 1};
        // All four blocks that contain this cell have failed, so removing it can't spoil a block
        // for another cell. The list shrinks with each failed draw, which ends the loop.
        m_IcePoses.erase(m_IcePoses.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return {0, 0};
}

void LevelManager::PlaceSun() {
    const engine::Vector2Int cell = FindSunPos();
    engine::GameObject& sun = MakeView(m_PendingItem_Sun, "Sun");
    const engine::Vector2 off = M_Functions::GamePosOffset;
    // The returned cell is the lower left of four, so the middle is half a cell further: cell 3
    // lies at (3 + 0.5 - 4) = -0.5 times UnitScale.
    sun.transform().SetPosition(engine::Vector3((cell.x - 3.5f) * UnitScale + off.x,
                                                (cell.y - 3.5f) * UnitScale + off.y, 0.0f));
    sun.transform().localScale = engine::Vector3::one();
    PendItemManager* pend = sun.GetComponent<PendItemManager>();
    if (!pend) pend = &sun.AddComponent<PendItemManager>();
    pend->SetBoard(M_GamePlay::Instance.get());
    pend->setItemPosition(cell.x, cell.y);
    PendingItemInLevel = &sun;
    // The sun is entered by its lower left cell, whereas CreateAKey enters a bear by its centre.
    m_KeyPoses.push_back({static_cast<float>(cell.x), static_cast<float>(cell.y)});
}

// isPending merely chooses which counter is used. A bear that finds no place is logged by
// CreateAKey and the loop goes on.
void LevelManager::CreateKeys(bool isSmall, bool isPending) {
    const int count = isSmall ? (isPending ? Key_S1 : Key_S2) : (isPending ? Key_B1 : Key_B2);
    for (int k = 0; k < count; ++k)
        CreateAKey(isSmall);
}

namespace {

// Where a bear drawn at p with direction a0 lands on the free cells, if it
// fits: its cells, centre and rotation.
struct BearFit {
    std::vector<LevelCell> cells;
    LevelPoint centre;
    float rotation = 0.0f;
};

// Tests one draw without changing the free list. On success fit holds the cells to take; after
// false its contents mean nothing, since a big bear's rotation is set before the cells are tested.
bool FitBear(const std::vector<LevelCell>& free, LevelCell p, int a0, bool isSmall, BearFit& fit) {
    auto listed = [&](int x, int y) {
        return std::find(free.begin(), free.end(), LevelCell{x, y}) != free.end();
    };
    if (isSmall) {
        // Directions after a0 in turn, ending with a0: 1 up, 2 right, 3 down, 0
        // left.
        static const LevelCell dirs[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        int a = a0;
        for (int t = 0; t < 4; ++t) {
            a = (a + 1) % 4;
            const LevelCell d = dirs[a];
            if (listed(p.x + d.x, p.y + d.y)) {
                // With p (2,3), a0 0 and the cell above free, the cells are (2,3) and (2,4), the
                // centre is (2,3.5) and the rotation 0. Dividing by 2.0f keeps the half.
                fit.cells = {p, {p.x + d.x, p.y + d.y}};
                fit.centre = {p.x + d.x / 2.0f, p.y + d.y / 2.0f};
                fit.rotation = a * 90.0f - 90.0f;
                return true;
            }
        }
        return false;
    }
    // A big bear covers two by three cells. Odd a0 lays it along x with rotation 90 or -90, even
    // a0 stands it along y with 0 or 180.
    const bool lying = a0 % 2 == 1;
    fit.rotation = ((a0 + 1) % 4) * 90.0f - 90.0f;
    // i slides the line of three along its axis, so that p is its last, middle or first cell in
    // turn.
    for (int i = -1; i <= 1; ++i) {
        // Three cells in a line through p, then the same three beside them.
        auto line = [&](int ox, int oy) {
            for (int j = -1; j <= 1; ++j) {
                const int x = lying ? p.x + i + j + ox : p.x + ox;
                const int y = lying ? p.y + oy : p.y + i + j + oy;
                if (!listed(x, y)) return false;
            }
            return true;
        };
        if (!line(0, 0)) continue;
        for (int side : {-1, 1}) {
            const int ox = lying ? 0 : side, oy = lying ? side : 0;
            if (!line(ox, oy)) continue;
            // The caller may pass a fit that was used before, so old cells are removed first.
            fit.cells.clear();
            for (int j = -1; j <= 1; ++j)
                for (int o : {0, 1}) {
                    const int x = lying ? p.x + i + j : p.x + o * ox;
                    const int y = lying ? p.y + o * oy : p.y + i + j;
                    fit.cells.push_back({x, y});
                }
            // The centre is the middle of the line, moved half a cell towards the second line.
            // Standing at p (4,4) with i 0 and side 1 it is (4.5,4), over x 4 to 5 and y 3 to 5.
            fit.centre = lying ? LevelPoint{static_cast<float>(p.x + i), p.y + side * 0.5f}
                               : LevelPoint{p.x + side * 0.5f, static_cast<float>(p.y + i)};
            return true;
        }
    }
    return false;
}

} // namespace

// Places one bear on random free cells and takes those cells off the list, so that later bears
// can't overlap it. Returns false, with nothing placed, when no bear of this size fits.
bool LevelManager::CreateAKey(bool isSmall) {
    // The candidate list is the free frozen cells themselves. A draw that does
    // not fit takes nothing away, and the draws stop as soon as no bear of this
    // size fits anywhere.
    auto anyFit = [&]() {
        BearFit fit;
        for (const LevelCell& p : m_IcePoses)
            for (int a0 = 0; a0 < 4; ++a0)
                if (FitBear(m_IcePoses, p, a0, isSmall, fit)) return true;
        return false;
    };
    if (m_IcePoses.empty() || !anyFit()) {
        engine::Debug::LogError("没有找到能生成冰熊的位置！");
        return false;
    }
    BearFit fit;
    bool placed = false;
    // The limit bounds the time on a board where few cells fit. Failed draws leave the list as it
    // is, so the result of anyFit still holds afterwards.
    for (int draw = 0; draw < 10000 && !placed; ++draw) {
        const int count = static_cast<int>(m_IcePoses.size());
        const int k = std::clamp(M_Functions::RandomInt(count), 0, count - 1);
        const int a0 = std::clamp(M_Functions::RandomInt(4), 0, 3);
        placed = FitBear(m_IcePoses, m_IcePoses[static_cast<std::size_t>(k)], a0, isSmall, fit);
    }
    if (!placed) {
        // Unlucky draws: take the first fit in list order.
        for (const LevelCell& p : m_IcePoses) {
            for (int a0 = 0; a0 < 4 && !placed; ++a0)
                placed = FitBear(m_IcePoses, p, a0, isSmall, fit);
            if (placed) break;
        }
    }
    // fit.cells holds copies, so erasing from the list doesn't disturb the loop.
    for (const LevelCell& c : fit.cells)
        m_IcePoses.erase(std::remove(m_IcePoses.begin(), m_IcePoses.end(), c), m_IcePoses.end());
    CreateGoldKeys(isSmall, engine::Vector2(fit.centre.x, fit.centre.y), fit.rotation);
    m_KeyPoses.push_back(fit.centre);
    return true;
}

void LevelManager::CreateGoldKeys(bool isSmall, engine::Vector2 centre, float rotationZ) {
    engine::GameObject& key = MakeView(m_GoldKey, "GoldKey");
    const engine::Vector2 off = M_Functions::GamePosOffset;
    // The centre is in cells, and 4 is the middle of the nine-cell board: 4.5 lands half a
    // UnitScale to the right of it, before the board's offset is added.
    key.transform().SetPosition(engine::Vector3((centre.x - 4.0f) * UnitScale + off.x,
                                                (centre.y - 4.0f) * UnitScale + off.y, 0.0f));
    key.transform().localEulerAngles = {0.0f, 0.0f, rotationZ};
    GoldKeyManager* manager = key.GetComponent<GoldKeyManager>();
    if (!manager) manager = &key.AddComponent<GoldKeyManager>();
    manager->SetBoard(M_GamePlay::Instance.get());
    manager->setKeyPosition(isSmall, centre);
}

void LevelManager::SetUpCollegeSkills() {
    // Only the hero's entrance ("RC") ends the level's entrance; a level without a college skill
    // has no hero, so its entrance is over at once and the booster bar may slide in.
    if (m_skillCount < 1) isMoveInAniEnd = true;
    // Without a panel the skill setup that follows is left out too, not just its display.
    UIHeadManager* head = m_UIHeadManager.get();
    if (!head) return;
    head->m_skillCount = m_skillCount;
    if (m_skillCount >= 1) {
        head->SetCollegeSkill(m_CollegeSkills[0], m_CollegeSkills[1]);
        m_CurrentSkill = 0;
        isMod_CollegeSkill = true;
        m_CollegeCollection = m_CollegeSkills[0].Collections;
    }
    // Comes last because it depends on the flag set just above.
    head->SetCollectionsPos(isMod_CollegeSkill);
}
