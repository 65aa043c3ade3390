// Element squares whose element has no view of its own are marked on the board, and the
// window draws the state's picture for the mark (never its name); a square whose element has
// a view, or a plain one, is not marked. A blast effect asked for a one-shot its
// skeleton lacks leaves the board at once instead of staying over it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/LevelScene.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/pools/PoolMaster.h"
#include "frontend/Look.h"
#include "level/LevelManager.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/LevelSceneUi.h"

using engine::Vector2;
using engine::Vector3;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::Rgb;
using frontend_test::Str;
using frontend_test::ToRgb;

namespace {

bool OpenSettledLevel(int level) {
    frontend_test::OpenLevel(level);
    for (int frames = 0; frames < 600; ++frames) {
        engine::Engine::Tick(1.0f / 60.0f);
        const M_GamePlay* gp = M_GamePlay::Instance.get();
        const LevelManager* lm = LevelManager::Instance.get();
        if (gp && lm && lm->isLevelLoaded && gp->m_gameState() == M_GameState::playing) {
            for (int i = 0; i < 30; ++i)
                engine::Engine::Tick(1.0f / 60.0f);
            return true;
        }
    }
    return false;
}

std::string_view NameOf(M_SquareState s) {
    for (const auto& [member, name] : EnumInfo<M_SquareState>::members)
        if (member == s) return name;
    return {};
}

} // namespace

TEST(SquareStateMarks, ElementSquaresWithoutAViewAreMarkedPlainOnesAreNot) {
    struct Case {
        int level, x, y; // y counts up from the bottom row
        bool marked;
    };
    const Case cases[] = {
        {7, 0, 0, false}, // a block: its piece shows the stone's picture, no mark
        {7, 0, 8, false}, // a plain square: bare floor
        {13, 2, 8, true}, // a waiting square holding no piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " cell " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        ASSERT_TRUE(OpenSettledLevel(c.level));
        const SquareManager* sq = M_GamePlay::Instance->SquareAt(c.x, c.y);
        ASSERT_NE(sq, nullptr);
        const M_SquareState state =
            sq->SquareState_Top != M_SquareState::Normal ? sq->SquareState_Top : sq->SquareState;
        // The square asks the window to show its state, and the window has its picture.
        const engine::Mark mark = sq->CurrentMark();
        Offscreen out;
        ASSERT_TRUE(out.ok());
        out.Draw();
        EXPECT_TRUE(out.scene().missingPictures().empty())
            << out.scene().missingPictures().front() << " drawn as its name";
        if (c.marked) {
            const std::string_view name = NameOf(state);
            ASSERT_FALSE(name.empty()) << "state " << static_cast<int>(state);
            ASSERT_NE(mark.style, engine::Mark::Style::None) << name;
            EXPECT_EQ(std::string_view(mark.label), name);
        } else {
            EXPECT_EQ(mark.style, engine::Mark::Style::None) << "a square with a view is marked";
        }
    }
}

TEST(SquareStateMarks, BlastEffectWithoutItsOneShotLeavesTheBoard) {
    ASSERT_TRUE(OpenSettledLevel(1));
    engine::Transform* fx =
        PoolMaster::GetInstance().SpawnItem(PoolType::MultyExplosionEffect, Vector3{}, Vector3{});
    ASSERT_NE(fx, nullptr);
    auto* effect = fx->gameObject().GetComponent<MultyExPlosionEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(fx->gameObject().activeInHierarchy());
    effect->setAnimation("no_such_animation", false); // a name its skeleton lacks
    engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_FALSE(fx->gameObject().activeInHierarchy()) << "the effect stayed over the board";
    // The failed swap's one-shot (0.4 s) plays, then the effect goes back to its pool.
    fx = PoolMaster::GetInstance().SpawnItem(PoolType::MultyExplosionEffect, Vector3{}, Vector3{});
    ASSERT_NE(fx, nullptr);
    fx->gameObject().GetComponent<MultyExPlosionEffect>()->setAnimation("huadong_huabudong", false);
    engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_TRUE(fx->gameObject().activeInHierarchy()) << "playing";
    for (int i = 0; i < 40; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_FALSE(fx->gameObject().activeInHierarchy()) << "back in its pool after its 0.4 s";
}
