// The map's answers to what the shop tells it (shop/ShopSignals.h): its top bar, its chain of
// pop-ups and its skin catalogue.
#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "foundation/helpers/Common_Expand.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "map/Skin_Config.h"
#include "shop/ShopSignals.h"

namespace {

// Looked up anew at each signal, because the listeners are connected before a map screen need
// exist. Null means there is no bar, and the listeners that ask here then do nothing.
HeadInMap* Bar() {
    return HeadInMap::Instance.get();
}

// Connects the listeners. Some act on the bar the sender passes along; the others look up the bar
// or the MapsManager when the signal arrives. Questions such as flyTargetsWanted and heartWanted
// are answered through reference parameters, which keep the sender's values when there is nothing
// to answer with.
bool Listen() {
    ShopSignals::topBarWanted().AddListener(
        [](engine::Ref<HeadInMap>& bar) { bar = HeadInMap::Instance; });
    ShopSignals::goldChanged().AddListener([](float delay) {
        if (HeadInMap* h = Bar()) h->refreshGold(delay);
    });
    ShopSignals::shopGoldChanged().AddListener([](const engine::Ref<HeadInMap>& bar) {
        if (HeadInMap* h = bar.get()) h->refreshGold();
    });
    ShopSignals::shopGone().AddListener([](const engine::Ref<HeadInMap>& bar) {
        if (HeadInMap* h = bar.get()) h->ShowGold();
    });
    ShopSignals::closedShopGoldClaimed().AddListener(
        [](int gold, GoldFlyType fly, bool isDouble, const std::function<void()>& onLanded) {
            HeadInMap* h = Bar();
            MapsManager* maps = MapsManager::_inst.get();
            // The flight needs a positive amount, the gold picture for its position and the maps
            // manager, and the scene name must match exactly as spelled here. Otherwise a bar that
            // exists just refreshes its gold.
            if (gold > 0 && h && h->_goldImgTrans && maps &&
                engine::SceneManager::GetActiveScene().name == "MapSence") {
                const engine::Vector3 at = h->_goldImgTrans->transform().position();
                maps->AddFlyGold(engine::Vector2{at.x, at.y}, fly, onLanded, isDouble);
            } else if (h) {
                h->refreshGold();
            }
        });
    ShopSignals::goldAdsChanged().AddListener([] {
        if (HeadInMap* h = Bar()) h->UpdateGoldAdsTime();
    });
    ShopSignals::flyTargetsWanted().AddListener(
        [](ZQ_FlyItemType type, engine::Vector3& land, engine::Vector3& label) {
            HeadInMap* h = Bar();
            if (!h) return;
            const auto i = static_cast<std::size_t>(type);
            // The two lists are checked separately, so a type with a slot in just one of them
            // still gets that position while the other output stays untouched.
            if (i < h->_flyAddItemPosTrans.size())
                if (engine::Transform* t = h->_flyAddItemPosTrans[i].get()) land = t->position();
            if (i < h->_addCountPosTrans.size())
                if (engine::Transform* t = h->_addCountPosTrans[i].get()) label = t->position();
        });
    ShopSignals::goldenPigReached().AddListener([](const engine::AnimationCurve& curve) {
        if (HeadInMap* h = Bar()) h->FlyGoldPig(curve);
    });
    ShopSignals::goldenPigChanged().AddListener([](bool isJump) {
        if (HeadInMap* h = Bar()) h->InitializeGoldenPig(isJump);
    });
    ShopSignals::offerBought().AddListener([](ShopSignals::OfferButton button, float delay) {
        HeadInMap* h = Bar();
        if (!h) return;
        switch (button) {
        case ShopSignals::OfferButton::Novice:
            h->DisappearNoviceBtn(delay);
            break;
        case ShopSignals::OfferButton::Weekly:
            h->DisappearWeeklyBtn(delay);
            break;
        case ShopSignals::OfferButton::GoldenPig:
            h->DestroyGoldenPigBtn(delay);
            break;
        }
    });
    ShopSignals::heartWanted().AddListener([](engine::Vector3& at, bool& found) {
        if (HeadInMap* h = Bar()) {
            at = h->GetHeartPos();
            // Tells the sender that the position is a real one; without a bar, found stays as it
            // came in.
            found = true;
        }
    });

    ShopSignals::onceMoreShown().AddListener([](bool shown) {
        if (MapsManager* m = MapsManager::_inst.get()) m->bIsInAdsPackGift = shown;
    });
    ShopSignals::onceMoreClosing().AddListener([](const std::function<void()>& done, bool& held) {
        if (MapsManager* m = MapsManager::_inst.get()) {
            // The manager runs done after 0.6 seconds, and held reports to the sender that the
            // callback has been taken on here.
            Common_Expand::delayCall(m, done, 0.6f);
            held = true;
        }
    });
    ShopSignals::onceMoreMade().AddListener([](engine::GameObject& pack) {
        if (MapsManager* m = MapsManager::_inst.get()) m->m_onceMorePackGo = &pack;
    });
    ShopSignals::offerPackClosed().AddListener([] {
        if (MapsManager* m = MapsManager::_inst.get()) m->NoviceOrWeeklyShowEnd();
    });
    ShopSignals::vipStarted().AddListener([] {
        if (MapsManager* m = MapsManager::_inst.get()) m->UpdateHeadFrameImage();
    });

    ShopSignals::skinsWanted().AddListener(
        [](const std::string& name, std::vector<RoleSkinInfo>& skins) {
            // The sender's list is replaced, not added to; without a config it is left as it was.
            if (Skin_Config* c = Skin_Config::Inst()) skins = c->GetRoleSkinBySkinName(name);
        });
    return true;
}

// The initialiser is what runs Listen, once during static initialisation; the value itself is not
// read, hence the attribute. Listen is local to this file, so removing the constant would leave
// the signals without these answers.
[[maybe_unused]] const bool kListening = Listen();

} // namespace
