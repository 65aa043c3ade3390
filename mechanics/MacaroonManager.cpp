/*
 * Shows a macaroon plate and sends its cakes off one by one. InitMacaroon keeps the shared
 * MacaroonItem and fills the plate; CleanMacaroon, which does nothing without that item, lowers
 * LeftCount at once and lets the visible part follow after a delay. A cake sent off then finishes
 * by itself: the end of its clip reaches OnComplete, which reports it and destroys it. When the
 * count is zero the plate plays its closing clip and is destroyed too.
 */
#include "mechanics/MacaroonManager.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "rules/Collections.h"
#include "engine/Animation.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

void MacaroonManager::Awake() {
    // The plate's "panzi" clip ends with this event.
    RegisterMessage("DestroyMacaroonPlate",
                    [this](const engine::MessageArg&) { DestroyMacaroonPlate(); });
}

// Places one cake per count, up to the number of slots in PosList. m_Cakes is added to and not
// emptied, so this is meant to run once per plate.
void MacaroonManager::InitMacaroon(const std::shared_ptr<MacaroonItem>& newItem) {
    m_Macaroon = newItem;
    CountList = {0, 0, 0};
    if (!newItem) return;
    const int left = newItem->LeftCount;
    for (int i = 0; i < left && i < static_cast<int>(PosList.size()); ++i) {
        const int colour = NextCakeColour(CountList, M_Functions::RandomInt(3), left);
        if (!macaroonCake) continue;
        engine::GameObject& go = engine::Instantiate(*macaroonCake, &transform());
        const engine::Vector3 p = PosList[static_cast<std::size_t>(i)];
        // Each further cake sits 0.001 lower in z, so no two share a depth: the third is 1.0021
        // below its slot.
        go.transform().localPosition = {p.x, p.y, p.z - 1.0001f - 0.001f * static_cast<float>(i)};
        MacaroonCake* cake = go.GetComponent<MacaroonCake>();
        if (!cake) cake = &go.AddComponent<MacaroonCake>();
        cake->InitCake(colour, this);
        m_Cakes.emplace_back(cake);
    }
}

// Moves the pick on by one colour when it already has a third of the cakes. With left 6 the share
// is 2: counts {2,1,0} and pick 0 give colour 1 and counts {2,2,0}.
int MacaroonManager::NextCakeColour(std::array<int, 3>& counts, int pick, int left) {
    int colour = std::clamp(pick, 0, 2);
    if (counts[static_cast<std::size_t>(colour)] == left / 3) colour = (colour + 1) % 3;
    ++counts[static_cast<std::size_t>(colour)];
    return colour;
}

void MacaroonManager::CleanMacaroon(engine::Vector2 centerPos) {
    MacaroonItem* item = m_Macaroon.get();
    if (!item || item->LeftCount <= 0) return;
    // Cakes leave from the end of the list: LeftCount 3 takes index 2. The index can lie past the
    // list when there were fewer slots than cakes, and then only the count goes down.
    const std::size_t index = static_cast<std::size_t>(item->LeftCount - 1);
    engine::Ref<MacaroonCake> cake;
    if (index < m_Cakes.size()) {
        cake = m_Cakes[index];
        m_Cakes.erase(m_Cakes.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Lowered here and not in the delayed step, because CleanMacaroonOnce reads the count as soon
    // as this call returns.
    --item->LeftCount;
    const M_GamePlay* gp = m_gamePlay.get();
    const float unit = gp ? gp->UnitScale : 160.0f;
    const engine::Vector3 local = transform().localPosition;
    // Converts the plate's local position to board coordinates for the delay: with a unit of 160,
    // local (-80,-80) gives (3,3).
    const engine::Vector2 p{local.x / unit + 3.5f, local.y / unit + 3.5f};
    const float delay = MoveEffectManager::GetDelayTime(p, centerPos);
    const engine::Ref<MacaroonManager> self(this);
    // May run later, so plate and cake are held as Refs; the cake is sent off even if the plate is
    // already gone.
    auto step = [self, cake] {
        MacaroonManager* m = self.get();
        if (MacaroonCake* c = cake.get()) c->CleanCake();
        if (!m) return;
        // Reads the count as it stands when the step runs, which includes any hits that came in
        // during the delay.
        if (!m->m_Macaroon || m->m_Macaroon->LeftCount <= 0) {
            m->MacaroonCleaned();
            return;
        }
        for (const engine::Ref<MacaroonCake>& other : m->m_Cakes)
            if (MacaroonCake* o = other.get()) o->CakeJump();
    };
    if (delay <= 0.0f)
        step();
    else
        Common_Expand::delayCall(this, step, delay);
}

void MacaroonManager::MacaroonCleaned() {
    engine::Vector3 p = transform().position();
    p.z -= 9.0f;
    transform().SetPosition(p);
    engine::Animation* a = plateAnim.get();
    // If the clip cannot play, its closing event will not come, so the plate is destroyed
    // directly.
    if (!a || !a->Play("panzi")) DestroyMacaroonPlate();
}

void MacaroonManager::DestroyMacaroonPlate() {
    engine::Destroy(gameObject());
}

// Appends to the caller's list without clearing it. Cakes already sent off have left m_Cakes and
// are not included.
void MacaroonManager::AddCakesGameObjs(std::vector<engine::GameObject*>* objsList) const {
    if (!objsList) return;
    for (const engine::Ref<MacaroonCake>& c : m_Cakes)
        if (MacaroonCake* cake = c.get()) objsList->push_back(&cake->gameObject());
}

// ---- cakes -------------------------------------------------------------------------------------

bool MacaroonCake::Play(const char* name) {
    engine::SkeletonAnimation* a = cakeAnim.get();
    // The false result matters: CleanCake relies on it to finish a cake that has no clip to wait
    // for.
    if (!a || !a->valid() || !a->skeletonData->FindAnimation(name)) return false;
    a->state().SetAnimation(0, name, false);
    return true;
}

void MacaroonCake::InitCake(int index, MacaroonManager* _macaroonMgr) {
    macaroonMgr = engine::Ref<MacaroonManager>(_macaroonMgr);
    if (_macaroonMgr) m_gamePlay = _macaroonMgr->m_gamePlay;
    // Set before the early return below, so a cake without a working skeleton still reports its
    // colour.
    _colorID = index;
    if (!cakeAnim)
        cakeAnim = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true));
    engine::SkeletonAnimation* a = cakeAnim.get();
    if (!a || !a->valid()) return;
    a->Initialize();
    const char* skin = index == 2 ? "3" : index == 1 ? "2" : "1";
    if (a->skeletonData->HasSkin(skin)) a->skeleton().SetSkin(skin);
    const engine::Ref<MacaroonCake> self(this);
    // Adds a listener on each call, so a cake is to be initialised once. The Ref keeps a late
    // event from reaching a destroyed cake.
    a->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (MacaroonCake* c = self.get()) c->OnComplete(e);
    });
}

void MacaroonCake::CleanCake() {
    // Lets a cake be collected once. The flag also keeps a jump or the waiting clip from replacing
    // the collect clip on track 0.
    if (isBoom) return;
    isBoom = true;
    if (engine::SkeletonAnimation* a = cakeAnim.get())
        if (auto* mr = a->gameObject().GetComponent<engine::MeshRenderer>()) mr->sortingOrder = 300;
    const LevelRules* lm = LevelRules::Instance.get();
    // With at most one step left, the cake is listed in the board's flyItems, once, until
    // OnDestroy takes it out.
    if (lm && lm->StepLeft <= 1)
        if (M_GamePlay* gp = m_gamePlay.get()) {
            engine::GameObject* self = &gameObject();
            if (std::none_of(gp->flyItems.begin(), gp->flyItems.end(),
                             [self](const auto& r) { return r.get() == self; }))
                gp->flyItems.emplace_back(self);
        }
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Item_Macaron_Out);
    // Without the clip OnComplete will not be called, so its reporting and destroying are done
    // here; the two places must stay in step.
    if (!Play("4_collect")) {
        // Nothing to wait for: the cake goes at once.
        const LevelRules* l = LevelRules::Instance.get();
        if (l && std::find(l->m_Collections.begin(), l->m_Collections.end(),
                           Collections::Macaroon) != l->m_Collections.end())
            if (MoveEffectManager* m = MoveEffectManager::Instance.get())
                m->MacaroonCollect(transform().position(), _colorID);
        engine::Destroy(gameObject());
    }
}

void MacaroonCake::CakeJump() {
    if (!isBoom) Play("2_jump");
}

void MacaroonCake::OnComplete(engine::TrackEntry& e) {
    const std::string& name = e.animationName();
    if (name == "4_collect") {
        const LevelRules* lm = LevelRules::Instance.get();
        if (lm && std::find(lm->m_Collections.begin(), lm->m_Collections.end(),
                            Collections::Macaroon) != lm->m_Collections.end())
            if (MoveEffectManager* m = MoveEffectManager::Instance.get())
                m->MacaroonCollect(transform().position(), _colorID);
        // Destroyed after the report, which needs the cake's position.
        engine::Destroy(gameObject());
    } else if (name == "2_jump" && !isBoom) {
        // A jump goes back to the waiting clip, unless the cake was sent off in the meantime.
        Play("1_wait");
    }
}

// Removes the cake from flyItems however it was destroyed, so the board does not go on listing a
// cake that is gone.
void MacaroonCake::OnDestroy() {
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    engine::GameObject* self = &gameObject();
    auto& fly = gp->flyItems;
    fly.erase(
        std::remove_if(fly.begin(), fly.end(), [self](const auto& r) { return r.get() == self; }),
        fly.end());
}
