#include "activities/ActivityMonthKit.h"

#include <stdexcept>

#include "activities/ActivityPopupBase.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"

namespace ActivityMonthKit {

engine::GameObject& MakeShell(engine::GameObject& root, ActivityPopupBase& popup,
                              engine::Vector2 size, int sortingOrder, engine::Color panelColor) {
    WidgetKit::MakeCanvasOn(root, sortingOrder);
    engine::GameObject& holder = WidgetKit::MakeNode(root.transform(), "Holder", {0, 0}, {1080, 1920});
    WidgetKit::MakePanel(holder.transform(), "Curtain", {0, 0}, {1080, 1920},
                         engine::Color{0, 0, 0, 0.6f});
    engine::GameObject& panel =
        WidgetKit::MakePanel(holder.transform(), "Scaler", {0, 0}, size, panelColor);
    popup.m_Scaler = &panel;
    return panel;
}

engine::Button& MakeButton(engine::Transform& parent, const std::string& name,
                           const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick) {
    return WidgetKit::MakeButton(parent, name, caption, pos, size, color, std::move(onClick));
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

void PlaySound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

void ButtonSound() {
    PlaySound(M_Functions::M_AudioName::UI_PushButton);
}

engine::Transform* Spawn(PoolType type, engine::Vector3 at) {
    return PoolMaster::GetInstance().SpawnItem(type, at, engine::Vector3{});
}

void Despawn(engine::Ref<engine::Transform>& effect) {
    if (engine::Transform* t = effect.get())
        if (PoolMaster::Exists()) PoolMaster::GetInstance().DespawnItem(t);
    effect = nullptr;
}

void StopParticles(engine::Transform* effect) {
    if (!effect) return;
    for (engine::ParticleSystem* ps :
         effect->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
        ps->Stop(false, engine::ParticleSystem::StopBehavior::StopEmitting);
}

engine::TrackEntry* SetLook(engine::SkeletonPlayer* sk, std::string_view name, bool loop,
                            float speed) {
    if (!sk || !sk->valid()) return nullptr;
    try {
        engine::TrackEntry& e = sk->state().SetAnimation(0, name, loop);
        e.timeScale = speed;
        return &e;
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
        return nullptr;
    }
}

engine::TrackEntry* AddLook(engine::SkeletonPlayer* sk, std::string_view name, bool loop,
                            float delay, float speed) {
    if (!sk || !sk->valid()) return nullptr;
    try {
        engine::TrackEntry& e = sk->state().AddAnimation(0, name, loop, delay);
        e.timeScale = speed;
        return &e;
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
        return nullptr;
    }
}

std::string CurrentLook(engine::SkeletonPlayer* sk) {
    if (!sk) return {};
    const engine::TrackEntry* e = sk->state().GetCurrent(0);
    return e ? e->animationName() : std::string{};
}

} // namespace ActivityMonthKit
