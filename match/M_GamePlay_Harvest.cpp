// The bonus phase of a won level: the moves left turn into cross specials worth 1000 points
// each, one conversion run at a time, with the analytics event of the moves left.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Random.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// More conversions than this in one run wait for the next run.
constexpr int kMaxConversions = 80;

using cells::ItemOf;

// The moves left at a won level's end, sent only for the player's newest level.
void SendStepsLeft(const LevelRules& lm) {
    const int level = M_GameData::getMapLevel(false);
    if (level != M_GameData::getLastLevel()) return;
    const bool continued = lm.isRevivedByAds || lm.ReviveTime > 0;
    // Written in place (the text outgrows a string's own room).
    char text[64];
    const int n = std::snprintf(text, sizeof text, "Values:StepLeft_Pass:stage%d:level_%d",
                                (level - 1) / 300, level);
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return;
    Aux_PlatformAndroid::GAEvent(std::string_view(text, static_cast<std::size_t>(n)),
                                 continued ? 0 : lm.StepLeft);
}

} // namespace

engine::Routine M_GamePlay::HarvestStepChange(int origCount) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) co_return;
    // At most one candidate a cell: kept in the routine, not on the heap.
    std::array<Vector2, cells::kSize * cells::kSize> targets;
    std::size_t count = 0;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            ItemManager* im = ItemAt(x, y);
            SquareManager* sq = SquareAt(x, y);
            // A candy a scorched floor has burnt has no colour left to blast in: it stays.
            if (im && sq && sq->CanMove && im->ItemType == M_ItemType::Normal &&
                im->m_Color != M_ItemColor::Color_specail_Scoreched)
                targets[count++] = {static_cast<float>(x), static_cast<float>(y)};
        }
    SendStepsLeft(*lm);
    float f =
        lm->StepLeft > 0
            ? std::min(Vals::Inst()._maxEndLightlingTime / static_cast<float>(lm->StepLeft), 0.3f)
            : 0.3f;
    for (int i = origCount; i < kMaxConversions && lm->StepLeft > 0; ++i) {
        if (count > 0) {
            const auto k =
                static_cast<std::size_t>(M_Functions::RandomInt(static_cast<int>(count)));
            const Vector2 c = targets[k];
            // The others keep their order: the draws that follow pick the same cells.
            std::copy(targets.begin() + static_cast<std::ptrdiff_t>(k + 1),
                      targets.begin() + static_cast<std::ptrdiff_t>(count),
                      targets.begin() + static_cast<std::ptrdiff_t>(k));
            --count;
            const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
            StartCoroutine(createHarvestFx({}, ItemPool[x][y], c, 1001, true, x, y));
            if (isSkipHarvest) f = 0;
            if (f > 0)
                co_await engine::WaitForSeconds{f};
            else
                co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
        lm->moveOnce();
    }
    HarvestOrigCount = 0;
    if (isSkipHarvest)
        co_await engine::NextFrame{};
    else
        co_await engine::WaitForSeconds{engine::Random::Range(0.1f, 0.3f)};
    waitTime = 0.15f;
    m_gameState(M_GameState::waitToCheck);
}

// Kept beside the routine above: the moves are spent at once, without conversions.
engine::Routine M_GamePlay::HarvestStepChange1(int) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) co_return;
    SendStepsLeft(*lm);
    while (lm->StepLeft > 0)
        lm->moveOnce();
    waitTime = 0.15f;
    m_gameState(M_GameState::waitToCheck);
    co_return;
}

engine::Routine M_GamePlay::createHarvestFx(Vector2, engine::Ref<engine::GameObject> item,
                                            Vector2 m_posIndex, int index, bool harvest, int, int) {
    if (!ItemOf(item.get())) co_return;
    const Vector3 w = item->transform().position();
    LevelRules* lm = LevelRules::Instance.get();
    if (lm && lm->isFirstLightning) {
        lm->isFirstLightning = false;
    } else if (!isSkipHarvest) {
        co_await engine::WaitForSeconds{engine::Random::Range(0.f, 0.2f)};
    }
    ItemManager* im = ItemOf(item.get());
    if (!im) co_return; // cleared meanwhile: neither effect nor score
    if (lm) lm->addScore(1000, {w.x, w.y}, 0.2f, Common_Expand::getScoreColor(item.get()));
    if (isSkipHarvest) co_return;
    MultyExPlosionEffect* view = nullptr;
    if (m_harvestFx) {
        engine::GameObject& fx = engine::Instantiate(*m_harvestFx, w, Vector3{}, nullptr);
        fx.transform().localScale = Vector3{1, 1, 1};
        view = fx.GetComponent<MultyExPlosionEffect>();
    }
    if (view) {
        view->m_gamePlay = this;
        view->setAnimation(index, m_posIndex, harvest);
    } else {
        resetFiveMarchExplosionItems(index, m_posIndex, true);
    }
}
