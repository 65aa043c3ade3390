/*
 * Gives one board element its behaviour, whatever its kind: block, book, shell, gem box, doughnut,
 * flower and others. SetStone turns a state code into art, a starting loop and listeners, and
 * ClearBlock takes a hit and branches on the element's type. Some hits destroy the element at
 * once; others only start a clip, whose events and completions are routed by name to the handlers
 * that do the board work and the removal. Several branches call those handlers directly when a
 * clip cannot play, so the element still finishes its course. Flags for collected, derived and
 * latched states keep repeated hits from counting twice.
 */
#include "mechanics/StoneManager.h"

#include <algorithm>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "foundation/enums/M_ItemType.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "mechanics/lamp/LampManager.h"

using engine::SkeletonAnimation;
using engine::TrackEntry;
using engine::Vector2;
using engine::Vector3;

namespace {

void Sound(const std::string& name, bool hasParameter = false, const std::string& para = "",
           float value = 0) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name, hasParameter, para, value);
}

// A pooled effect at a world position; with a name, its skeleton plays that animation once.
engine::Transform* Effect(PoolType kind, Vector3 at, std::string_view animation = {}) {
    // The result can be null, so a caller that keeps it has to test it. The clip is looked up
    // before it is played; an effect without that clip still appears.
    engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(kind, at, Vector3{});
    if (fx && !animation.empty()) {
        if (auto* sk = fx->gameObject().GetComponentInChildren<SkeletonAnimation>(true);
            sk && sk->valid() && sk->skeletonData->FindAnimation(animation))
            sk->state().SetAnimation(0, animation, false);
    }
    return fx;
}

bool Is(int code, M_SquareState s) {
    return code == static_cast<int>(s);
}

engine::MeshRenderer* FirstMesh(engine::GameObject& go) {
    return go.GetComponentInChildren<engine::MeshRenderer>(true);
}

} // namespace

// ---- lifecycle ---------------------------------------------------------------------------------

void StoneManager::Start() {
    m_levelManager = LevelRules::Instance;
    transform().localScale = Vector3{1, 1, 1};
    if (!m_itemManager)
        m_itemManager = engine::Ref<ItemManager>(gameObject().GetComponent<ItemManager>());
    // An element made without SetStone (a refill's drop) still plays and hears its animation.
    if (!m_animation) {
        if (engine::Transform* item = transform().Find("Item"))
            if (auto* sk = item->gameObject().GetComponent<SkeletonAnimation>()) {
                m_animation = engine::Ref<SkeletonAnimation>(sk);
                // With false only the end and event handlers are attached. The chains in
                // OnStateComplete need the true that SetStone passes for shells, hens and gem
                // boxes.
                Listen(sk, false);
            }
    }
}

// The frame's only work is to clear the latch that lets a block change once a frame, so the
// stone rests out of the frame loop while the latch is clear (LatchBlockChange wakes it).
void StoneManager::Update() {
    isBlockChange = false;
    SetResting(true);
}

void StoneManager::LatchBlockChange() {
    // Flag and wake-up belong together: a flag set on a resting stone would not be cleared, and
    // later hits on a gift or derive box would be ignored.
    isBlockChange = true;
    SetResting(false);
}

void StoneManager::OnMouseUp() {
    M_GamePlay* gp = m_gamePlay.get();
    // Clicks count only while a tool is in use; the board then gets the element that was clicked.
    if (gp && gp->gameState() == M_GameState::useTools) gp->ClickUp(&gameObject());
}

void StoneManager::OnDestroy() {
    // The idle timer re-arms itself, so it is stopped first. The fly list is cleaned here too,
    // because the element can be destroyed before the clip that normally takes it off the list has
    // ended; if it is already off, the search finds nothing.
    hooks_.idleTimer.Kill();
    Unlisten();
    RemoveFromFlyItems();
}

// ---- helpers -----------------------------------------------------------------------------------

bool StoneManager::Play(std::string_view name, bool loop) {
    SkeletonAnimation* sk = m_animation.get();
    // False means that nothing was started, either for want of a valid skeleton or for want of the
    // clip. Callers rely on this result to run the clip's event and ending by hand, so it must not
    // be turned into a silent success.
    if (!sk || !sk->valid()) return false;
    if (!sk->skeletonData->FindAnimation(name)) {
        engine::Debug::LogWarning("element " + gameObject().name + " has no animation " +
                                  std::string(name));
        return false;
    }
    sk->state().SetAnimation(0, name, loop);
    return true;
}

bool StoneManager::Queue(std::string_view name, bool loop) {
    SkeletonAnimation* sk = m_animation.get();
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation(name)) return false;
    // Adds the clip behind what track 0 already plays, so a call belongs after the Play it
    // follows. Unlike Play, a missing clip is not logged.
    sk->state().AddAnimation(0, name, loop, 0);
    return true;
}

std::string StoneManager::CurrentAnimation() const {
    SkeletonAnimation* sk = m_animation.get();
    if (!sk) return {};
    TrackEntry* e = sk->state().GetCurrent(0);
    // Empty when there is no skeleton or the track is idle. The flower methods then read stage 0.
    return e ? e->animationName() : std::string();
}

void StoneManager::Unlisten() {
    if (SkeletonAnimation* sk = hooks_.listened.get()) {
        sk->state().Complete.RemoveListener(hooks_.endId);
        sk->state().Event.RemoveListener(hooks_.eventId);
        // The third id is meaningful only while listenComplete is set, so it is removed under that
        // test. Clearing both fields lets a later Listen attach everything anew.
        if (hooks_.listenComplete) sk->state().Complete.RemoveListener(hooks_.completeId);
    }
    hooks_.listened = {};
    hooks_.listenComplete = false;
}

// Can be called repeatedly: the same skeleton gets each handler once, and a different skeleton
// first takes the handlers off the old one. Start and SetStone may both run for one element, and a
// doubled handler would carry out each event twice. The third handler can be added by a later call
// with true, but a later false does not take it away.
void StoneManager::Listen(SkeletonAnimation* sk, bool withStateComplete) {
    if (!sk) return;
    // The handlers hold a Ref and test it at each call, so one that fires after the stone is gone
    // does nothing.
    engine::Ref<StoneManager> self(this);
    if (hooks_.listened.get() != sk) {
        Unlisten();
        hooks_.listened = engine::Ref<SkeletonAnimation>(sk);
        hooks_.endId = sk->state().Complete.AddListener([self](TrackEntry& e) {
            if (StoneManager* s = self.get()) s->state_End(e);
        });
        hooks_.eventId =
            sk->state().Event.AddListener([self](TrackEntry& e, const engine::SkeletonEvent& ev) {
                if (StoneManager* s = self.get()) s->state_Event(e, ev);
            });
    }
    if (withStateComplete && !hooks_.listenComplete) {
        hooks_.listenComplete = true;
        hooks_.completeId = sk->state().Complete.AddListener([self](TrackEntry& e) {
            if (StoneManager* s = self.get()) s->State_Complete(e);
        });
    }
}

int StoneManager::ItemTypeCode() const {
    // The type held by ItemManager wins over the code given to SetStone, which serves only when
    // the element has no ItemManager.
    if (const ItemManager* im = gameObject().GetComponent<ItemManager>())
        return static_cast<int>(im->ItemType);
    return state;
}

void StoneManager::AddToFlyItems() {
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    engine::GameObject* self = &gameObject();
    const bool listed = std::any_of(gp->flyItems.begin(), gp->flyItems.end(),
                                    [self](const auto& r) { return r.get() == self; });
    // Listed at most once, which lets RemoveFromFlyItems stop at the first match.
    if (!listed) gp->flyItems.push_back(engine::Ref<engine::GameObject>(self));
}

void StoneManager::RemoveFromFlyItems() {
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    engine::GameObject* self = &gameObject();
    auto it = std::find_if(gp->flyItems.begin(), gp->flyItems.end(),
                           [self](const auto& r) { return r.get() == self; });
    if (it != gp->flyItems.end()) gp->flyItems.erase(it);
}

// ---- set-up ------------------------------------------------------------------------------------

void StoneManager::SetStone(int newState, bool isStart) {
    state = newState;
    // ItemManager and the Item child are looked up before any branch, because the cases below play
    // on the m_animation found here.
    if (!m_itemManager)
        m_itemManager = engine::Ref<ItemManager>(gameObject().GetComponent<ItemManager>());
    engine::Transform* itemChild = transform().Find("Item");
    if (itemChild) {
        if (auto* sk = itemChild->gameObject().GetComponent<SkeletonAnimation>()) {
            m_animation = engine::Ref<SkeletonAnimation>(sk);
            Listen(sk, false);
        }
    }
    // Codes up to 20 take their look from m_sprites and return at the end of this block; the
    // switch below sees only higher codes.
    if (newState <= 20) {
        if (itemChild) {
            m_item = engine::Ref<engine::GameObject>(&itemChild->gameObject());
            if (engine::Transform* img = itemChild->Find("Image")) {
                m_image = engine::Ref<engine::GameObject>(&img->gameObject());
                m_ImageSprite = engine::Ref<engine::SpriteRenderer>(
                    img->gameObject().GetComponent<engine::SpriteRenderer>());
            }
        }
        // SpriteIndex is also the number of hits the block outlasts. Block2 starts at 1: the first
        // hit shows sprite 0, the second brings the index to -1 and destroys the block.
        if (Is(newState, M_SquareState::Block1)) SpriteIndex = 0;
        if (Is(newState, M_SquareState::Block2)) SpriteIndex = 1;
        if (engine::SpriteRenderer* sr = m_ImageSprite.get();
            sr && SpriteIndex >= 0 && SpriteIndex < static_cast<int>(m_sprites.size()))
            sr->sprite = m_sprites[static_cast<std::size_t>(SpriteIndex)];
        return;
    }
    (void)isStart;
    const auto s = static_cast<M_SquareState>(newState);
    switch (s) {
    case M_SquareState::Book1:
    case M_SquareState::Book2:
    case M_SquareState::Book3: {
        // Counted from Book1, so Book1 has power 0 and the first hit already collects it.
        BookPower = newState - static_cast<int>(M_SquareState::Book1);
        isBook = true;
        const auto& names = Vals::Inst()._bookSpr;
        if (itemChild && BookPower < static_cast<int>(names.size())) {
            if (auto* sr = itemChild->gameObject().GetComponent<engine::SpriteRenderer>())
                sr->sprite = engine::Sprite::Create(names[static_cast<std::size_t>(BookPower)]);
        }
        break;
    }
    case M_SquareState::DeriveBox:
        DeriveIdle();
        break;
    case M_SquareState::PearlShell:
    case M_SquareState::Item_Hen:
        // Their follow-on clips, such as "open" to "open_wait" or "1_qifei" to "2_feifeifei",
        // start in OnStateComplete, which runs only with the third handler.
        Listen(m_animation.get(), true);
        break;
    case M_SquareState::IceCream:
        // A speed of its own keeps neighbouring ice creams out of step; ClearBlock sets it back to
        // 1 when one is hit.
        if (SkeletonAnimation* sk = m_animation.get())
            sk->state().timeScale = engine::Random::Range(0.9f, 1.2f);
        break;
    case M_SquareState::Doughnut:
        Play("Normalloop" + std::string(M_Functions::RandomInt(100) < 50 ? "_1" : "_2"), true);
        break;
    case M_SquareState::CookieMaker:
        Play("XH", true);
        break;
    case M_SquareState::GemBoxClose:
    case M_SquareState::GemBoxOpen:
        Listen(m_animation.get(), true);
        gemBoxIsClose = s == M_SquareState::GemBoxClose;
        Play(gemBoxIsClose ? "closeloopbox" : "openloopbox", true);
        break;
    case M_SquareState::CreamBox:
        // Here the skeleton sits under "Ani" and not "Item". It replaces whatever was found above,
        // and Listen moves the handlers over to it.
        if (engine::Transform* ani = transform().Find("Ani")) {
            if (auto* sk = ani->gameObject().GetComponent<SkeletonAnimation>()) {
                m_animation = engine::Ref<SkeletonAnimation>(sk);
                Play(engine::Random::Range(0, 2) == 0 ? "XH_1" : "XH_2", true);
                Listen(sk, false);
            }
        }
        break;
    case M_SquareState::Lamp:
        isLampOn = false;
        break;
    case M_SquareState::YellowFlower:
        Play("XH1", true);
        break;
    default:
        // Coloured books come as a range of codes. They have power 0, so one hit is enough, and
        // isBookColor makes ClearBlock ask the level about coloured books instead of plain ones.
        if (newState >= static_cast<int>(M_SquareState::Book_G) &&
            newState <= static_cast<int>(M_SquareState::Book_O)) {
            BookPower = 0;
            isBook = true;
            isBookColor = true;
        }
        break;
    }
}

void StoneManager::DeriveIdle() {
    engine::Ref<StoneManager> self(this);
    // Each call arms one timer, and the callback arms the next, giving one idle clip every 5 to
    // 8.3 seconds. The chain ends when the box is derived or gone. The handle is kept so that a
    // hit or the destruction can stop a waiting timer.
    hooks_.idleTimer = engine::Tweens::DelayedCall(engine::Random::Range(5.0f, 8.3f), [self] {
        StoneManager* s = self.get();
        if (!s || s->isDerived) return;
        s->Play(engine::Random::Range(0, 2) == 0 ? "xh" : "huxi", false);
        s->DeriveIdle();
    });
}

// ---- hit ---------------------------------------------------------------------------------------

void StoneManager::ClearBlock(int) {
    // Takes one hit. The position is copied first because the effects are placed with it in
    // branches that also destroy the element.
    const Vector3 at = transform().position();
    M_GamePlay* gp = m_gamePlay.get();
    const ItemManager* im = gameObject().GetComponent<ItemManager>();
    // Without an ItemManager the cell reads (0,0), but the rocket test also requires im, so that
    // cell is not looked up by mistake.
    const int cx = im ? im->X : 0, cy = im ? im->Y : 0;
    // A push rocket on the cell takes the element at once.
    const bool rocket = gp && im && gp->PushRocketAction(cx, cy) != nullptr;
    const int type = ItemTypeCode();

    if (isBook || type == static_cast<int>(M_ItemType::Book)) {
        // Skips the remaining layers and goes straight to the collecting branch below.
        if (rocket) BookPower = 0;
        // A book of power 2 takes three hits: the first shows image 1 and leaves power 1, the
        // second shows image 0 and leaves power 0, the third collects it. Power is then -1, and
        // further hits match no branch.
        if (BookPower == 2) {
            if (engine::Transform* item = transform().Find("Item")) {
                const auto& names = Vals::Inst()._bookSpr;
                if (names.size() > 1)
                    if (auto* sr = item->gameObject().GetComponent<engine::SpriteRenderer>())
                        sr->sprite = engine::Sprite::Create(names[1]);
            }
            Effect(PoolType::BookBreak_Normal, at, "mianhuatang3_tuichang");
        } else if (BookPower == 1) {
            if (engine::Transform* item = transform().Find("Item")) {
                const auto& names = Vals::Inst()._bookSpr;
                if (!names.empty())
                    if (auto* sr = item->gameObject().GetComponent<engine::SpriteRenderer>())
                        sr->sprite = engine::Sprite::Create(names[0]);
            }
            Effect(PoolType::BookBreak_Normal, at, "mianhuatang2_tuichang");
        } else if (BookPower == 0) {
            if (!isAddData) {
                // Set before the report, so the task counts this element once.
                isAddData = true;
                ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_Book, 1);
            }
            LevelRules* lm = LevelRules::Instance.get();
            const bool noUse = !lm || (!isBookColor && !lm->rNeedColletBook()) ||
                               (isBookColor && !lm->rNeedColletBookColor());
            // Only a book that the level does not ask for is destroyed here; a missing LevelRules
            // counts as not asking. A book that is asked for stays alive after this hit.
            if (noUse) engine::Destroy(gameObject(), 0.01f);
        }
        --BookPower;
        return;
    }

    switch (static_cast<M_ItemType>(type)) {
    case M_ItemType::SantaGift:
        // Two clears in one frame count as a single hit; the next Update opens the latch again.
        if (isBlockChange) return;
        LatchBlockChange();
        if (engine::Debug::enabled())
            engine::Debug::Log("santa gift hit at " + std::to_string(engine::Time::time()));
        Play("hezi_3_TC", false);
        Queue("hezi_3_XH", true);
        return;
    case M_ItemType::DeriveBox:
        if (isBlockChange) return;
        LatchBlockChange();
        if (!isAddData) {
            isAddData = true;
            ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_DeriveBox, 1);
        }
        // The flag makes a running idle callback give up, and the kill stops one that is still
        // waiting. Otherwise an idle clip could replace the burst on track 0.
        isDerived = true;
        hooks_.idleTimer.Kill();
        // The item is derived by the clip's event of the same name. Without the clip the handler
        // is called directly, so the box still gives its item and is removed.
        if (!Play("baozha", false)) OnAnimationEvent("baozha");
        return;
    case M_ItemType::PearlShell: {
        if (isPearlCollected) return;
        // Tells ClosePearlShell that the shell was hit since its last call, so it stays open for
        // one more.
        isShellOpenStep = true;
        if (rocket) isShellOpen = true;
        // The first hit opens the shell and a second one, while it is open, collects the pearl. A
        // rocket marks it open beforehand and so does both with one hit.
        if (isShellOpen) {
            isPearlCollected = true;
            if (!Play("exit", false)) {
                // By hand in the order of the clip: the pearl flies off, the shell is listed as
                // flying, and the ending takes it off the list and destroys it.
                OnAnimationEvent("titu");
                Sound(M_Functions::M_AudioName::Item_shell_collected);
                AddToFlyItems();
                OnAnimationEnd("exit");
                return;
            }
            // Lifts the shell above its former layer while it leaves.
            if (engine::MeshRenderer* mr = FirstMesh(gameObject())) mr->sortingOrder += 50;
            Sound(M_Functions::M_AudioName::Item_shell_collected);
            AddToFlyItems();
        } else {
            isShellOpen = true;
            Sound(M_Functions::M_AudioName::Item_shell_open);
            Play("open", false);
        }
        return;
    }
    case M_ItemType::Item_Hen:
        Play("0_dengqifei_chufa", false);
        Queue("0_dengqifei", true);
        return;
    case M_ItemType::IceCream:
        // Drops the random idle speed. The hit only starts the waiting loop; the blast itself
        // comes later through IceCreamBlast.
        if (SkeletonAnimation* sk = m_animation.get()) sk->state().timeScale = 1;
        Play("deng", true);
        return;
    case M_ItemType::Stone_G:
    case M_ItemType::Stone_Y:
    case M_ItemType::Stone_B:
    case M_ItemType::Stone_R:
    case M_ItemType::Stone_V:
    case M_ItemType::Stone_O:
        Effect(PoolType::StoneBreak, at, "qiaokeli_tuichang");
        engine::Destroy(gameObject());
        return;
    case M_ItemType::Doughnut: {
        const int c = static_cast<int>(doughnutColor);
        // Colours 1 to 6 give PoolType values 170 to 175, so those six entries must stay together
        // and in colour order.
        if (c >= 1 && c <= 6) Effect(static_cast<PoolType>(169 + c), at);
        engine::Destroy(gameObject());
        return;
    }
    case M_ItemType::Jelly:
        Effect(PoolType::JellyBreak, at);
        Sound("Clean", true, "cleanindex", 0);
        // A jelly hit while it is still spreading has not yet removed what it covers, so that
        // object goes with it. If the spreading had ended, the Ref should already be empty.
        if (engine::GameObject* go = JellyDestroyObject.get()) engine::Destroy(*go);
        engine::Destroy(gameObject());
        return;
    case M_ItemType::CookieMaker:
        Effect(PoolType::fx_cracker_bomb, at);
        engine::Destroy(gameObject());
        return;
    case M_ItemType::GemBoxClose:
    case M_ItemType::GemBoxOpen:
        if (isGemBoxCollected) return;
        // Latched before anything is played, so another hit during the jump neither lists nor
        // collects the box again.
        isGemBoxCollected = true;
        Sound(M_Functions::M_AudioName::SpecialItemDrop_Start_GemBox);
        AddToFlyItems();
        if (!Play("jumpbox", false)) {
            OnAnimationEvent("shijian01");
            OnAnimationEnd("jumpbox");
            return;
        }
        if (engine::MeshRenderer* mr = FirstMesh(gameObject())) mr->sortingOrder += 50;
        return;
    case M_ItemType::Pudding:
        Effect(PoolType::FX_bomb_buding, at);
        engine::Destroy(gameObject());
        return;
    case M_ItemType::CreamBox:
        // As with the ice cream, the hit leaves the box in a loop; ChemicalBottleBlast sets it
        // off.
        if (SkeletonAnimation* sk = m_animation.get()) sk->state().timeScale = 1;
        Play("ZB", true);
        return;
    case M_ItemType::Lamp:
        Effect(PoolType::fx_star_bomb, at);
        engine::Destroy(gameObject());
        return;
    case M_ItemType::YellowFlower:
        engine::Destroy(gameObject());
        return;
    default:
        // The chocolate block.
        Effect(PoolType::StoneBreak, at, "qiaokeli_tuichang");
        // A block at index 1 drops to 0 and changes its sprite; at index 0 it drops to -1 and is
        // destroyed. A rocket forces -1 from any index.
        --SpriteIndex;
        if (rocket) SpriteIndex = -1;
        if (SpriteIndex >= 0) {
            if (engine::SpriteRenderer* sr = m_ImageSprite.get();
                sr && SpriteIndex < static_cast<int>(m_sprites.size()))
                sr->sprite = m_sprites[static_cast<std::size_t>(SpriteIndex)];
        } else {
            engine::Destroy(gameObject());
        }
        return;
    }
}

// ---- animation handlers ------------------------------------------------------------------------

void StoneManager::state_Event(TrackEntry&, const engine::SkeletonEvent& e) {
    // The three skeleton callbacks pass on only a name. This lets ClearBlock and the blast methods
    // call the same handlers when there is no track entry.
    OnAnimationEvent(e.name);
}

void StoneManager::state_End(TrackEntry& entry) {
    OnAnimationEnd(entry.animationName());
}

void StoneManager::State_Complete(TrackEntry& entry) {
    OnStateComplete(entry.animationName());
}

void StoneManager::OnAnimationEvent(std::string_view name) {
    // Board and effect manager may both be missing; the branches test them before use.
    M_GamePlay* gp = m_gamePlay.get();
    MoveEffectManager* mem = MoveEffectManager::Instance.get();
    const Vector3 at = transform().position();
    if (name == "baozha") {
        if (gp) gp->DeriveARandomItem(m_DeriveX, m_DeriveY);
        deriveEffect = engine::Ref<engine::Transform>(Effect(PoolType::fx_qidai_bomb, at));
        if (SkeletonAnimation* sk = m_animation.get()) {
            // Only the skeleton's object is hidden. The element itself has to last until the
            // delayed call below destroys it, two seconds later.
            sk->gameObject().SetActive(false);
            if (auto* mr = sk->gameObject().GetComponent<engine::MeshRenderer>())
                mr->sortingOrder = 120;
        }
        engine::Ref<engine::Transform> fx = deriveEffect;
        engine::Ref<engine::GameObject> self(&gameObject());
        // Run on the board when there is one, so the effect goes back to the pool even if the
        // stone is destroyed earlier. Effect and stone are tested separately, since either may be
        // gone.
        Common_Expand::delayCall(
            gp ? static_cast<engine::Component*>(gp) : static_cast<engine::Component*>(this),
            [fx, self] {
                if (engine::Transform* t = fx.get()) PoolMaster::GetInstance().DespawnItem(t);
                if (engine::GameObject* g = self.get()) engine::Destroy(*g);
            },
            2.0f);
    } else if (name == "chufa") {
        if (gp) gp->IceCreamBlast(&transform());
        Sound(M_Functions::M_AudioName::Item_Icecream_Blast);
    } else if (name == "CF") {
        if (gp) gp->ChemicalBottleBlast(&transform());
    } else if (name == "YJxiaoshi") {
        // The hen lands; 0.3 seconds later its sorting order drops to 100 from the 150 that
        // BearEggs gave it.
        if (mem) mem->HenLandDestroy(this);
        engine::Ref<engine::GameObject> self(&gameObject());
        Common_Expand::delayCall(
            this,
            [self] {
                if (engine::GameObject* g = self.get())
                    if (engine::MeshRenderer* mr = FirstMesh(*g)) mr->sortingOrder = 100;
            },
            0.3f);
    } else if (name == "shijian01" || name == "titu") {
        // One call serves two elements: true for the gem box, whose event is "shijian01", and
        // false for the pearl shell.
        if (mem) mem->PearlCollect(at, name == "shijian01");
    } else if (name == "bianse") {
        if (ItemManager* im = gameObject().GetComponent<ItemManager>())
            im->SetCommonEffectObjState(true);
        // Ordered by colour number, with colour 1 at index 0; the range test below guards the
        // lookup.
        static constexpr PoolType kColour[6] = {PoolType::fx_beizi_lv,  PoolType::fx_beizi_huang,
                                                PoolType::fx_beizi_lan, PoolType::fx_beizi_hong,
                                                PoolType::fx_beizi_zi,  PoolType::fx_beizi_cheng};
        const int c = static_cast<int>(doughnutColor);
        if (c >= 1 && c <= 6) Effect(kColour[c - 1], at);
    } else if (name == "CX_yuanjian") {
        if (LevelRules* lm = LevelRules::Instance.get()) lm->PositiveCreate_SantaGift();
    }
}

void StoneManager::OnAnimationEnd(std::string_view name) {
    // Reached at the end of every clip, looping ones included, so names not listed here must be
    // left alone. The one-shot clips listed first hand over to a loop, the later ones finish the
    // element.
    if (name == "shu_2_TC") {
        Play("shu_1_XH", true);
    } else if (name == "shu_3_TC") {
        Play("shu_2_XH", true);
    } else if (name == "hezi_1_TC") {
        Play("hezi_3_XH", true);
    } else if (name == "hezi_2_TC") {
        Play("hezi_1_XH", true);
    } else if (name == "xiaochu" || name == "baozha") {
        engine::Destroy(gameObject());
    } else if (name == "jumpbox" || name == "exit") {
        // Closes what ClearBlock opened with AddToFlyItems.
        RemoveFromFlyItems();
        engine::Destroy(gameObject());
    }
}

void StoneManager::OnStateComplete(std::string_view name) {
    // The collected flag is tested because a loop started now would replace the leaving clip on
    // track 0, and the "exit" or "jumpbox" completion that destroys the element would not come.
    if (name == "open" && !isPearlCollected) {
        Play("open_wait", true);
    } else if (name == "close" && !isPearlCollected) {
        Play("close_wait", true);
    } else if (name == "openbox" && !isGemBoxCollected) {
        Play("openloopbox", true);
    } else if (name == "closebox" && !isGemBoxCollected) {
        Play("closeloopbox", true);
    } else if (name == "1_qifei") {
        // The take-off is over: the hen loops its flight while the effect manager moves it towards
        // EggBearPos.
        Play("2_feifeifei", true);
        if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
            mem->HenFlyEffect(this, EggBearPos);
    }
}

void StoneManager::JellyState_Complete(TrackEntry&) {
    // The jelly's own sprite comes back before the covered object is destroyed and the spreading
    // skeleton is hidden, so the square is not left bare.
    if (engine::Transform* item = transform().Find("Item"))
        if (auto* sr = item->gameObject().GetComponent<engine::SpriteRenderer>())
            sr->SetEnabled(true);
    if (engine::GameObject* go = JellyDestroyObject.get()) engine::Destroy(*go);
    if (auto* sk = gameObject().GetComponentInChildren<SkeletonAnimation>(true))
        sk->gameObject().SetActive(false);
}

// ---- element steps -----------------------------------------------------------------------------

void StoneManager::ClosePearlShell() {
    if (isPearlCollected) return;
    // A hit protects the shell from one call. Opened by a hit, it survives the next call, which
    // only clears the mark; the call after that closes it if no hit came in between.
    if (isShellOpenStep) {
        isShellOpenStep = false;
        return;
    }
    if (isShellOpen) {
        Play("close", false);
        // Closing undoes the first hit, so the shell again needs two.
        isShellOpen = false;
    }
}

void StoneManager::ChangeGemBoxState() {
    if (isGemBoxCollected) return;
    if (gemBoxIsClose) {
        gemBoxIsClose = false;
        // The flag changes at once, ahead of the clip. OnStateComplete follows "openbox" with its
        // loop; without that clip the loop starts directly, and the other direction works the same
        // way.
        if (!Play("openbox", false)) Play("openloopbox", true);
    } else {
        gemBoxIsClose = true;
        if (!Play("closebox", false)) Play("closeloopbox", true);
    }
}

void StoneManager::ChangeLampState() {
    isLampOn = true;
    // The lamp's idle variants start once the lighting has played (at once without it).
    if (!Play("CF", false))
        if (auto* lamp = gameObject().GetComponentInChildren<LampManager>(true))
            lamp->isChangeAnim = true;
}

void StoneManager::SantaGiftPCing() {
    SantaGiftCollect = 1;
    isOpenGift = false;
    // OnAnimationEnd follows this clip with the "hezi_3_XH" loop.
    Play("hezi_1_TC", false);
}

void StoneManager::BearEggs(float waitTime) {
    engine::Ref<StoneManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            StoneManager* s = self.get();
            if (!s) return;
            // Everything waits for the delay, and the hen may be gone by then. The completion of
            // this clip starts the flight in OnStateComplete.
            s->Play("1_qifei", false);
            if (MoveEffectManager* mem = MoveEffectManager::Instance.get()) mem->HensBearEgg(s);
            if (engine::MeshRenderer* mr = FirstMesh(s->gameObject())) mr->sortingOrder = 150;
        },
        waitTime);
}

void StoneManager::Land() {
    Play("3_jiangluo", false);
    Queue("wait", true);
}

void StoneManager::IceCreamBlast() {
    // The blast is the clip's "chufa" event. Without the clip the handler is called directly, and
    // there is nothing to queue an idle loop behind.
    if (!Play("chufa", false)) {
        OnAnimationEvent("chufa");
        return;
    }
    Queue("huxi", true);
}

void StoneManager::ChemicalBottleBlast() {
    // Same scheme as IceCreamBlast, with one of two idle loops picked to follow.
    if (!Play("CF", false)) {
        OnAnimationEvent("CF");
        return;
    }
    Queue(engine::Random::Range(0, 2) == 0 ? "XH_1" : "XH_2", true);
}

void StoneManager::SetJellyAnim(int directionIndex, engine::GameObject* destroyObject) {
    // The still sprite is hidden while the skeleton on the second child shows the jelly spreading.
    // JellyState_Complete reverses this and destroys the covered object, which has to stay visible
    // until then.
    if (engine::Transform* item = transform().Find("Item"))
        if (auto* sr = item->gameObject().GetComponent<engine::SpriteRenderer>())
            sr->SetEnabled(false);
    JellyDestroyObject = engine::Ref<engine::GameObject>(destroyObject);
    static constexpr const char* kDir[4] = {"up", "down", "left", "right"};
    SkeletonAnimation* sk = nullptr;
    if (transform().childCount() >= 2) {
        engine::GameObject& second = transform().GetChild(1)->gameObject();
        second.SetActive(true);
        sk = second.GetComponent<SkeletonAnimation>();
    }
    // The order of these tests matters: the index is checked before it is used on kDir, and the
    // skeleton before its data is read.
    if (!sk || !sk->valid() || directionIndex < 0 || directionIndex >= 4 ||
        !sk->skeletonData->FindAnimation(kDir[directionIndex])) {
        // Nothing to play: the jelly takes its square at once, so the candy it covers never
        // stays on screen outside the grid.
        if (engine::Transform* item = transform().Find("Item"))
            if (auto* sr = item->gameObject().GetComponent<engine::SpriteRenderer>())
                sr->SetEnabled(true);
        if (engine::GameObject* go = JellyDestroyObject.get()) engine::Destroy(*go);
        if (sk) sk->gameObject().SetActive(false);
        return;
    }
    engine::Ref<StoneManager> self(this);
    // Attached before the clip starts, so its completion cannot be missed.
    sk->state().Complete.AddListener([self](TrackEntry& e) {
        if (StoneManager* s = self.get()) s->JellyState_Complete(e);
    });
    sk->state().SetAnimation(0, kDir[directionIndex], false);
}

// ---- doughnut ----------------------------------------------------------------------------------

void StoneManager::SetDoughnutColor(M_ItemColor c) {
    // Stored even if no skin matches, because the break, flight and creation effects are picked
    // from this number.
    doughnutColor = c;
    static constexpr const char* kSkin[6] = {"G", "Y", "B", "R", "P", "O"};
    const int k = static_cast<int>(c);
    SkeletonAnimation* sk = m_animation.get();
    if (k >= 1 && k <= 6 && sk && sk->valid() && sk->skeletonData->HasSkin(kSkin[k - 1]))
        sk->skeleton().SetSkin(kSkin[k - 1]);
}

void StoneManager::SetDoughnutAnim(std::span<const Vector2> effectPosList) {
    // One arrival is expected for each cell, and the doughnut forms on the last. With three cells
    // the count runs 2, 1, 0, and only the third passes the test in arrive. Each particle must
    // therefore report exactly once, even one that could not be made. An empty list starts
    // nothing.
    posListCount = static_cast<int>(effectPosList.size());
    engine::Ref<StoneManager> self(this);
    auto arrive = [self] {
        StoneManager* s = self.get();
        if (!s) return;
        s->Play("souji", false);
        if (--s->posListCount > 0) return;
        Common_Expand::delayCall(
            s,
            [self] {
                StoneManager* d = self.get();
                if (!d) return;
                const int c = static_cast<int>(d->doughnutColor);
                // Colours 1 to 6 give PoolType values 202 to 207, directly after the flight
                // effects 196 to 201 used further down.
                if (c >= 1 && c <= 6)
                    Effect(static_cast<PoolType>(201 + c), d->transform().position());
                d->Play("Create", false);
                d->Queue("ColorLoop", true);
            },
            0.2f);
        // Counted from the last arrival like the call above, so the sound comes 0.2 seconds after
        // the creation clip starts.
        Common_Expand::delayCall(
            s, [] { Sound(M_Functions::M_AudioName::Item_Donut_Creamed); }, 0.4f);
    };
    const int c = static_cast<int>(doughnutColor);
    for (std::size_t i = 0; i < effectPosList.size(); ++i) {
        // Cells are 160 units apart with (4,4) at the origin: cell (5,3) becomes (160, -160).
        const Vector2 cell = effectPosList[i];
        // The particle leaves from the cell's board position taken as a world point.
        const Vector3 start{(cell.x - 4) * 160, (cell.y - 4) * 160, 0};
        engine::Transform* fx =
            (c >= 1 && c <= 6) ? PoolMaster::GetInstance().SpawnItem(static_cast<PoolType>(195 + c),
                                                                     start, Vector3{})
                               : nullptr;
        if (!fx) {
            // No particle to wait for, so it reports now; otherwise the count would not reach
            // zero.
            arrive();
            continue;
        }
        engine::Transform* oldParent = fx->parent();
        // Parented to the stone just long enough to read its start in the stone's local space, in
        // which the whole path is written. It then returns to its old parent until its turn comes.
        fx->SetParent(&transform(), true);
        const Vector3 p0 = fx->localPosition;
        const float sgn = engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
        // The path first backs away to 1.25 times the start, then curves home through a point
        // halfway back, pushed 80 to 120 units aside on both axes. From (320,0) with a push of
        // +100 it runs by (400,0) and (300,100) to (0,0), the stone's centre.
        const Vector3 m = p0 * 0.625f;
        const Vector3 bow{m.x + sgn * engine::Random::Range(80, 120),
                          m.y + sgn * engine::Random::Range(80, 120), m.z};
        const std::array<Vector3, 4> path{p0, p0 * 1.25f, bow, Vector3{}};
        fx->SetParent(oldParent, true);
        const float d = engine::Random::Range(0.05f, 0.3f);
        engine::Ref<engine::Transform> fxRef(fx);
        engine::Ref<engine::Transform> oldRef(oldParent);
        engine::Ref<engine::Transform> me(&transform());
        // The wait d is used twice, once before the particle is attached and once in the tween's
        // delay. With d = 0.2, the particle at index 2 sets off after 0.2 + 0.4 = 0.6 seconds.
        // Each particle draws its own d, so they need not leave in index order.
        const float delay = d * static_cast<float>(i);
        const engine::AnimationCurve curve = m_DougnutCurve;
        Common_Expand::delayCall(
            this,
            [fxRef, oldRef, me, path, delay, curve, arrive] {
                engine::Transform* f = fxRef.get();
                engine::Transform* host = me.get();
                // If only the particle is gone, the arrival still counts; if the stone is gone,
                // arrive returns without doing anything.
                if (!f || !host) {
                    arrive();
                    return;
                }
                f->SetParent(host, true);
                auto tw = engine::Tweens::LocalPath(*f, path, 0.7f, engine::PathType::CatmullRom)
                              .SetDelay(delay);
                // An empty curve is not applied, which leaves the tween its default easing.
                if (curve.length() > 0) tw.SetEase(curve);
                tw.OnComplete([fxRef, oldRef, arrive] {
                    if (engine::Transform* t = fxRef.get()) {
                        // Handed back to its old parent first, so the pooled effect does not stay
                        // a child of the stone. Emission then stops, and 0.2 seconds are left for
                        // live particles to fade before it returns to the pool.
                        t->SetParent(oldRef.get(), true);
                        if (auto* ps =
                                t->gameObject().GetComponentInChildren<engine::ParticleSystem>(
                                    true))
                            ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
                        engine::Ref<engine::Transform> back = fxRef;
                        engine::Tweens::DelayedCall(0.2f, [back] {
                            if (engine::Transform* b = back.get())
                                PoolMaster::GetInstance().DespawnItem(b);
                        });
                    }
                    arrive();
                });
            },
            d);
    }
}

// ---- flowers -----------------------------------------------------------------------------------

namespace {
// Reads the stage from the clip on show: "DJ2" and "Peng2" both give 2. Other names, among them
// the transitions and "DJ4", give 0.
int FlowerStage(const std::string& anim) {
    for (int k = 1; k <= 3; ++k) {
        const std::string d = "DJ" + std::to_string(k), p = "Peng" + std::to_string(k);
        if (anim == d || anim == p) return k;
    }
    return 0;
}
} // namespace

void StoneManager::SetFlowerStateAnim(M_SquareState flowerState, bool changeAnim) {
    const M_SquareState s = flowerState;
    if (s != M_SquareState::FlowerState1 && s != M_SquareState::FlowerState2 &&
        s != M_SquareState::FlowerState3) {
        engine::Debug::Log("state error");
        Play("DJ1", true);
        return;
    }
    // Stage 1 has no earlier stage to leave, so it goes straight to its loop, as do the others
    // when no change is to be shown.
    if (!changeAnim || s == M_SquareState::FlowerState1) {
        Play(s == M_SquareState::FlowerState1   ? "DJ1"
             : s == M_SquareState::FlowerState2 ? "DJ2"
                                                : "DJ3",
             true);
        return;
    }
    const bool two = s == M_SquareState::FlowerState2;
    // Going to stage 3 plays "TC2", then "RC3", then loops "DJ3". The stage being left is taken to
    // be the one below and is not read from the current clip.
    Play(two ? "TC1" : "TC2", false);
    Queue(two ? "RC2" : "RC3", false);
    Queue(two ? "DJ2" : "DJ3", true);
}

void StoneManager::SetFlowerPengAnim() {
    const std::string cur = CurrentAnimation();
    for (int k = 1; k <= 3; ++k) {
        // Reacts only to a flower resting in its stage clip, so a bounce or a change of stage in
        // progress is not cut short.
        if (cur == "DJ" + std::to_string(k)) {
            Play("Peng" + std::to_string(k), false);
            Queue("DJ" + std::to_string(k), false);
            return;
        }
    }
}

void StoneManager::SetFlowerXSAnim() {
    const int k = FlowerStage(CurrentAnimation());
    // A flower caught between stages reads as 0 and uses the clip of stage 1.
    Play("XS" + std::to_string(k == 0 ? 1 : k), false);
}

void StoneManager::SetFlowerCollectionAnim() {
    const int k = FlowerStage(CurrentAnimation());
    // From a known stage the flower first plays that stage's exit; from any other clip it goes
    // directly to "RC4". Both ways end in "DJ4".
    if (k > 0) {
        Play("TC" + std::to_string(k), false);
        Queue("RC4", false);
    } else {
        Play("RC4", false);
    }
    Queue("DJ4", false);
}

void StoneManager::YellowFlowerBlast() {
    Play("XH", true);
}

SkeletonAnimation* StoneManager::YellowFlowerShrink() {
    Play("CF", false);
    // The skeleton is handed to the caller along with the clip just started; it is null when the
    // flower has none, and the result of Play is not passed on.
    return m_animation.get();
}
