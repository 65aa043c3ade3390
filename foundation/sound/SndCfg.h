#pragma once

#include "foundation/helpers/RefRes.h"

// Audio clips of the interface and the level, by resource path.
struct SndCfg {
    CommonCode::RefAudioClip _btnClick, _levelEnd, _sndHammer, _sndMagicRod, _sndAlien,
        _sndThrowGold, _sndFlyGold, _sndStarGet, _Voice_Haha, _Voice_CollectJungle, _Voice_OpenGift,
        _GetItemReward, _candyShow, _candySwitch, _uiLevelEnd, _uiPopupEnd, _uiPopupShow;
};
