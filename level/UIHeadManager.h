#pragma once

// The in-level top bar: moves left, the score run with its bar and three stars, up to three
// goal slots (collected / needed, check marks) and the college-skill charge. It holds the
// goal counters and ends the level as won when the last slot fills. The level file reader
// writes the goals and star marks straight into it at the level start.
//
// Its view is a tree of engine components found by name ("Scaler"/"bgFrame"/...); every
// operation works without the tree too (the counters are plain fields). `CreateTopBar`
// builds the default tree.
//
// Sections: 1. goal counters · 2. score and stars · 3. moves · 4. college skills ·
// 5. booster explanation · 6. views · 7. operations
//
// Definitions: level/UIHeadManager.cpp.

#include "foundation/widgets/CustomOutline.h"
#include "rules/Collections.h"
#include "rules/M_CollegeSkill.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Render.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/enums/M_Tool_Type.h"
#include "level/WorldPositionMemo.h"

#include <array>
#include <string>

class LevelManager;
class SkillManManager;
namespace engine {
class Image;
class Template;
class Text;
class RectTransform;
} // namespace engine

class UIHeadManager : public engine::Component {
public:
    // ---- 1. Goal counters --------------------------------------------------------------------
    int needCount1 = 0, needCount2 = 0, needCount3 = 0; // a slot with need 0 counts as full
    int ownCount1 = 0, ownCount2 = 0, ownCount3 = 0;    // may exceed the need
    // Shown slots: 4 all three, 2 slots 1 and 2, 1 slot 1, 0 none.
    int ConditionCount = 4;
    std::array<Collections, 3> m_Collections{Collections::NoCollection, Collections::NoCollection,
                                             Collections::NoCollection};
    // The goal image of each slot: an index of the level's goal images (-1 none).
    std::array<int, 3> conditionIcons{-1, -1, -1};
    std::array<engine::Vector2, 3> conditionScales{engine::Vector2(1, 1), engine::Vector2(1, 1),
                                                   engine::Vector2(1, 1)};
    std::array<float, 3> conditionRotations{0, 0, 0};
    std::array<bool, 3> conditionShown{true, true, true};
    std::array<engine::Ref<engine::GameObject>, 6> m_CollectEffects{};
    std::array<float, 3> m_CollectTimes{0, 0, 0};

    // ---- 2. Score and stars -------------------------------------------------------------------
    int m_maxScore = 3000;
    int m_Scores = 0;
    int newScores = 0;
    int changeCount = 0;
    float changeScoreTime = 0.4f;
    bool isChangeScore = false;
    int addScore = 0;
    // The fraction of a point a frame's step left over; carried so that a run always moves
    // the shown number, however small the difference.
    float scoreCarry = 0.0f;
    std::array<float, 3> starPos{0.0f, 0.0f, 1.0f}; // star marks as fractions of m_maxScore
    std::array<float, 3> m_StartPos{0, 0, 0};
    int lightStar = 0;
    float m_GrayFillAmount = 0, m_NewFillAmount = 0, m_fillChange = 0, addFillAmount = 0;

    // ---- 3. Moves ----------------------------------------------------------------------------
    int shownStep = 0; // the number on the moves counter
    int fiveMovesWarnings = 0;

    // ---- 3b. Extra-move offers (level/UIHeadManager_Offers.cpp) ------------------------------
    bool isFiveJokerAniShow = false;   // the five-moves warning ran in this level
    bool adsIsShow = false;            // the video button has been brought in
    bool isAdsAppeared = false;        // its first appearance was reported
    bool hasAddStepAdsAwarded = false; // the video's three moves were given
    engine::Ref<engine::Transform> effectAdsRuChang;
    engine::Ref<engine::GameObject> _jokerAni, adsButton, effectAdsBomb;
    engine::Color StepColor{1.0f, 0.35f, 0.3f, 1.0f};
    engine::Vector3 ruchangPos{-420, 560, 0}, tuoweiStartPos{-420, 520, 0};
    engine::Ref<engine::GameObject> addOneMove, addOneMoveImage, addOneMoveText;
    const engine::Template* giftOpenEffect = nullptr;
    // After the five-moves warning: brings the video button in, unless its reward was given.
    void CheckAddStepAdsShow();
    engine::Routine ShowAdsButton();
    void AdsButtonClick();
    // Three moves fly in from the video, once a level.
    void AddStepAdsReward();
    // Takes the video button away (a win, the fail pop-up); a reward under way still lands.
    void CloseAddOneMoves();
    // Opens the holiday gift and flies its one-move label to the counter.
    void ShowEffect();
    // The offers' parts under the bar (the bar's template).
    void BuildOffers(engine::Transform& bar);

    // ---- 4. College skills -------------------------------------------------------------------
    int m_skillCount = 0;
    int m_skillCollectionNeeds = 12;
    int m_skillCollectionHave = 0;
    int m_skillCollectionHave1 = 0, m_skillCollectionHave2 = 0;
    bool isSkill1 = true;
    M_CollegeSkill m_ActiveSkill;
    bool hasActiveSkill = false;
    M_CollegeSkill shownSkill, shownNextSkill;
    int shownSkillIcon = -1, shownNextSkillIcon = -1;           // m_SkillIcons index
    int shownCollectionIcon = -1, shownNextCollectionIcon = -1; // LevelManager.m_Needs index
    engine::Ref<SkillManManager> m_skillManager;

    // ---- 5. Booster explanation --------------------------------------------------------------
    engine::Ref<engine::Transform> CurShowToolsTrans;
    bool isToolsIntroShown = false;

    // The pictures and texts that switch to their hard-level look.
    std::vector<UIImg_Spr_Pairs> _imagePairs;
    std::vector<UIText_Color_Pairs> _textPairs;

    // Other state.
    bool isHardLevel = false;
    float ScreenOffsetY = 0.0f;
    engine::AnimationCurve Curve_MoveIn; // the slide-in ease (template data; OutQuad when empty)
    std::string Text_DropRate;
    bool collectionsPosSet = false;
    engine::Ref<LevelManager> m_levelManager;
    engine::Vector2 m_StepPos{0, 0};

    // ---- 6. Views (found by name; any may be missing) ----------------------------------------
    engine::Ref<engine::RectTransform> m_Scaler;
    engine::Ref<engine::Text> m_stepText, m_scoreText, Text_Rate;
    engine::Ref<engine::Image> m_barGray, m_shadow;
    engine::Ref<engine::GameObject> m_bubble;
    std::array<engine::Ref<engine::GameObject>, 3> m_conditions{};
    WorldPositionMemo m_conditionPositions; // m_conditions' world positions, read every frame
    std::array<engine::Ref<engine::Text>, 3> m_needCountTexts{};
    engine::Ref<engine::Image> m_fullImage1, m_fullImage2, m_fullImage3;
    std::array<engine::Ref<engine::GameObject>, 3> m_StarGos{};
    // [0] normal unlit, [1] normal lit, [2] hard unlit, [3] hard lit.
    std::array<engine::SpriteRef, 4> m_Stars{};
    engine::Ref<engine::RectTransform> m_bgFrame, m_goalFrame;
    engine::Ref<engine::RectTransform> m_ToolsIntro;
    engine::Ref<engine::Text> m_ToolIntroTitle, m_ToolIntrodes;
    engine::Ref<engine::GameObject> m_ToolZheZhao, m_ToolImage1, m_ToolImage2;

    // ---- 7. Operations -----------------------------------------------------------------------
    // The top bar with its default object tree, under `parent` (or at the scene root).
    static UIHeadManager& CreateTopBar(engine::Transform* parent = nullptr);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Goal slots. `icon` is an index of the level's goal images.
    void ResetCondition(int index, int icon, engine::Vector2 scale, float rotation, int NeedsCount,
                        int OwnsCount);
    void hideCondition(int n);
    void addOwnCount(int index, int n);
    void AddNeedCount(int index, int count);
    M_Functions::LevelTarget GetLevelTarget(int n);
    float CollectRate(int n) const;
    float LevelCompleteRatio();
    int FindLeakCollection(bool isCheckComplete) const;
    int& needCount(int slot); // slot 1..3 (no bounds beyond that: callers check)
    int& ownCount(int slot);

    void changeStep(int step);
    void showScore(int count);
    void setStars(const std::array<float, 3>& marks);
    void setMaxScore(int count) { m_maxScore = count; }
    void RefreshRate();
    void SetCollectionsPos(bool isMod_CollegeSkill);
    void initChallengeMod(int Score);

    void SetCollegeSkill(const M_CollegeSkill& m_skill, const M_CollegeSkill& m_skill_N);
    void SetCollegeSkillCount(int n) { m_skillCount = n; }
    void AddCollegeCollection(int n);
    void SetCollegeCollectionFull() { AddCollegeCollection(m_skillCollectionNeeds); }
    void LaunchSkill();
    bool isSkillReady() const { return m_skillCollectionHave >= m_skillCollectionNeeds; }
    void StartLaunchSkill();
    void EndLaunchSkill();

    void ShowToolsIntros(M_Tool_Type toolType);
    void HideToolsIntro();
    void OnBgClick();
    int closeAddOneMovesCalls = 0;

    // The m_Needs entry showing a counted piece, -1 when the code leaves the icon unchanged.
    static int CollectionIconIndex(Collections code);

private:
    void FindViews();
    void BindAdsButton();
    void FiveMovesWarning();
    void AddOneStep();
    void StartGift();
    void UpdateGift();
    void initUIHead();
    void LightStar(int k);
    void CreateEffect(int slot);
    void WriteCollectionPositions(bool onlyActive);
    void RefreshSkillText();
    engine::Ref<engine::Image> FullImage(int slot) const;
};
