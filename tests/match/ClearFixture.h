#pragma once
// The board text fixture with what the clearing tests read: a stepped clock, task counters,
// recorded sounds, a cross-special template and sprites on the candies.

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "foundation/saved/M_GameData.h"
#include "support/BoardFixture.h"
#include "support/Frames.h"

namespace clearfix {

class Board : public fixture::Board {
public:
    Board() {
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Audio::Reset();
        engine::Audio::SetBank({"event:/UI/combo", "event:/UI/MultyItemCreate"});
        ZQ_TaskManager::GetInstance().TaskData_Buffer.clear();
        cross_ = std::make_unique<engine::Template>("Fixture/Cross", [](engine::GameObject& root) {
            auto& im = root.AddComponent<ItemManager>();
            im.ItemType = M_ItemType::CrossMarch;
        });
        gp().m_MultyItems[3] = cross_.get();
        // Past any combo-sound lock of an earlier test.
        Run(0.3f);
    }
    ~Board() { engine::Audio::Reset(); }

    static void Run(float seconds) { testkit::Seconds(seconds); }
    static long long Task(ZQ_TaskDataType t) {
        return ZQ_TaskManager::GetInstance().TaskData_Buffer[t];
    }
    static int Started(const std::string& path) {
        int n = 0;
        for (const auto& p : engine::Audio::startedEvents())
            n += p == path ? 1 : 0;
        return n;
    }
    static float LastParameter(const std::string& name) {
        float v = -1;
        for (const auto& r : engine::Audio::records())
            if (r.kind == engine::AudioRecord::Kind::Parameter && r.parameter == name) v = r.value;
        return v;
    }
    // Gives the candy at a cell a sprite and two line-special looks; answers the looks.
    std::vector<engine::SpriteRef> AddLooks(int x, int y) {
        ItemManager* im = item(x, y);
        auto& r = im->gameObject().AddComponent<engine::SpriteRenderer>();
        im->m_spriteRenderer = &r;
        auto plain = std::make_shared<engine::Sprite>();
        auto row = std::make_shared<engine::Sprite>();
        auto col = std::make_shared<engine::Sprite>();
        r.sprite = plain;
        im->m_newSprChange = lines_.emplace_back(std::array<engine::SpriteRef, 2>{row, col});
        return {plain, row, col};
    }

private:
    std::unique_ptr<engine::Template> cross_;
    std::deque<std::array<engine::SpriteRef, 2>> lines_; // the line looks items point at
};

} // namespace clearfix
