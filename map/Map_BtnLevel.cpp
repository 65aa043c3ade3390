/*
 * Turns a slot of a map panel into a level number and draws that level as passed, current or
 * locked from the saved progress. rwIndex(slot) has to run first, because the hard-level sprites,
 * the stars and the tag icon are all chosen by _index. _index counts from 0, while the saved data
 * and the tuning values count levels from 1, hence the many `_index + 1`. A level that has just
 * opened is first drawn locked, and CheckNewItemChange later plays its unlocking and puts the
 * current look in place.
 */
#include "map/Map_BtnLevel.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/Tween.h"
#include "foundation/tweens/TweenScale.h"
#include "map/Map_BgCloud.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "map/NewItemInMap.h"
#include "map/Map_GoldChest.h"

const Map_BtnLevelCfg& Map_BtnLevelCfg::Default() {
    // Built once, on the first call. Each button then copies the set into its own _cfg, so a
    // change to one button's copy leaves the others alone.
    static const Map_BtnLevelCfg cfg = [] {
        Map_BtnLevelCfg c;
        c._starSprGet = engine::Sprite::Create("Star Got", {60, 60});
        c._frameSprPassed = {engine::Sprite::Create("Level Passed", {200, 200}),
                             engine::Sprite::Create("Level Passed Hard", {200, 200})};
        c._frameSprCur = {engine::Sprite::Create("Level Current", {200, 200}),
                          engine::Sprite::Create("Level Current Hard", {200, 200})};
        c._frameSprHardLevel_Lock = {engine::Sprite::Create("Level Lock", {120, 140}),
                                     engine::Sprite::Create("Level Lock Hard", {120, 140})};
        return c;
    }();
    return cfg;
}

int Map_BtnLevel::hardIndex() const {
    return Common_Expand::isHardLevel(_index + 1) ? 1 : 0;
}

int Map_BtnLevel::sortingOrder() const {
    const Map_BgCloud* cloud = _onCloud.get();
    const auto* c = cloud ? cloud->gameObject().GetComponent<engine::Canvas>() : nullptr;
    // Falls back to 0 without a panel or without a canvas on it. ShowGoldChest adds 2 to this to
    // place the chest.
    return c ? c->sortingOrder : 0;
}

void Map_BtnLevel::showStars() {
    // Limited both to three and to the number of star images. With 2 stars, images 0 and 1 get the
    // won sprite and the rest keep theirs.
    const int got = std::min(3, M_GameData::getLevelStar(_index + 1));
    for (int i = 0; i < got && i < static_cast<int>(_stars.size()); ++i)
        if (engine::Image* s = _stars[static_cast<std::size_t>(i)].get())
            s->sprite = _cfg._starSprGet;
}

void Map_BtnLevel::rwIndex(int slot) {
    const int mapId = M_GameData::GameMapID();
    const int total = Vals::Inst()._totalLevelCount;
    // With 60 levels in the chapters before, slot 4 becomes _index 64 and is labelled 65.
    _index = slot + M_GameData::TotalLevelCountBefore(mapId);
    // A chapter listed longer than the levels that exist shows its own first numbers again on
    // its surplus buttons: the fold is by the levels of the chapter that exist (folding by the
    // listed length would show the previous chapter's numbers, or none at all in the first).
    const int existing = total - M_GameData::TotalLevelCountBefore(mapId);
    // With 100 levels in all and 90 before this chapter, 10 exist here: slot 12 gives 102, which
    // folds to 92 and is labelled 93. The test for existing > 0 keeps the loop from running
    // forever when the chapter has no levels yet.
    while (existing > 0 && _index + 1 > total)
        _index -= existing;
    if (engine::Text* t = _mapId.get()) {
        t->text = std::to_string(_index + 1);
        // In C++ the remainder of a negative number is negative, so 3 is added and the remainder
        // taken again: -1 gives 2.
        const int m = ((_index % 3) + 3) % 3;
        t->fontSize = m == 0 ? 134 : (m == 1 ? 130 : 128);
        t->transform().localScale = engine::Vector3{1, 1, 1};
    }
    const int L = M_GameData::getLastLevel();
    // Turns the level number into an index that can be compared with _index: level 31 becomes 30.
    lastLevel = L - 1;
    // Read only after the fold above, since the hard-level test depends on the final _index.
    const std::size_t h = static_cast<std::size_t>(hardIndex());
    const bool opened = M_GameData::getIsOpenNewLevel();
    // No level follows the final one, so it can't be seen as passed by comparing indices; a star
    // on it decides instead. From then on every button counts as passed.
    const bool passed =
        _index < lastLevel || (lastLevel + 1 == total && M_GameData::getLevelStar(total) >= 1);
    if (passed) {
        if (engine::Text* t = _mapId.get()) t->color = _cfg._colorPassed;
        if (engine::Image* f = _frame.get()) {
            f->sprite = _cfg._frameSprPassed[h];
            if (f->sprite) f->SetNativeSize();
        }
        showStars();
        for (auto& s : _stars)
            if (engine::Image* i = s.get()) i->gameObject().SetActive(true);
    } else {
        // Covers the levels still ahead and also the current one while its opening is yet to be
        // shown, so that the unlocking can start from the locked look.
        if (_index != lastLevel || opened) {
            if (engine::Image* l = _lock.get()) {
                l->gameObject().SetActive(true);
                l->sprite = _cfg._frameSprHardLevel_Lock[h];
                if (l->sprite) l->SetNativeSize();
            }
            if (engine::Text* t = _mapId.get()) {
                t->color = _cfg._colorCur;
                t->gameObject().SetActive(false);
            }
            if (engine::Image* f = _frame.get()) {
                // The hidden frame already gets its current-level sprite, so CheckNewItemChange
                // only has to enable it.
                f->sprite = _cfg._frameSprCur[h];
                if (f->sprite) f->SetNativeSize();
                f->SetEnabled(false);
            }
            // The locked buttons of a newly opened block of 30 enter one after the other.
            if (opened && lastLevel % 30 == 0 && _index < lastLevel + 30) {
                // The remainder is 0 here, so the delay grows with the distance from the current
                // level: 0.3 for that level itself, 0.6 ten levels on and 1.17 for the last of the
                // 30.
                const float delay =
                    static_cast<float>(lastLevel % 30 + _index - lastLevel) * 0.03f + 0.3f;
                entranceDelays.push_back(delay);
                for (auto& tpl : _in) {
                    auto* src = dynamic_cast<CommonCode::TweenScale*>(tpl.get());
                    if (!src) continue;
                    // Each button gets its own copy because the delay differs from button to
                    // button and the template must stay unchanged. Templates that are not scale
                    // tweens are skipped.
                    auto& copy = gameObject().AddComponent<CommonCode::TweenScale>();
                    src->copyTo(copy);
                    copy.setDelay(delay);
                    engine::Ref<CommonCode::TweenScale> cr(&copy);
                    Common_Expand::delayCall(
                        this,
                        [cr] {
                            if (CommonCode::TweenScale* c = cr.get()) c->replay();
                        },
                        1);
                }
            }
        } else {
            if (engine::Text* t = _mapId.get()) t->color = _cfg._colorCur;
            if (engine::Image* f = _frame.get()) {
                f->sprite = _cfg._frameSprCur[h];
                if (f->sprite) f->SetNativeSize();
            }
            showStars();
        }
        for (auto& s : _stars)
            if (engine::Image* i = s.get()) i->gameObject().SetActive(false);
    }
    // The new-item tag.
    const int gift = Vals::Inst()._giftStartLevel;
    if (_index == lastLevel) {
        if (opened || M_GameData::IsNewItemUnlock()) CheckNewItemTag();
    } else if (_index > lastLevel) {
        // Until the gift level is reached, levels beyond it get no tag, and while the first level
        // is current no locked level gets one. With a gift level of 5 and level 3 current, level 5
        // may have a tag but level 6 may not.
        if (!(lastLevel + 1 < gift && (_index >= gift || lastLevel <= 0))) CheckNewItemTag();
    }
}

void Map_BtnLevel::ButtonClick() {
    if (MapsManager* m = MapsManager::_inst.get()) m->OnBtnLevelClick(*this);
}

void Map_BtnLevel::CheckNewItemTag() {
    const Map_Sources* src = Map_Sources::_Inst();
    const engine::SpriteRef icon = src ? src->GetLevelIcon(_index + 1) : nullptr;
    // A level without an icon has nothing to announce and gets no tag.
    if (!icon) return;
    if (!NewItemTagTemplate)
        NewItemTagTemplate = engine::Resources::FindTemplate(NewItemInMap::TemplatePath);
    if (!NewItemTagTemplate) return;
    engine::GameObject& tag = engine::Instantiate(*NewItemTagTemplate, &transform());
    NewItemTag = tag.GetComponent<NewItemInMap>();
    if (!NewItemTag) return;
    const auto& tools = Vals::Inst()._toolUnlockLevels;
    // The second argument is true when this level is listed among those that unlock a tool.
    NewItemTag->SetIcon(icon, std::find(tools.begin(), tools.end(), _index + 1) != tools.end());
    const int L = M_GameData::getLastLevel();
    // Depends on the newest open level, not on this button's own, so every tag made in that state
    // starts at scale 0.
    if (M_GameData::getIsOpenNewLevel() && (L == 2 || L == Vals::Inst()._giftStartLevel))
        tag.transform().localScale = engine::Vector3{0, 0, 0};
}

engine::Routine Map_BtnLevel::CheckNewItemChange() {
    // The button may be destroyed while the routine waits, so after each wait it is fetched again
    // through this Ref before its members are used.
    engine::Ref<Map_BtnLevel> self(this);
    const std::size_t h = static_cast<std::size_t>(hardIndex());
    if (NewItemInMap* tag = NewItemTag.get()) {
        if (engine::Text* t = _mapId.get()) t->color = _cfg._colorCur;
        if (engine::Image* f = _frame.get()) {
            f->sprite = _cfg._frameSprCur[h];
            if (f->sprite) f->SetNativeSize();
        }
        showStars();
        // Cleared before the wait, so the flag is already off if the button disappears during the
        // tag's animation.
        M_GameData::IsNewItemUnlock(false);
        co_await tag->UnlockNewItem();
    }
    Map_BtnLevel* me = self.get();
    if (!me) co_return;
    if (engine::GameObject* chest = me->goldChest.get())
        if (auto* c = chest->GetComponent<Map_GoldChest>()) {
            // The chest is opened to the end before the lock gives way to the level number.
            co_await c->OpenGift();
            me = self.get();
            if (!me) co_return;
        }
    // From here the locked look set by rwIndex is undone: the lock goes, and the number and the
    // frame come back.
    if (engine::Animation* a = me->_anim.get()) a->Play("LevelButton_Change");
    if (engine::Image* l = me->_lock.get()) l->gameObject().SetActive(false);
    if (engine::Text* t = me->_mapId.get()) t->gameObject().SetActive(true);
    if (engine::Image* f = me->_frame.get()) f->SetEnabled(true);
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Item_Machine_Create);
    const int L = M_GameData::getLastLevel();
    const Map_Sources* src = Map_Sources::_Inst();
    // On these two levels the routine ends at once, without the half second of rest that follows
    // the others.
    if (L == Vals::Inst()._goldenPigLevel || (src && L == src->GetLevel(33))) co_return;
    co_await engine::WaitForSeconds{0.5f};
}

void Map_BtnLevel::ShowNewItemFirstTime() {
    if (NewItemInMap* tag = NewItemTag.get()) tag->NewItemMoveIn();
}

void Map_BtnLevel::ShowGoldChest(int Id) {
    goldChestId = Id;
    if (!Go_goldChest) Go_goldChest = engine::Resources::FindTemplate(Map_GoldChest::TemplatePath);
    if (!Go_goldChest) return;
    engine::GameObject& chest = engine::Instantiate(*Go_goldChest, &transform());
    // This reference makes IsGoldChestLevel true and lets CheckNewItemChange find the chest to
    // open. It stays empty when there is no template, although the id is already stored.
    goldChest = &chest;
    if (auto* c = chest.GetComponent<Map_GoldChest>())
        c->ShowGoldChest(transform(), sortingOrder() + 2, Id);
}

void Map_BtnLevel::ShowChallengeIcon() {
    if (ChallengeFlag) engine::Instantiate(*ChallengeFlag, &transform());
}
