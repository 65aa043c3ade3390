// The memo of the top bar's goal positions: after any change along a slot's parent chain it
// hands back what Transform::position() gives, to the bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "level/WorldPositionMemo.h"

namespace {

using engine::Transform;
using engine::Vector3;

class WorldPositionMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        root = &engine::GameObject::Create("Root").transform();
        mid = &engine::GameObject::Create("Mid", root).transform();
        frame = &engine::GameObject::Create("Frame", mid).transform();
        for (int i = 0; i < 3; ++i) {
            Transform& s =
                engine::GameObject::Create("Slot" + std::to_string(i), frame).transform();
            s.localPosition = Vector3(100.0f * static_cast<float>(i) - 100.0f, 5, 0);
            slots.push_back(&s);
        }
        other = &engine::GameObject::Create("Other").transform();
        other->localPosition = Vector3(7, 7, 0);
        root->localScale = Vector3(0.5f, 0.5f, 1);
        mid->localPosition = Vector3(0, 800, 0);
    }
    void TearDown() override { engine::Engine::Reset(); }

    // One look over all slots, each compared with position() to the bit.
    void LookAndCompare(const std::string& after) {
        memo.NewLook();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Vector3 got = memo.PositionOf(i, *slots[i]);
            EXPECT_TRUE(WorldPositionMemo::SameBits(got, slots[i]->position()))
                << "slot " << i << " after " << after << ": " << got.x << "," << got.y;
        }
    }

    Transform *root = nullptr, *mid = nullptr, *frame = nullptr, *other = nullptr;
    std::vector<Transform*> slots;
    WorldPositionMemo memo;
};

TEST_F(WorldPositionMemoTest, FollowsEveryChangeAlongTheChain) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a slot moving", [&] { slots[1]->localPosition.x += 3; }},
        {"the common parent moving", [&] { frame->localPosition.y -= 40; }},
        {"a grandparent scaling", [&] { mid->localScale = Vector3(2, 2, 1); }},
        {"the root turning", [&] { root->localEulerAngles = Vector3(0, 0, 30); }},
        {"the root unturning", [&] { root->localEulerAngles = Vector3(0, 0, 0); }},
        {"a zero turning into -0", [&] { mid->localEulerAngles = Vector3(0, 0, -0.0f); }},
        {"a slot moving to another parent", [&] { slots[2]->SetParent(other, false); }},
        {"the chain growing", [&] { root->SetParent(other, false); }},
        {"the chain shrinking", [&] { root->SetParent(nullptr, false); }},
        {"a slot back under the frame", [&] { slots[2]->SetParent(frame, false); }},
        {"a slot at the scene root", [&] { slots[0]->SetParent(nullptr, false); }},
        {"nothing again", [] {}},
    };
    for (const auto& [what, change] : changes) {
        change();
        LookAndCompare(what);
        LookAndCompare(what + ", looked at twice");
    }
}

// A slot skipped for a while (hidden) does not keep a position made under a chain that has
// moved since, even when the chain has been still for the looks in between.
TEST_F(WorldPositionMemoTest, ASkippedSlotSeesMovesMadeWhileSkipped) {
    LookAndCompare("the first look");
    frame->localPosition.x += 25;
    memo.NewLook();
    memo.PositionOf(0, *slots[0]); // slot 1 skipped in this look
    memo.NewLook();
    memo.PositionOf(0, *slots[0]);
    memo.NewLook();
    EXPECT_TRUE(WorldPositionMemo::SameBits(memo.PositionOf(1, *slots[1]), slots[1]->position()));
}

} // namespace
