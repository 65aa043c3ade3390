// The victory pop-up's Lily-sale offer cards: which goods the stars offer, the draw of one to
// three cards, their places on the card background, and the purchases. The whole sale allows
// three purchases across all wins.
#include <algorithm>
#include <cstdio>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "ui/GameToast.h"
#include "ui/PopupManager_Victory.h"
#include "ui/Victory_ChoiceItem.h"

namespace {

using Goods = PopupManager_Victory::GoodsType;

// Stays silent when no LevelSounds exists, so the cards work without the sound object.
void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// An unset text is skipped, so a template that leaves out a label doesn't break the card.
void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* p = t.get()) p->text = text;
}

// Takes a plain pointer so that callers can pass null for an unset reference; null is ignored.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// What each of the goods is: its card kind, price and grant.
struct GoodsInfo {
    // The key of the row. InfoOf finds the row by it, and its hundreds digit is the star count
    // that offers it.
    Goods goods;
    VictoryChoiceItemType kind;
    int unlockNeed = 0; // booster unlock count needed (gold boosters)
    int goldPrice = 0;  // gold cards
    M_Tool_Type tool = M_Tool_Type::None;
    int count = 0;        // boosters or hearts
    bool isHeart = false; // a heart for gold, or unlimited lives for money
    int gold = 0;         // money cards: gold
    int hours = 0;        // money cards: hours of unlimited lives
    float dollars = 0;
    const char* product = "";
};

// The rows are positional and what they leave out keeps its default. Rocket5, for example, needs
// an unlock count of 3, costs 455 gold and grants 5 FlyBroom. A money row skips the gold fields
// with zeros and fills gold or hours, dollars and product. The row order is the candidate order,
// and a row's kind has to agree with the number ranges in InitDetailNew.
constexpr GoodsInfo kGoods[] = {
    {Goods::Lollipop1, VictoryChoiceItemType::GoldBuy, 1, 57, M_Tool_Type::Hammer, 1},
    {Goods::Rocket1, VictoryChoiceItemType::GoldBuy, 3, 117, M_Tool_Type::FlyBroom, 1},
    {Goods::FlyingSaucer1, VictoryChoiceItemType::GoldBuy, 5, 207, M_Tool_Type::MagicCap, 1},
    {Goods::Gold111, VictoryChoiceItemType::MoneyBuy, 0, 0, M_Tool_Type::None, 0, false, 111, 0,
     0.99f, "com.fizzlepop.free.coin111"},
    {Goods::Heart1, VictoryChoiceItemType::GoldBuy, 0, 36, M_Tool_Type::None, 1, true},
    {Goods::Lollipop5, VictoryChoiceItemType::GoldBuy, 1, 220, M_Tool_Type::Hammer, 5},
    {Goods::Rocket5, VictoryChoiceItemType::GoldBuy, 3, 455, M_Tool_Type::FlyBroom, 5},
    {Goods::FlyingSaucer5, VictoryChoiceItemType::GoldBuy, 5, 455, M_Tool_Type::MagicCap, 5},
    {Goods::Gold140, VictoryChoiceItemType::MoneyBuy, 0, 0, M_Tool_Type::None, 0, false, 140, 0,
     0.99f, "com.fizzlepop.free.coin140"},
    {Goods::Unlimited3hr, VictoryChoiceItemType::MoneyBuy, 0, 0, M_Tool_Type::None, 0, true, 0, 3,
     1.99f, "com.fizzlepop.free.life3h"},
    {Goods::Unlimited12hr, VictoryChoiceItemType::MoneyBuy, 0, 0, M_Tool_Type::None, 0, true, 0, 12,
     4.99f, "com.fizzlepop.free.life12h"},
    {Goods::Gold600, VictoryChoiceItemType::MoneyBuy, 0, 0, M_Tool_Type::None, 0, false, 600, 0,
     2.99f, "com.fizzlepop.free.coin600"},
    {Goods::Gold1000, VictoryChoiceItemType::MoneyBuy, 0, 0, M_Tool_Type::None, 0, false, 1000, 0,
     4.99f, "com.fizzlepop.free.coin1000"},
    {Goods::Double, VictoryChoiceItemType::Double, 0, 50},
};

// A plain search by key. Goods without a row get the first row, so the returned reference is valid
// for any value.
const GoodsInfo& InfoOf(Goods g) {
    for (const GoodsInfo& i : kGoods)
        if (i.goods == g) return i;
    return kGoods[0];
}

// Card places on the background's bones, and its entrance and loop, by the number of cards.
struct Layout {
    // Only as many places and bones are filled as the layout has cards; the rest are zero and
    // null. A loop must therefore stop at the card count.
    engine::Vector3 pos[3];
    const char* bone[3];
    const char* entrance;
    const char* loop;
};
// Indexed by the card count minus one. Each loop name equals what UpdateClaimState builds while no
// card is bought: two open cards give XH_1_1.
const Layout kLayouts[3] = {
    {{{-15, -15, 0}}, {"bai_pian2"}, "RC_1", "XH_1"},
    {{{-15, 51, 0}, {-15, -73, 0}}, {"bai_pian", "bai_pian3"}, "RC_1_1", "XH_1_1"},
    {{{-15, 51, 0}, {-15, -15, 0}, {-15, -73, 0}},
     {"bai_pian", "bai_pian2", "bai_pian3"},
     "RC_1_1_1",
     "XH_1_1_1"},
};

} // namespace

// Filters the goods table by stars, then by what the player can use now. Each star count from 1 to
// 3 has a money row without a condition, so its list is never empty; other star counts give an
// empty list.
std::vector<PopupManager_Victory::GoodsType>
PopupManager_Victory::ChoiceCandidates(int lightStar) const {
    std::vector<GoodsType> out;
    if (lightStar < 1 || lightStar > 3) return out;
    const int unlock = M_GameData::getToolUnlockNum();
    for (const GoodsInfo& i : kGoods) {
        // Integer division leaves the hundreds: 203 / 100 is 2, so FlyingSaucer5 is offered for
        // two stars only.
        if (static_cast<int>(i.goods) / 100 != lightStar) continue;
        bool ok = true;
        // With an unlock count of 3 and one star, Lollipop1 (1) and Rocket1 (3) pass while
        // FlyingSaucer1 (5) doesn't. The heart card has no tool, so it skips this test and gets
        // its own below.
        if (i.kind == VictoryChoiceItemType::GoldBuy && i.tool != M_Tool_Type::None)
            ok = unlock >= i.unlockNeed;
        // A heart is offered only while it is of use: lives are not unlimited and at most 4 hearts
        // are left.
        if (i.goods == GoodsType::Heart1)
            ok = !M_GameData::IsLifeUnlimited() && M_GameData::getHeart() <= 4;
        if (i.goods == GoodsType::Double) ok = false; // joins with a drawn candidate
        if (ok) out.push_back(i.goods);
    }
    return out;
}

// Draws the goods, fills one card for each, then plays the background's entrance. Next is held
// back until the entrance completes, or shows at once when the entrance can't play. star and
// _douleCollectDatas have to be set before the call.
void PopupManager_Victory::InitChoiceItemNew() {
    shownGoods.clear();
    showChoiceItems.clear();
    _claimStates.clear();
    std::vector<GoodsType> candidates = ChoiceCandidates(star);
    // Double needs a collected item to double, so it joins the draw only with three stars and a
    // non-empty list. The entry drawn here is kept in _curCollectData, because the card shows it
    // and ChoiceDoubleClick later pays it out.
    if (star == 3 && !_douleCollectDatas.empty()) {
        _curCollectData = _douleCollectDatas[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(_douleCollectDatas.size())))];
        candidates.push_back(GoodsType::Double);
    }
    // The weighted index maps to a card number: 0, 1, 2 give 1, 2, 3 cards. An index outside the
    // array falls back to one card.
    const int k = M_Functions::GetIndexByWeight(ShowBtnWeightList);
    const int want = k >= 0 && k < static_cast<int>(ShowBtnNum.size())
                         ? ShowBtnNum[static_cast<std::size_t>(k)]
                         : 1;
    // Never more cards than candidates, card objects or layouts. A draw of 3 with only 2
    // candidates shows 2 cards. This also keeps the random range below from becoming empty.
    const int count = std::min({want, static_cast<int>(candidates.size()),
                                static_cast<int>(_victory_ChoiceItems.size()), 3});
    // Each drawn candidate is erased, so no two cards show the same goods. The range shrinks with
    // the list and has to be taken anew in each pass.
    for (int i = 0; i < count; ++i) {
        const int at = engine::Random::Range(0, static_cast<int>(candidates.size()));
        shownGoods.push_back(candidates[static_cast<std::size_t>(at)]);
        candidates.erase(candidates.begin() + at);
    }
    // All cards are hidden first, so those beyond the count stay hidden. The drawn ones are turned
    // on again once they are filled and the entrance has been started.
    for (auto& c : _victory_ChoiceItems)
        if (Victory_ChoiceItem* item = c.get()) item->gameObject().SetActive(false);
    // With the default card numbers this happens only for a star count outside 1 to 3. Nothing is
    // shown then, and ShowNext is not called from here.
    if (count == 0) return;
    if (engine::GameObject* go = _choicesGo.get()) go->SetActive(true);
    const Layout& layout = kLayouts[count - 1];
    for (int i = 0; i < count; ++i) {
        Victory_ChoiceItem* item = _victory_ChoiceItems[static_cast<std::size_t>(i)].get();
        if (!item) continue;
        const GoodsType g = shownGoods[static_cast<std::size_t>(i)];
        const GoodsInfo& info = InfoOf(g);
        showChoiceItems.emplace_back(item);
        // The card's way back to the purchase methods; OnButtonClickNew does nothing without it.
        item->popup = this;
        item->InitData(layout.pos[i], engine::Vector3{0, 0, -90}, layout.bone[i], i);
        // Sets the card's kind, which OnButtonClickNew and SetItemBought go by; the filling calls
        // below don't set it.
        item->InitDetailNew(static_cast<int>(g), star);
        _claimStates.push_back(1);
        switch (info.kind) {
        case VictoryChoiceItemType::Double:
            item->InitDoubleDataNew(_curCollectData._iconSpr, _curCollectData.addCount);
            break;
        case VictoryChoiceItemType::GoldBuy: {
            // The heart has to be tested first: its tool is None, so it would otherwise fall
            // through to the flying saucer's picture.
            std::shared_ptr<const engine::Sprite> icon =
                info.isHeart                         ? _rewardHeartSpr
                : info.tool == M_Tool_Type::Hammer   ? _productToolLollipopSpr
                : info.tool == M_Tool_Type::FlyBroom ? _productToolRocketSpr
                                                     : _productToolFlyingSaucerSpr;
            item->InitGoldDataNew(icon, info.count, info.goldPrice, info.tool, info.isHeart);
            break;
        }
        default:
            // A row fills either gold or hours, the other being 0. isHeart tells which one counts:
            // the 3-hour card passes gold 0 and hours 3.
            item->InitMoneyDataNew(info.isHeart ? _productHeartTimeSpr : _productGoldSpr, info.gold,
                                   info.hours, info.isHeart, info.dollars, info.product);
            break;
        }
    }
    // The entrance may end after the pop-up is gone, so the callback holds a reference that it
    // checks, not a bare this.
    engine::Ref<PopupManager_Victory> self(this);
    const std::string loop = layout.loop;
    auto shown = [self, loop] {
        PopupManager_Victory* p = self.get();
        if (!p) return;
        if (engine::SkeletonAnimation* bg = p->_choiceBgAni.get()) {
            try {
                // The loop runs on track 1, apart from the entrance on track 0. UpdateClaimState
                // replaces it on the same track after a purchase.
                bg->state().SetAnimation(1, loop, true);
            } catch (const std::exception& e) {
                engine::Debug::LogError(e.what());
            }
        }
        // Outside the animation block, so that a missing background or a failed loop can't keep
        // the player from Next.
        p->ShowNext();
    };
    bool animated = false;
    if (engine::SkeletonAnimation* bg = _choiceBgAni.get()) {
        try {
            engine::TrackEntry& entry = bg->state().SetAnimation(0, layout.entrance, false);
            entry.Complete.AddListener([shown](engine::TrackEntry&) { shown(); });
            // Set last: if the entrance throws, this stays false and the callback is run directly
            // at the end of the method.
            animated = true;
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
    for (auto& c : showChoiceItems)
        if (Victory_ChoiceItem* item = c.get()) item->gameObject().SetActive(true);
    Sound("VictoryCardShow");
    // Without an entrance no Complete event will come, so the loop and Next are started here
    // instead.
    if (!animated) shown();
}

// Pays gold to count the drawn collection a second time. With too little gold it opens the shop if
// there is one and leaves the card open, with nothing charged or saved.
void PopupManager_Victory::ChoiceDoubleClick(Victory_ChoiceItem& item) {
    const int p = static_cast<int>(item.PriceNum);
    if (M_GameData::GetPlayerGold() < p) {
        if (Shop) engine::Instantiate(*Shop, engine::Vector3{}, engine::Vector3{});
        return;
    }
    M_GameData::AddPlayerGold(-p, UseResourceType::Unknow);
    AddFlyProcessData record;
    // Built from the entry drawn in InitChoiceItemNew, so what is paid out is what the card
    // displays.
    record._type = _curCollectData.zQ_TaskDataType;
    record._addCount = _curCollectData.addCount;
    record._zq_FlyItemType = _curCollectData.zq_FlyItemType;
    record._isAdd = true;
    ZQ_TaskManager& tasks = ZQ_TaskManager::GetInstance();
    tasks.addAddFlyProcessCount(record);
    // The amount goes to both counters of the task, the one under the false key and the one under
    // the true key. The win has already been counted once, so a collection of 12 comes to 24.
    ZQ_TaskManager::addDataToPlayerPrefs_open(ZQ_TaskManager::TaskKey(record._type, false),
                                              record._addCount);
    ZQ_TaskManager::addDataToPlayerPrefs_open(ZQ_TaskManager::TaskKey(record._type, true),
                                              record._addCount);
    SetItemBought(item);
}

// Checks the price before anything changes, then charges, grants and marks the card. When the gold
// falls short, the card stays open and can be clicked again.
void PopupManager_Victory::ChoiceSpecialGold(Victory_ChoiceItem& item) {
    const int price = static_cast<int>(item.PriceNum);
    if (M_GameData::GetPlayerGold() < price) {
        if (Shop) engine::Instantiate(*Shop, engine::Vector3{}, engine::Vector3{});
        return;
    }
    M_GameData::AddPlayerGold(-price, UseResourceType::Unknow);
    if (item.IsBuyHeart) {
        // AddHeart takes no amount, so it is called once for each heart.
        for (int i = 0; i < item.HeartCount; ++i)
            M_GameData::AddHeart();
    } else {
        M_GameData::AddTool(item.BuyToolType, item.GetToolCount, ResourceItemType::Unkown);
    }
    SetItemBought(item);
    Aux_PlatformAndroid::GAEvent("OfferVictory:Use_Gold:Click");
}

// Grants nothing itself: the goods are given in the store's success callback, which may come long
// after this method has returned.
void PopupManager_Victory::ChoiceSpecialBuy(Victory_ChoiceItem& item) {
    // One purchase of the cards at a time: another money card while the store has not
    // answered does nothing.
    if (choicePurchasePending) return;
    // Set before iapBuy is called, so that an answer arriving inside that call can clear it again.
    // Both callbacks have to clear it, or the money cards would stay dead.
    choicePurchasePending = true;
    engine::Ref<GameToast> toast;
    // The waiting toast exists only on this platform branch. Elsewhere the reference stays empty
    // and dropToast does nothing.
    if (Aux_PlatformAndroid::Is4Ios) {
        GameToast::RegisterTemplate();
        if (const engine::Template* t =
                engine::Resources::FindTemplate("LevelRes/Effects/GameToast"))
            if (auto* g = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
                              .GetComponent<GameToast>()) {
                g->SetText("Purchasing", 30, true);
                toast = g;
            }
    }
    auto dropToast = [toast] {
        if (GameToast* g = toast.get()) g->ui_destroy();
    };
    // The pop-up and the card can both be gone when the store answers, so each is held by a
    // checked reference.
    engine::Ref<PopupManager_Victory> self(this);
    engine::Ref<Victory_ChoiceItem> card(&item);
    // Copied now, because the goods must be granted even if the card no longer exists by then.
    // HeartCount means hours on a money card.
    const bool lives = item.IsBuyHeart;
    const int hours = item.HeartCount, gold = item.GoldGetNum;
    Aux_PlatformAndroid::iapBuy(
        item.SpecialBuyProductStr, "Level_" + std::to_string(M_GameData::getMapLevel(false)),
        [self, card, lives, hours, gold, dropToast] {
            // The goods are saved whatever became of the pop-up.
            if (lives)
                M_GameData::SetUnlimitedLivesTimeStamp(hours * 3600, ResourceItemType::IAP);
            else
                M_GameData::AddPlayerGold(gold, ResourceItemType::IAP);
            PopupManager_Victory* p = self.get();
            Victory_ChoiceItem* c = card.get();
            if (p) p->choicePurchasePending = false;
            // SetItemBought also takes one off the sale's purchases. When the pop-up or card is
            // gone, only that part is done here, so each purchase counts exactly once.
            if (p && c)
                p->SetItemBought(*c);
            else
                M_GameData::LilySaleCanBuyCount(std::max(0, M_GameData::LilySaleCanBuyCount() - 1));
            Aux_PlatformAndroid::GAEvent("OfferVictory:Buy:Complete");
            dropToast();
        },
        [self, dropToast] {
            // A purchase that didn't go through frees the cards again. The claim state and the
            // sale's count are untouched, so the same card can be tried once more.
            if (PopupManager_Victory* p = self.get()) p->choicePurchasePending = false;
            dropToast();
        });
    Aux_PlatformAndroid::GAEvent("OfferVictory:Buy:Click");
}

void PopupManager_Victory::ChoiceFreeClick() {
    engine::Ref<PopupManager_Victory> self(this);
    Aux_PlatformAndroid::showAdVideo(
        "Ads:Video:Victory:Buy", [] {},
        [self] {
            PopupManager_Victory* p = self.get();
            if (!p) return;
            if (p->_isFreeRewardGold)
                M_GameData::AddPlayerGold(p->_freeRewardCount, ResourceItemType::Free);
            else
                M_GameData::AddHeart();
            // Claims the first card still open: the states -1, 1, 1 become -1, -1, 1.
            for (int& state : p->_claimStates)
                if (state == 1) {
                    state = -1;
                    break;
                }
            p->UpdateClaimState();
        },
        [] {});
    --Vals::_playTimes;
}

// The background has one loop for each pattern of open and bought cards, named by the states in
// card order. With the middle one of three bought the name is XH_1_0_1. An unknown name is logged
// and otherwise ignored.
void PopupManager_Victory::UpdateClaimState() {
    std::string name = "XH";
    for (int state : _claimStates)
        name += state == -1 ? "_0" : "_1";
    if (engine::SkeletonAnimation* bg = _choiceBgAni.get()) {
        try {
            bg->state().SetAnimation(1, name, true);
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
}

// The common end of all three kinds of purchase, called after the goods are granted. It closes the
// card, updates the background and takes one off the sale's count.
void PopupManager_Victory::SetItemBought(Victory_ChoiceItem& item) {
    // Without its listeners the button can't sell the same card twice.
    if (engine::Button* b = item._btn.get()) b->onClick.RemoveAllListeners();
    item.SetClaimState(true);
    // The cast turns a negative index into a huge one, so the single bound check covers both ends.
    // The state has to change before UpdateClaimState reads it.
    const auto i = static_cast<std::size_t>(item.indexInShowChoiceList);
    if (i < _claimStates.size()) _claimStates[i] = -1;
    UpdateClaimState();
    // The same function reads without an argument and writes with one. The floor of 0 keeps the
    // count from going negative; from 3 left, the text becomes 2/3 Chance.
    M_GameData::LilySaleCanBuyCount(std::max(0, M_GameData::LilySaleCanBuyCount() - 1));
    SetText(canBuyText, std::to_string(M_GameData::LilySaleCanBuyCount()) + "/3 Chance");
    if (item._victoryChoiceItemType == VictoryChoiceItemType::Double)
        if (engine::Text* num = item.doubleCollectNum.get()) {
            engine::Tweens::PunchScale(num->transform(), engine::Vector3{0.6f, 0.6f, 0.6f}, 0.8f, 1,
                                       1.0f)
                .SetLink(*num);
            // The number changes at 0.4 s, halfway through the 0.8 s punch, so 12 turns into 24
            // while the text is moving. The text is held by a checked reference as it may be gone
            // by then.
            engine::Ref<engine::Text> ref(num);
            const int twice = item._collectCount * 2;
            Common_Expand::delayCall(
                this,
                [ref, twice] {
                    if (engine::Text* t = ref.get()) t->text = std::to_string(twice);
                },
                0.4f);
        }
}

// ---- a card -----------------------------------------------------------------------------------

void Victory_ChoiceItem::LateUpdate() {
    // The content vanishes while the background flips the card over.
    engine::BoneFollower* f = _boneFollower.get();
    engine::GameObject* content = _posRotGo.get();
    if (!f || !content) return;
    // A negative y scale on the follower means the card shows its back. SetActive is called only
    // when the state really changes, not every frame.
    const bool on = f->transform().localScale.y >= 0;
    if (content->activeSelf() != on) content->SetActive(on);
}

// Resets a card to unbought and ties it to its bone. The index must be the card's place in
// _claimStates, since SetItemBought writes there.
void Victory_ChoiceItem::InitData(engine::Vector3 pos, engine::Vector3 rot,
                                  const std::string& boneName, int index) {
    if (engine::GameObject* go = _posRotGo.get()) {
        go->transform().localPosition = pos;
        go->transform().localEulerAngles = rot;
    }
    if (engine::BoneFollower* f = _boneFollower.get()) {
        // When the bone isn't found, its name is still stored in the follower.
        if (!f->SetBone(boneName)) f->boneName = boneName;
    }
    Show(_top1.get(), true);
    Show(_top2.get(), false);
    indexInShowChoiceList = index;
    SetClaimState(false);
}

// Derives the kind from the goods number, which has to match the kind in kGoods: new goods need
// both places changed. The discount is a label by stars only; the prices stand ready in the table.
void Victory_ChoiceItem::InitDetailNew(int goods, int stars) {
    SetText(discountText, stars == 3 ? "50%" : stars == 2 ? "30%" : "10%");
    if (goods == 305)
        _victoryChoiceItemType = VictoryChoiceItemType::Double;
    else if (goods == 104 || goods == 204 || (goods >= 301 && goods <= 304))
        _victoryChoiceItemType = VictoryChoiceItemType::MoneyBuy;
    else
        _victoryChoiceItemType = VictoryChoiceItemType::GoldBuy;
    // Reports that an offer appeared, once for each card filled.
    switch (_victoryChoiceItemType) {
    case VictoryChoiceItemType::GoldBuy:
        Aux_PlatformAndroid::GAEvent("OfferVictory:Use_Gold:Appear");
        break;
    case VictoryChoiceItemType::MoneyBuy:
        Aux_PlatformAndroid::GAEvent("OfferVictory:Buy:Appear");
        break;
    default:
        Aux_PlatformAndroid::GAEvent("OfferVictory:Double_Gold:Appear");
        break;
    }
}

// The 50 is both the charge that ChoiceDoubleClick reads and the label; it has to stay equal to
// the Double row's price in kGoods. The count is kept so that SetItemBought can show it doubled.
void Victory_ChoiceItem::InitDoubleDataNew(std::shared_ptr<const engine::Sprite> icon, int count) {
    PriceNum = 50;
    _collectCount = count;
    if (engine::Image* i = typeIcon.get()) i->sprite = std::move(icon);
    SetText(doubleCollectNum, std::to_string(count));
    Show(doubleCollectNum ? &doubleCollectNum->gameObject() : nullptr, true);
    SetText(priceGoldNow, "50");
    Show(priceGoldNow ? &priceGoldNow->gameObject() : nullptr, true);
    Show(priceMoneyNow ? &priceMoneyNow->gameObject() : nullptr, false);
    SetText(typeText, "DOUBLE");
    Show(typeNum ? &typeNum->gameObject() : nullptr, false);
    Show(doubleBg.get(), true);
}

// The count goes into both the tool and the heart field; IsBuyHeart decides which of them
// ChoiceSpecialGold reads. Parts of the other kinds are hidden as well, since a card can have
// shown those before.
void Victory_ChoiceItem::InitGoldDataNew(std::shared_ptr<const engine::Sprite> icon, int count,
                                         int goldPrice, M_Tool_Type tool, bool isHeart) {
    PriceNum = static_cast<float>(goldPrice);
    BuyToolType = tool;
    GetToolCount = count;
    HeartCount = count;
    IsBuyHeart = isHeart;
    SetText(typeText, "SALE");
    if (engine::Image* i = typeIcon.get()) i->sprite = std::move(icon);
    SetText(typeNum, std::to_string(count));
    Show(typeNum ? &typeNum->gameObject() : nullptr, true);
    SetText(priceGoldNow, std::to_string(goldPrice));
    Show(priceGoldNow ? &priceGoldNow->gameObject() : nullptr, true);
    Show(priceMoneyNow ? &priceMoneyNow->gameObject() : nullptr, false);
    Show(doubleBg.get(), false);
    Show(doubleCollectNum ? &doubleCollectNum->gameObject() : nullptr, false);
}

// HeartCount takes the hours here, not a number of hearts. PriceNum is for money, and the charge
// itself goes by the product id.
void Victory_ChoiceItem::InitMoneyDataNew(std::shared_ptr<const engine::Sprite> icon, int gold,
                                          int hours, bool isLives, float dollars,
                                          const std::string& productId) {
    SpecialBuyProductStr = productId;
    PriceNum = dollars;
    GoldGetNum = gold;
    HeartCount = hours;
    IsBuyHeart = isLives;
    SetText(typeText, "SALE");
    if (engine::Image* i = typeIcon.get()) i->sprite = std::move(icon);
    char price[32];
    // Two decimals hide the float's rounding error, so 0.99f prints as $0.99.
    std::snprintf(price, sizeof price, "$%.2f", static_cast<double>(dollars));
    SetText(priceMoneyNow, price);
    Show(priceMoneyNow ? &priceMoneyNow->gameObject() : nullptr, true);
    Show(priceGoldNow ? &priceGoldNow->gameObject() : nullptr, false);
    SetText(typeNum, std::to_string(isLives ? hours : gold));
    Show(typeNum ? &typeNum->gameObject() : nullptr, true);
    Show(doubleBg.get(), false);
    Show(doubleCollectNum ? &doubleCollectNum->gameObject() : nullptr, false);
    Show(moneyBtnBg.get(), false);
    // The button changes its picture only if the template supplies one; otherwise it keeps what it
    // has.
    if (engine::Image* b = priceBtn.get(); b && moneyBtnSpr) b->sprite = moneyBtnSpr;
}

// The buy button and the bought mark exclude each other, so one call sets both.
void Victory_ChoiceItem::SetClaimState(bool bought) {
    Show(_btnGo.get(), !bought);
    Show(_okGo.get(), bought);
}

// The way in for every purchase. Once the sale's count is used up, clicks do nothing on all cards,
// even open ones; otherwise the card's kind picks the pop-up's method.
void Victory_ChoiceItem::OnButtonClickNew() {
    if (M_GameData::LilySaleCanBuyCount() <= 0) return;
    PopupManager_Victory* p = popup.get();
    if (!p) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    switch (_victoryChoiceItemType) {
    case VictoryChoiceItemType::Double:
        p->ChoiceDoubleClick(*this);
        break;
    case VictoryChoiceItemType::GoldBuy:
        p->ChoiceSpecialGold(*this);
        break;
    case VictoryChoiceItemType::MoneyBuy:
        p->ChoiceSpecialBuy(*this);
        break;
    // InitDetailNew doesn't assign this kind, so the cards drawn for a win don't get here.
    case VictoryChoiceItemType::AdsVideo:
        break;
    }
}
