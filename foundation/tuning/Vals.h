#pragma once

// The game's tuning values, editor data read from "LevelRes/Vals" (a JSON text asset).
// Every field the asset leaves out keeps the default given here.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "foundation/tuning/BatSprCfg.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/RoleType.h"
#include "foundation/tuning/ValMinMax.h"

// Skeleton data names of the hero, one per candy colour.
struct SkillManDatas {
    std::string Data_G, Data_R, Data_Y, Data_B, Data_V, Data_O;
    // The skeleton data of a hero's colour; the red hero's for any other value.
    const std::string& Of(RoleType role) const;
};

// How a falling item passes through a portal.
struct PassDoorInfo {
    engine::Vector3 InPosOffset{0.0f, 0.0f, 0.0f};
    engine::Vector3 OutPosOffset{0.0f, 0.0f, 0.0f};
    engine::AnimationCurve Out_Curve_Scale;
    engine::AnimationCurve Out_Curve_Alpha;
};

class Vals {
public:
    // The tuning values, read once per process; later changes to the fields last until exit.
    static Vals& Inst();
    // Forgets the cached values so the next Inst() reads the asset again (tests).
    static void ClearCache();
    // Values from a JSON object; wrongly typed fields are logged and keep their defaults.
    static Vals FromJson(const nlohmann::json& data);

    // First entry of that colour; logs "no spr cfg : <colour>" and answers an empty one if none.
    const BatSprCfg& getBatSprCfg(M_ItemColor color) const;
    void SetTotalLevelCount(int count) { _totalLevelCount = count; }
    // Extends the chapter list after hot-updated level files raised the level count.
    void AddLevelCountPerMap();

    bool _clearSave = false;
    bool _isDebug = false;
    bool _isTestMod = false;
    bool _isAiMod = false;
    int _totalLevelCount = 0;
    int ScreenShotStartLevel = 1;
    std::vector<int> _LevelCountPerMap;
    ValMinMax _mapImgScale{2.0f, 0.0f};
    ValMinMax _mapImgScaleRange{0.0f, 2800.0f};
    float _mapCloudPosCurve = 6.0f;
    ValMinMax _mapCloudBackRange{512.0f, 1024.0f};
    float _mapScrollSpeed = 0.0f;
    std::vector<BatSprCfg> _batSprCfg;
    float _adsVideoAwardDelay = 0.0f;
    float _changeSceneAniScale = 0.0f;
    int _giftAdsLevel = 0;
    int _giftStartLevel = 0;
    int _giftGoldLevel = 0;
    int _goldenPigLevel = 0;
    int _VIPStartLevel = 0;
    int _dailyBonusStartLevel = 0;
    int _GoldChestStartLevel = 0;
    std::vector<int> _toolUnlockLevels;
    int _goldAdsDelayTimeInMin = 0;
    int _goldAdsStartLevel = 10;
    std::vector<std::string> _bookSpr; // sprite names
    float _maxEndLightlingTime = 1.0f;
    std::vector<engine::Color> _floatScoreColors;
    engine::Rect _adIconRect{0.0f, 0.0f, 0.0f, 0.0f};
    int _adVideoMax = 5;
    SkillManDatas _skillManData;
    bool haveActivity = true;
    bool haveActivityEnergy = true;
    int goldenPigTotalAmount = 0;
    int goldenPigBuyAmount = 0;
    int coinNumPerStar = 0;
    PassDoorInfo passDoorInfo;
    float StoneMakeSpeed = 0.2f;
    std::string _noAdsGo; // template path

    // Process-wide counters, not part of the asset.
    static inline int _playTimes = 0;
    static inline int _menuClickTimes = 0;
};
