// Gold bought while the coin shop is closed: its coins burst out around a point and fly one
// after another into the top bar's gold counter.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tweens/Tween.h"
#include "foundation/tuning/M_Functions.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "shop/GoldCoinFly.h"
#include "shop/ShopManager.h"

// Returns at once while the coins fly in a coroutine. With saved set, the gold is already in the
// player's total and the flight only reveals it; otherwise each landing coin adds its share. The
// callback runs once per coin, not once per flight.
void MapsManager::AddFlyGold(engine::Vector2 startPos, GoldFlyType m_type,
                             std::function<void()> callBackFun, bool isDouble, bool saved) {
    StartCoroutine(coGiftGoldFly(engine::Vector3{startPos.x, startPos.y, 0}, m_type,
                                 std::move(callBackFun), isDouble, saved));
}

engine::Routine MapsManager::coGiftGoldFly(engine::Vector3 startPos, GoldFlyType m_type,
                                           std::function<void()> callBackFun, bool isDouble,
                                           bool saved) {
    const GoldFlyPlan plan = PlanGoldFly(m_type);
    // A negative source means no report. The amount reported is the one before doubling.
    if (plan.analyticsSource >= 0)
        Aux_PlatformAndroid::umengBonus_Gold(
            plan.analyticsSource, plan.firstOffset + plan.coins * plan.goldPerCoin, "default");
    if (!_giftFlyGold) _giftFlyGold = engine::Resources::FindTemplate(ShopManager::kFlyGold);
    engine::Ref<HeadInMap> head = HeadInMap::Instance;
    // Saved gold is held back on the counter until its coins land.
    auto held = std::make_shared<int>(0);
    if (saved)
        if (HeadInMap* h = head.get()) {
            *held = (plan.firstOffset + plan.coins * plan.goldPerCoin) * (isDouble ? 2 : 1);
            // Added rather than set, since several flights can hold gold back at once. Ten coins
            // of 10 with an offset of 5 hold 105, or 210 if doubled.
            h->flyingGold += *held;
            h->refreshGold(0);
        }
    auto offsetPending = std::make_shared<bool>(plan.firstOffset != 0);
    auto land = [head, held, offsetPending, plan, isDouble, saved,
                 callBackFun](engine::GameObject* coin) {
        if (coin) engine::Destroy(coin);
        HeadInMap* h = head.get();
        if (h && h->_goldImgTrans)
            if (auto* punch = h->_goldImgTrans->GetComponent<CommonCode::Tween>()) punch->replay();
        int g = plan.goldPerCoin;
        // Whichever coin lands first carries the offset: in that example it brings 15 and the
        // other nine 10 each.
        if (*offsetPending) {
            g += plan.firstOffset;
            *offsetPending = false;
        }
        if (isDouble) g *= 2;
        if (!saved) {
            M_GameData::AddPlayerGold(g, ResourceItemType::IAP);
        } else if (h) {
            // Capped by what this flight still holds, so a coin landing after the final release
            // below takes nothing from another flight.
            const int shown = std::min(g, *held);
            *held -= shown;
            h->flyingGold = std::max(0, h->flyingGold - shown);
        }
        if (h) h->refreshGold(0);
        if (callBackFun) {
            // An exception from the callback is logged here, so the sound still plays and the
            // remaining coins go on.
            try {
                callBackFun();
            } catch (const std::exception& e) {
                engine::Debug::LogError(e.what());
            }
        }
        if (LevelSounds* s = LevelSounds::Instance())
            s->PlayAudio(M_Functions::M_AudioName::Collect_Coin);
    };
    float longest = 0;
    for (int i = 0; i < plan.coins; ++i) {
        HeadInMap* h = head.get();
        // Without a bar or a coin template the coin lands on the spot, so its gold and callback
        // are not lost.
        if (!h || !_giftFlyGold) {
            land(nullptr);
            continue;
        }
        const engine::Vector3 end =
            h->_goldImgTrans ? h->_goldImgTrans->transform().position() : h->transform().position();
        // Gives 0.6 to 1.2 seconds, or 0.48 to 0.96 when standing.
        float d = engine::Random::Range(-0.2f, 0.4f) + 0.8f;
        if (plan.standing) d *= 0.8f;
        // The longest flight, counted from after the last launch, covers every coin, as the others
        // started earlier.
        longest = std::max(longest, d);
        engine::GameObject& coin =
            engine::Instantiate(*_giftFlyGold, engine::Vector3{}, engine::Vector3{});
        coin.transform().SetParent(&h->transform(), false);
        engine::Ref<engine::GameObject> coinRef(&coin);
        FlyGoldCoin(coin, startPos, end, d, plan.standing ? 100.0f : 64.0f,
                    plan.standing ? 600.0f : 384.0f, _giftFlyGoldCurve, plan.standing)
            .OnComplete([land, coinRef] { land(coinRef.get()); });
        co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.005f)};
    }
    if (HeadInMap* h = head.get()) h->refreshGold(0);
    // A coin that never landed (the bar was rebuilt, a tween was killed) holds nothing back.
    co_await engine::WaitForSeconds{longest + 0.1f};
    if (HeadInMap* h = head.get()) {
        h->flyingGold = std::max(0, h->flyingGold - *held);
        *held = 0;
        h->refreshGold(0);
    }
}
