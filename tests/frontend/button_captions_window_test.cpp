// Buttons and texts whose caption is a text-table entry, drawn in the player's language: each
// pop-up is opened over a level in German and every such text must be drawn with its entry,
// never the template's English.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/M_GamePlay.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageUtil.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/BuyMovesManager.h"
#include "ui/ExitAppManager.h"

using frontend_test::Frames;
using frontend_test::Offscreen;

namespace {

struct Caption {
    const char* path; // the text's object, as the end of its path under the pop-up's root
    LanguageText key;
};

// The openers are stored here and run later, because most of them reach through
// M_GamePlay::Instance, which belongs to the level opened for that case.
struct Case {
    const char* name;
    std::function<void()> open; // run over level 3, then two seconds pass
    std::vector<Caption> captions;
};

// Climbs the parents and puts each name in front, so a text under a button gives
// "Root/TryAgain/Text", with the topmost object first.
std::string PathOf(const engine::GameObject& go) {
    std::string p(go.name);
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

// The size check comes first because the sizes are unsigned: a longer end would wrap the start
// position round. The match is on characters, not on whole path parts, so "Play/Text" also fits
// "Replay/Text".
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Registers the template only when the lookup finds none, so repeated calls are fine. The second
// lookup is dereferenced unchecked, so registerIt must register under this same path.
void Instantiate(const char* path, void (*registerIt)()) {
    if (!engine::Resources::FindTemplate(path)) registerIt();
    engine::Instantiate(*engine::Resources::FindTemplate(path), engine::Vector3{},
                        engine::Vector3{});
}

TEST(ButtonCaptionsWindow, ReadTheirTextEntriesInThePlayersLanguage) {
    const std::vector<Case> cases = {
        {"out_of_moves",
         [] { Instantiate(BuyMovesManager::kTemplate, &BuyMovesManager::RegisterTemplate); },
         {{"Background_Level/PlayOn/Text", LanguageText::Revive_Golds},
          {"Background_Level/Text_Desribe", LanguageText::Revive_Text}}},
        {"fail",
         [] {
             engine::Instantiate(*M_GamePlay::Instance->m_PopupCanvas_Fail, engine::Vector3{},
                                 engine::Vector3{});
         },
         {{"TryAgain/Text", LanguageText::Fail_TryAgian}}},
        {"victory",
         [] {
             LevelManager::Instance->m_UIHeadManager->lightStar = 2;
             M_GamePlay::Instance->StartPopupVictory();
             // These four seconds come on top of the two that the loop gives every case.
             Frames(60 * 4); // the stars, then the Next button
         },
         {{"Button_Next/Text", LanguageText::Level_Next}}},
        {"level_start",
         [] { M_GamePlay::Instance->OpenPopupStart(); },
         {{"Play/Text", LanguageText::Level_Start}}},
        {"quit_game",
         [] { Instantiate(ExitAppManager::TemplatePath, &ExitAppManager::RegisterTemplate); },
         {{"Button_Resume/Text", LanguageText::Quit_PlayOn}}},
    };
    // The destructor puts English back even when an ASSERT returns from the test early, so German
    // doesn't leak into later tests through the shared LanguageUtil.
    struct Back {
        ~Back() { LanguageUtil::instance().SetLanguageType(LanguageType::English); }
    } back;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontend_test::OpenLevel(3);
        // German is set after the level opens but before the pop-up does, so the pop-up is created
        // with the player's language already in place.
        LanguageUtil::instance().SetLanguageType(LanguageType::German);
        Frames(60);
        ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
        c.open();
        Frames(120);
        Offscreen out;
        ASSERT_TRUE(out.ok());
        out.Draw();
        out.WritePng(frontend_test::OutPng(nullptr, std::string("captions_") + c.name + ".png"));
        for (const Caption& cap : c.captions) {
            const std::string want = LanguageManager::GetGameText(cap.key);
            // An empty entry would equal an empty drawn text and pass without proving anything.
            ASSERT_FALSE(want.empty()) << cap.path;
            // The placeholder stays if no drawn text has this path, so an absent text fails the
            // comparison below. If several match, the last one drawn counts.
            std::string drawn = "(not drawn)";
            for (const auto& t : out.scene().drawnTexts())
                if (EndsWith(PathOf(t.text->gameObject()), cap.path)) drawn = t.text->text;
            EXPECT_EQ(drawn, want) << cap.path;
        }
    }
}

} // namespace
