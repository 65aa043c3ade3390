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
#include "shop/ShopManager.h"

void MapsManager::AddFlyGold(engine::Vector2 startPos, GoldFlyType m_type,
                             std::function<void()> callBackFun, bool isDouble, bool saved) {
    StartCoroutine(coGiftGoldFly(engine::Vector3{startPos.x, startPos.y, 0}, m_type,
                                 std::move(callBackFun), isDouble, saved));
}

engine::Routine MapsManager::coGiftGoldFly(engine::Vector3 startPos, GoldFlyType m_type,
                                           std::function<void()> callBackFun, bool isDouble,
                                           bool saved) {
    const GoldFlyPlan plan = PlanGoldFly(m_type);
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
        if (*offsetPending) {
            g += plan.firstOffset;
            *offsetPending = false;
        }
        if (isDouble) g *= 2;
        if (!saved) {
            M_GameData::AddPlayerGold(g, ResourceItemType::IAP);
        } else if (h) {
            const int shown = std::min(g, *held);
            *held -= shown;
            h->flyingGold = std::max(0, h->flyingGold - shown);
        }
        if (h) h->refreshGold(0);
        if (callBackFun) {
            try {
                callBackFun();
            } catch (const std::exception& e) {
                engine::Debug::LogError(e.what());
            }
        }
        if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(M_Functions::M_AudioName::Collect_Coin);
    };
    float longest = 0;
    for (int i = 0; i < plan.coins; ++i) {
        HeadInMap* h = head.get();
        if (!h || !_giftFlyGold) {
            land(nullptr);
            continue;
        }
        const engine::Vector3 end =
            h->_goldImgTrans ? h->_goldImgTrans->transform().position() : h->transform().position();
        float d = engine::Random::Range(-0.2f, 0.4f) + 0.8f;
        if (plan.standing) d *= 0.8f;
        longest = std::max(longest, d);
        engine::GameObject& coin =
            engine::Instantiate(*_giftFlyGold, engine::Vector3{}, engine::Vector3{});
        coin.transform().SetParent(&h->transform(), false);
        coin.transform().SetPosition(startPos);
        const engine::Vector3 scale = coin.transform().localScale;
        engine::Vector3 u{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), 0};
        const float len = std::sqrt(u.x * u.x + u.y * u.y);
        if (len > 0) u = engine::Vector3{u.x / len, u.y / len, 0};
        const float r = plan.standing ? engine::Random::Range(100.0f, 600.0f)
                                      : engine::Random::Range(64.0f, 384.0f);
        const engine::Vector3 p1{startPos.x + u.x * r, startPos.y + u.y * r, startPos.z};
        const float a = engine::Random::Range(-15.0f, 15.0f) * 3.14159265f / 180.0f;
        const engine::Vector3 half{(end.x - p1.x) * 0.5f, (end.y - p1.y) * 0.5f, (end.z - p1.z) * 0.5f};
        const engine::Vector3 p2{p1.x + half.x * std::cos(a) - half.y * std::sin(a),
                                 p1.y + half.x * std::sin(a) + half.y * std::cos(a), p1.z + half.z};
        engine::Ref<engine::GameObject> coinRef(&coin);
        engine::Tweens::Path(coin.transform(), {p1, p2, end}, d, engine::PathType::CatmullRom)
            .SetEase(_giftFlyGoldCurve)
            .SetLink(coin)
            .OnComplete([land, coinRef] { land(coinRef.get()); });
        engine::Tweens::Scale(coin.transform(), engine::Random::Range(0.8f, 1.5f) * 1.6f, d * 0.6666f)
            .SetEase(engine::Ease::OutCirc)
            .SetLink(coin);
        engine::Tweens::Scale(coin.transform(), scale, d * 0.3333f)
            .SetDelay(d * 0.6666f)
            .SetEase(engine::Ease::InCirc)
            .SetLink(coin);
        if (plan.standing)
            if (auto* img = coin.GetComponent<engine::Image>()) {
                img->color.a = 0;
                engine::Tweens::Fade(*img, 1, d * 0.8f).SetEase(engine::Ease::InExpo).SetLink(coin);
            }
        coin.transform().localEulerAngles = engine::Vector3{0, 0, engine::Random::Range(-45.0f, 45.0f)};
        const float turn =
            engine::Random::Range(0.0f, 90.0f) * (engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f);
        engine::Tweens::BlendableLocalRotateBy(coin.transform(), engine::Vector3{0, 0, turn}, d)
            .SetLink(coin);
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
