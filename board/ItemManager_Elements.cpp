// Element behaviours carried by the board item:
//   bomb box (countdown, explosion, defusing)
//   special items and magic bottles
//   falling skeletal items (cookie dog, special items)
//   dragon and bird egg
//   cookie clown
//   bonus symbol, icing, scorching, doughnut effect
#include <stdexcept>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/DragonManager.h"

using engine::Vector3;

namespace {
// Plays an animation on track 0; a name the skeleton's data lacks is logged, not thrown.
void SetAnim(engine::SkeletonAnimation* sk, std::string_view name, bool loop) {
    // Track 0 is the only track these helpers use, so a new clip replaces whatever is playing. A
    // null skeleton is ignored, and only std::invalid_argument is caught; other exceptions pass
    // through.
    if (!sk) return;
    try {
        sk->state().SetAnimation(0, name, loop);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
    }
}
// Queues the clip behind the one on track 0 instead of cutting it off, which lets a landing clip
// play out before its idle loop.
void AddAnim(engine::SkeletonAnimation* sk, std::string_view name, bool loop) {
    if (!sk) return;
    try {
        sk->state().AddAnimation(0, name, loop, 0);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
    }
}
engine::SkeletonAnimation* SkeletonOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<engine::SkeletonAnimation>() : nullptr;
}
// Time left of the watering and fertilizer month windows: the symbol's picture and the
// counter a cleared symbol feeds.
long long WateringTimeLeft() {
    return M_GameData::GetWateringTimeLeftInSeconds();
}
long long FertilizerTimeLeft() {
    return M_GameData::GetFertilizerTimeLeftInSeconds();
}
// Turns the local height into a row number centred on 4. With a UnitScale of 160, y = 0 gives row
// 4 and y = -320 gives -2 + 4 = 2. The 160 fallback applies while there is no game play instance.
int Row(const engine::Transform& t) {
    auto& gp = M_GamePlay::Instance;
    const float U = gp ? gp->UnitScale : 160.f;
    return engine::Mathf::RoundToInt(t.localPosition.y / U) + 4;
}
} // namespace

// ---- skeleton callbacks --------------------------------------------------------------------

void ItemManager::RegisterSkeletonHandlers(bool endAndComplete) {
    auto* sk = m_ItemAnimation.get();
    if (!sk) return;
    // The ids belong to the skeleton listened to before, which may differ from the current one, so
    // they are removed there before listened_ moves on.
    if (auto* old = listened_.get()) {
        old->state().Complete.RemoveListener(completeId_);
        old->state().End.RemoveListener(endId_);
        old->state().Event.RemoveListener(eventId_);
        completeId_ = endId_ = eventId_ = 0;
    }
    listened_ = sk;
    // Kept only for comparing addresses and not dereferenced, but an entry of the former skeleton
    // must not match a new one.
    completedEntry_ = nullptr;
    // The listeners hold a Ref rather than this, so a callback arriving after the item is gone
    // finds self empty and returns.
    engine::Ref<ItemManager> self(this);
    // state_End runs once per entry: an entry that completed is skipped when it later ends
    // (a handler that starts the next animation ends the completed one).
    completeId_ = sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (!self) return;
        // Must be recorded before state_End runs: state_End may start the next clip, which ends
        // this entry, and the End listener has to recognise it by then.
        self->completedEntry_ = &e;
        self->state_End(&e);
    });
    // Without the End listener, a clip that is cut off does not reach state_End; only clips that
    // play through do.
    if (endAndComplete) {
        endId_ = sk->state().End.AddListener([self](engine::TrackEntry& e) {
            if (!self) return;
            if (&e == self->completedEntry_) {
                self->completedEntry_ = nullptr;
                return;
            }
            self->state_End(&e);
        });
    }
    eventId_ = sk->state().Event.AddListener(
        [self](engine::TrackEntry& e, const engine::SkeletonEvent& ev) {
            if (self) self->state_Event(&e, ev);
        });
}

// The countdown number changes here, in the middle of the count clip, and not where the clip is
// started. Once the box has been cleared, late events are dropped, so they can neither lower the
// power nor end the game.
void ItemManager::state_Event(const engine::TrackEntry*, const engine::SkeletonEvent& e) {
    if (isBeenClean) return;
    if (e.name == "shuzi") {
        tryChangePower(-1);
    } else if (e.name == "UI") {
        // Closes the bombing phase opened by ChangeBombPower; the explosion clip's own event
        // decides the moment the game is over.
        if (auto& gp = M_GamePlay::Instance) gp->isBombing = false;
        if (auto lm = LevelRules::Instance) lm->isGameOver = true;
    }
}

// Chooses what follows a finished or interrupted clip by its exact name. Loops also complete on
// each pass, but their names match no branch, so they simply carry on.
void ItemManager::state_End(const engine::TrackEntry* entry) {
    if (!entry) return;
    const std::string& name = entry->animationName();
    auto* sk = m_ItemAnimation.get();
    // These closing clips have no completion check: the object is destroyed whether the clip
    // played out or was cut off.
    if (name == "pingzi_XH_lv3_TZ" || name == "xiangzi_TC" || name == "xiangzi_BZ_TC") {
        engine::Destroy(gameObject());
    } else if (name == "xiangzi_BZ_RC") {
        // Only an explosion that played to its end (and so lost the level) stays or goes; one
        // cut off by the vanishing clip leaves that clip to end the box.
        if (!entry->IsComplete()) return;
        auto& gp = M_GamePlay::Instance;
        // If this is not a dead bombing, the box stays on the board in its exploded loop with no
        // number; otherwise it is removed.
        if (gp && !gp->IfIsDeadBombing()) {
            if (sk) SetAnim(sk, "xiangzi_BZ_XH", true);
            SetBombText(-1);
        } else {
            engine::Destroy(gameObject());
        }
    } else if (name == "xiangzi_1_TZ") {
        // A count step cut off by the next one or by the explosion (turns can come quicker
        // than the clip) must not restart a loop over the clip that replaced it.
        if (isBeenClean || !sk || !entry->IsComplete()) return;
        // Reads the power after the clip's count event has had its chance to change it. A box
        // going from 3 to 2 returns to the normal loop, one going from 2 to 1 gets the last-turn
        // loop, and 0 or less explodes.
        if (m_Power == 1)
            SetAnim(sk, "xiangzi_2_XH", true);
        else if (m_Power > 1)
            SetAnim(sk, "xiangzi_1_XH", true);
        else
            PlayBombExplosion();
    } else if (name == "pingzi_XH_lv_TZ") {
        // A second AddMagic during this clip has already raised magicPower to 2 and started the
        // next fill clip, so the level 2 loop must not replace it. The branch below guards level 3
        // the same way.
        if (sk && magicPower <= 1) SetAnim(sk, "pingzi_XH_lv2", true);
    } else if (name == "pingzi_XH_lv2_TZ") {
        if (sk && magicPower <= 2) SetAnim(sk, "pingzi_XH_lv3", true);
    }
}

// ---- bomb box ------------------------------------------------------------------------------

void ItemManager::SetBombText(int n) {
    // A negative number blanks the label, which is how the explosion and clearing hide it; 0 would
    // still be shown as "0".
    auto* text = m_BombPower.get();
    if (!text) return;
    text->text = n < 0 ? std::string() : std::to_string(n);
}

void ItemManager::UpdateBombPowerText() {
    auto* text = m_BombPower.get();
    if (!text) return;
    text->text = std::to_string(m_Power);
    // The warning look is applied when the count reaches exactly 3 and then stays for 2 and 1,
    // since later calls leave colour and scale alone.
    if (m_Power == 3) {
        text->color = ColorBomb_Danger;
        text->transform().localScale = Vector3{1, 1, 1};
    }
}

// Sets up a countdown of n and remembers it in origPower, the value that both reset methods return
// to. Items of another kind are left untouched. BindParts has to run first when the child "Item"
// is not bound yet, because the skeleton is looked up on it.
void ItemManager::SetBombBox(int n, bool isNew) {
    if (ItemType != M_ItemType::BombBox) return;
    if (!m_itemTransform) BindParts();
    isNewCreate = isNew;
    if (auto* t = transform().Find("Power/Text")) {
        if (auto* tm = t->gameObject().GetComponent<engine::TextMesh>())
            m_BombPower = engine::Ref<engine::TextMesh>(tm);
    }
    m_Power = n;
    origPower = n;
    if (auto* text = m_BombPower.get()) {
        if (n > 1) text->transform().localScale = Vector3{0.8f, 0.8f, 0.8f};
        text->text = std::to_string(n);
        if (auto* mr = text->gameObject().GetComponent<engine::MeshRenderer>())
            mr->sortingOrder = 100;
    }
    if (auto* sk = SkeletonOf(m_itemTransform)) {
        m_ItemAnimation = engine::Ref<engine::SkeletonAnimation>(sk);
        // End events are needed as well as Complete, so that a closing clip that gets interrupted
        // still destroys the box.
        RegisterSkeletonHandlers(true);
        // Slightly different speeds keep neighbouring boxes from animating in lockstep.
        sk->timeScale = engine::Random::Range(0.95f, 1.05f);
    }
}

engine::Routine ItemManager::CountBombStep() {
    // The random delay of up to a quarter second staggers boxes that count in the same turn. The
    // skeleton is fetched only after the wait, because it may have gone in the meantime.
    co_await engine::WaitForSeconds{engine::Random::Range(0.f, 0.25f)};
    if (auto* sk = m_ItemAnimation.get()) SetAnim(sk, "xiangzi_1_TZ", false);
}

// Raises the box to sorting order 300 before the clip starts, above the 100 given to its number,
// and then blanks that number. What happens afterwards is decided in state_End and by the clip's
// "UI" event.
void ItemManager::PlayBombExplosion() {
    if (auto* sk = m_ItemAnimation.get()) {
        if (auto* mr = sk->gameObject().GetComponent<engine::MeshRenderer>())
            mr->sortingOrder = 300;
        SetAnim(sk, "xiangzi_BZ_RC", false);
    }
    SetBombText(-1);
}

// One turn of the countdown. A box created as new skips its first call, so it does not lose a turn
// on arrival. With power 3, a call starts the count clip, whose event asks for the decrease; with
// power 1, the call goes straight to the explosion.
void ItemManager::ChangeBombPower() {
    if (isNewCreate) {
        isNewCreate = false;
        return;
    }
    if (m_Power > 1) {
        StartCoroutine(CountBombStep());
        return;
    }
    // The box leaves the level's count as soon as it starts exploding, not when its object is
    // destroyed.
    if (auto lm = LevelRules::Instance) lm->BombsInLevel -= 1;
    if (auto& gp = M_GamePlay::Instance) gp->isBombing = true;
    PlayBombExplosion();
    gameObject().tag = "Item_Bomb";
}

void ItemManager::BombClearance() {
    if (auto lm = LevelRules::Instance) lm->BombsInLevel -= 1;
    // Set before the vanishing clip starts: that clip cuts off a running count step, and the flag
    // stops state_End from starting a loop over it and state_Event from counting further.
    isBeenClean = true;
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Bomb, 1);
    if (auto* sk = m_ItemAnimation.get()) SetAnim(sk, "xiangzi_TC", false);
    SetBombText(-1);
}

// Removes a box through its exploded form; state_End destroys it when this clip ends. BombsInLevel
// is not changed here, since ChangeBombPower already lowers it when the explosion starts.
void ItemManager::CleanBombFrog() {
    if (auto* sk = m_ItemAnimation.get()) SetAnim(sk, "xiangzi_BZ_TC", false);
}

// Restores the safe colour but only ever raises the count: with origPower 5, a power of 2 becomes
// 5 while a power of 7 is kept.
void ItemManager::resetPower() {
    auto* text = m_BombPower.get();
    if (text) text->color = ColorBomb_Safe;
    if (m_Power < origPower) {
        m_Power = origPower;
        SetBombText(m_Power);
    }
    if (text && m_Power > 1) text->transform().localScale = Vector3{0.8f, 0.8f, 0.8f};
}

// Unlike resetPower, this puts the starting count back even when the current power is higher, and
// it leaves the text colour as it is.
void ItemManager::reSetBombPower() {
    m_Power = origPower;
    SetBombText(m_Power);
    if (auto* text = m_BombPower.get(); text && m_Power > 1)
        text->transform().localScale = Vector3{0.8f, 0.8f, 0.8f};
}

// ---- special items and magic bottles ---------------------------------------------------------

void ItemManager::setSpecialAnim(M_SpecialAnim m_anim) {
    static const char* const kBottleLoops[6] = {"pingzi_XH_lv",       "pingzi_xunhuan_huang",
                                                "pingzi_xunhuan_lan", "pingzi_xunhuan_hong",
                                                "pingzi_xunhuan_lv2", "pingzi_xunhuan_cheng"};
    // Values 1 to 6 are bottles: the number doubles as the item's colour and, less one, as the
    // index of its loop, so PCItem_B = 3 takes kBottleLoops[2]. The cast relies on both enums
    // keeping the same numbering.
    const int a = static_cast<int>(m_anim);
    std::string loop;
    if (a >= 1 && a <= 6) {
        m_Color = static_cast<M_ItemColor>(a);
        magicPower = 0;
        loop = kBottleLoops[a - 1];
    } else if (m_anim == M_SpecialAnim::Pumpking) {
        loop = "mao_xh";
    } else if (m_anim == M_SpecialAnim::Box) {
        loop = "hezi_2_XH";
    }
    if (!m_itemTransform) BindParts();
    auto* sk = SkeletonOf(m_itemTransform);
    if (!sk) return;
    m_ItemAnimation = engine::Ref<engine::SkeletonAnimation>(sk);
    // Looks without a loop, such as PCItem_Bless, keep their current clip but still get their
    // listeners.
    if (!loop.empty()) SetAnim(sk, loop, true);
    RegisterSkeletonHandlers(false);
}

// Attaches the skeleton and listeners but starts no clip. End events are included here, so a final
// fill clip that is interrupted still removes the bottle.
void ItemManager::SetMagicBottle() {
    if (!m_itemTransform) BindParts();
    auto* sk = SkeletonOf(m_itemTransform);
    if (!sk) return;
    m_ItemAnimation = engine::Ref<engine::SkeletonAnimation>(sk);
    RegisterSkeletonHandlers(true);
    sk->timeScale = engine::Random::Range(0.95f, 1.05f);
}

// Adds one fill step, up to 3; further calls do nothing. For a green bottle, each step plays its
// own fill clip, and state_End moves on to the matching loop or, after the third, destroys the
// bottle.
void ItemManager::AddMagic() {
    if (magicPower > 2) return;
    if (isFiveDance) StopFiveMarchDance();
    // Bottles of other colours count their fill too, although they show nothing.
    magicPower += 1;
    // Only the green bottle shows its fill and clears the board when full.
    if (m_Color != M_ItemColor::Color_G) return;
    static const char* const kFill[3] = {"pingzi_XH_lv_TZ", "pingzi_XH_lv2_TZ", "pingzi_XH_lv3_TZ"};
    auto* sk = m_ItemAnimation.get();
    if (magicPower >= 1 && magicPower <= 3 && sk) SetAnim(sk, kFill[magicPower - 1], false);
    if (magicPower == 3) {
        if (sk) {
            // Lifts the bottle above its neighbours for the final clip, relative to its present
            // order, before the board clearing starts.
            if (auto* mr = sk->gameObject().GetComponent<engine::MeshRenderer>())
                mr->sortingOrder += 500;
        }
        if (auto& gp = M_GamePlay::Instance) gp->magicBottleClean();
    }
}

// ---- falling skeletal items --------------------------------------------------------------------

void ItemManager::PlaySkeletalIdle(bool queued) {
    // Picks one of four idle loops from two draws. For example, r1 = 70 and r2 = 20 give variant
    // 3, so a dog plays "gou_xh3"; variant 1 has no number in its name.
    auto* sk = m_ItemAnimation.get();
    if (!sk) return;
    const bool dog = ItemType == M_ItemType::CookieDog;
    const int r1 = engine::Random::Range(0, 100);
    const int r2 = engine::Random::Range(0, 100);
    int which = r1 <= 50 ? (r2 <= 50 ? 1 : 2) : (r2 <= 50 ? 3 : 4);
    std::string name = dog ? "gou_xh" : "mao_xh";
    if (which > 1) name += std::to_string(which);
    if (queued)
        AddAnim(sk, name, true);
    else
        SetAnim(sk, name, true);
}

void ItemManager::_isDrop(bool value) {
    isDrop = value;
    // A resting item is skipped by the frame loop, so a fall has to wake it or its path would not
    // be walked.
    if (value) Wake();
    const bool dog = ItemType == M_ItemType::CookieDog;
    if (!dog && ItemType != M_ItemType::Specail) return;
    // The dog's skeleton sits on a child of "Item" called "Dog" and is looked up on first use,
    // then kept.
    if (dog && !m_ItemAnimation && m_itemTransform) {
        if (auto* sk = SkeletonOf(m_itemTransform->Find("Dog")))
            m_ItemAnimation = engine::Ref<engine::SkeletonAnimation>(sk);
    }
    auto* sk = m_ItemAnimation.get();
    if (!sk) return;
    if (value) {
        SetAnim(sk, dog ? "gou_diaoluo" : "mao_diaoluo", true);
    } else if (needLuoDi) {
        // The landing request is used up here, so one fall gives one landing clip. The idle must
        // be queued after it: setting it directly would cut the landing off.
        needLuoDi = false;
        SetAnim(sk, dog ? "gou_diaoluo_luodi" : "mao_diaoluo_luodi", false);
        PlaySkeletalIdle(true);
    } else {
        PlaySkeletalIdle(false);
    }
}

// ---- dragon and bird egg -----------------------------------------------------------------------

void ItemManager::RefreshDragon() {
    // Makes the visible parts match the growth stage held in m_Color: egg in nest, egg alone, then
    // baby. It only switches parts on and off, so it can be repeated freely; other colours leave
    // them unchanged.
    if (ItemType != M_ItemType::Dragon) return;
    auto show = [](engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    switch (m_Color) {
    case M_ItemColor::Color_Dragon1:
        show(m_DragonEgg, true);
        show(m_DragonNest, true);
        show(m_DragonBaby, false);
        break;
    case M_ItemColor::Color_Dragon2:
        show(m_DragonEgg, true);
        show(m_DragonNest, false);
        show(m_DragonBaby, false);
        break;
    case M_ItemColor::Color_Dragon3:
        show(m_DragonEgg, false);
        show(m_DragonNest, false);
        show(m_DragonBaby, true);
        break;
    default:
        break;
    }
}

void ItemManager::DragonLevelUp() {
    if (ItemType == M_ItemType::Dragon) {
        // Uses the baby's position when there is one, even while it is still hidden, so the effect
        // appears where the baby will be.
        const Vector3 at =
            m_DragonBaby ? m_DragonBaby->transform().position() : transform().position();
        // A grown dragon is collected and keeps its stage; the earlier stages move up exactly one
        // per call, so a Dragon1 needs two calls before a third collects it.
        if (m_Color == M_ItemColor::Color_Dragon3) {
            if (auto* dm = m_DragonManager.get()) dm->DragonCollect();
        } else if (m_Color == M_ItemColor::Color_Dragon1 || m_Color == M_ItemColor::Color_Dragon2) {
            m_Color = m_Color == M_ItemColor::Color_Dragon1 ? M_ItemColor::Color_Dragon2
                                                            : M_ItemColor::Color_Dragon3;
            if (auto* dm = m_DragonManager.get()) dm->EggBreak(at);
            RefreshDragon();
        }
    }
    // Runs for any kind of item, not only dragons, and derives the layer from the current row.
    M_Functions::SetItemLayer(&gameObject(), Row(transform()));
}

void ItemManager::BirdEggHatch() {
    if (ItemType != M_ItemType::BirdEgg) {
        engine::Debug::LogError("这不是一个新鸡蛋元件!");
        return;
    }
    // Hatching happens once; a repeated call must not play the effect or report the collection
    // again.
    if (isHatched) return;
    isHatched = true;
    if (m_DragonEgg) m_DragonEgg->SetActive(false);
    if (m_DragonBaby) m_DragonBaby->SetActive(true);
    const Vector3 at = m_DragonBaby ? m_DragonBaby->transform().position() : transform().position();
    if (auto* dm = m_DragonManager.get()) dm->EggBreak(at);
    if (auto* snd = LevelSounds::Instance()) snd->PlayAudio(M_Functions::M_AudioName::Voice_Egg);
    // A bird egg is collected in the same call that hatches it, while a dragon needs a further
    // level-up after reaching its last stage.
    if (auto* dm = m_DragonManager.get()) dm->DragonCollect();
}

// ---- cookie clown ------------------------------------------------------------------------------

bool ItemManager::IsCookieClownReadyFly() {
    // Asking counts as a step, so call this once per turn. From the initial 3, the third call
    // returns true; after CookieClownFly resets the counter to 2, the second call does. Without
    // that reset, it keeps returning true.
    CookieClownCurrentStep -= 1;
    return CookieClownCurrentStep <= 0;
}

void ItemManager::CookieClownFly() {
    CookieClownCurrentStep = CookieClownFlyStep;
    if (auto* sk = m_ItemAnimation.get()) SetAnim(sk, "chufa", false);
}

void ItemManager::State_Complete(const engine::TrackEntry* entry) {
    // Only the end of the one-shot flight clip leads back to the idle loop; completions of the
    // loop itself are ignored, so it is not restarted on each pass.
    if (!entry || entry->animationName() != "chufa") return;
    if (auto* sk = m_ItemAnimation.get()) SetAnim(sk, "huxi", true);
}

// ---- bonus symbol, icing, scorching, doughnut --------------------------------------------------

void ItemManager::SetSymbol() {
    // The flag is set even when the item has no symbol object to show.
    m_IsSymbol = true;
    if (!m_SymbolGo) return;
    m_SymbolGo->SetActive(true);
    if (auto* sr = m_SymbolGo->GetComponent<engine::SpriteRenderer>()) {
        // Watering wins when both windows are open, the same order ClearSymbol uses. With neither
        // open, the symbol keeps its present picture.
        if (WateringTimeLeft() > 0 && m_SymbolSprite.size() > 0)
            sr->sprite = m_SymbolSprite[0];
        else if (FertilizerTimeLeft() > 0 && m_SymbolSprite.size() > 1)
            sr->sprite = m_SymbolSprite[1];
    }
    // Has to follow SetActive, because SetSymbolLayer skips an inactive symbol.
    SetSymbolLayer();
}

void ItemManager::SetSymbolLayer() {
    if (!m_SymbolGo || !m_SymbolGo->activeSelf()) return;
    if (auto* sr = m_SymbolGo->GetComponent<engine::SpriteRenderer>()) sr->sortingOrder = 103;
}

void ItemManager::ClearSymbol() {
    // An already hidden symbol ends the call here, so one symbol cannot feed a counter twice.
    if (!m_SymbolGo || !m_SymbolGo->activeSelf()) return;
    m_SymbolGo->SetActive(false);
    m_IsSymbol = false;
    // The windows are read again at clearing time, and at most one counter grows. If both have
    // closed, the symbol disappears without being counted.
    if (WateringTimeLeft() > 0)
        ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Watering, 1);
    else if (FertilizerTimeLeft() > 0)
        ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Fertilizer, 1);
}

void ItemManager::SetIcing(bool bForceIcing) {
    // Forcing shows the icing picture without setting isIcing. An item with no icing sprite keeps
    // its picture.
    if (!isIcing && !bForceIcing) return;
    if (auto* sr = m_spriteRenderer.get(); sr && m_sprite_Icing) sr->sprite = m_sprite_Icing;
}

void ItemManager::BeScoreched() {
    // The colour changes even when there is no scorched sprite to show, so matching code sees the
    // new colour regardless of the picture.
    m_Color = M_ItemColor::Color_specail_Scoreched;
    if (auto* sr = m_spriteRenderer.get(); sr && m_ScorechedSprite) sr->sprite = m_ScorechedSprite;
}

void ItemManager::SetCommonEffectObjState(bool bShow) {
    if (ItemType != M_ItemType::Doughnut || !m_kEffectObj) return;
    m_kEffectObj->SetActive(bShow);
}
