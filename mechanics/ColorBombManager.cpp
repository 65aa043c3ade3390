/*
 * Paints the bomb's six slices from a shared record and plays the skeleton clips that lead up to
 * the launch. The view reads ColorLefts and never writes it, so an entry must be changed before
 * CleanColor is called for it. BombStart plays the launch clip, OnEvent hands over to the board at
 * the clip's launch event, and OnEnd destroys the object. The flags started_ and launched_ keep
 * repeated calls from starting the clear twice.
 */
#include "mechanics/ColorBombManager.h"

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "foundation/helpers/Glb.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/sound/SndMgr.h"
#include "foundation/tuning/M_Functions.h"

// Gate for each use of state() here. When it fails, callers drop the animation but still carry on
// with sprites, sound and the clear.
bool ColorBombManager::Ready() {
    engine::SkeletonAnimation* a = m_BombAnim.get();
    if (!a || !a->valid()) return false;
    a->Initialize();
    return true;
}

void ColorBombManager::InitBomb(const std::shared_ptr<ColorBombItem>& newBomb) {
    m_Bomb = newBomb;
    if (!newBomb) return;
    for (std::size_t i = 0; i < m_SliceImages.size(); ++i)
        if (engine::SpriteRenderer* r = m_SliceImages[i].get()) {
            // A code outside 0 to 6 falls back to 0, so it is drawn like a cleared slice.
            const int c = static_cast<int>(newBomb->ColorLefts[i]);
            r->color = m_SliceColors[static_cast<std::size_t>(c >= 0 && c <= 6 ? c : 0)];
        }
}

// A bad index or a missing record skips only the repaint; the animation and the sound still run.
void ColorBombManager::CleanColor(int index, bool isClean) {
    if (m_Bomb && index >= 0 && index < 6)
        if (engine::SpriteRenderer* r = m_SliceImages[static_cast<std::size_t>(index)].get()) {
            const int c = static_cast<int>(m_Bomb->ColorLefts[static_cast<std::size_t>(index)]);
            r->color = m_SliceColors[static_cast<std::size_t>(c >= 0 && c <= 6 ? c : 0)];
        }
    const bool playing = Ready();
    // CF replaces whatever is on track 0 and plays once; the loop added below is queued behind it.
    if (playing) m_BombAnim->state().SetAnimation(0, "CF", false);
    if (isClean) {
        const M_GamePlay* gp = m_gamePlay.get();
        if (!gp || !gp->isHarvest) {
            if (LevelSounds* s = LevelSounds::Instance())
                s->PlayAudio(M_Functions::M_AudioName::Big_Bomb, true, "bigbomb", 0.0f);
            // Kept so that OnEvent can raise bigbomb from 0 to 1 at launch. A harvest skips this,
            // which is why OnEvent tests the instance first.
            eventInst = Glb<CommonCode::SndMgr>::Inst().GetEventInstance();
        }
        if (playing) m_BombAnim->state().AddAnimation(0, "XH2", true, 0);
    } else if (playing) {
        m_BombAnim->state().AddAnimation(0, "XH", true, 0);
    }
}

void ColorBombManager::BombStart() {
    if (started_) return;
    started_ = true;
    if (engine::GameObject* s = m_Slices.get()) s->SetActive(false);
    if (!Ready()) {
        // Without the launch animation the clear starts at once.
        OnEvent({"YJ_tiao"});
        engine::Destroy(gameObject());
        return;
    }
    engine::SkeletonAnimation* a = m_BombAnim.get();
    if (auto* mr = a->gameObject().GetComponent<engine::MeshRenderer>()) mr->sortingOrder = 400;
    engine::TrackEntry& e = a->state().SetAnimation(0, "TC", false);
    const engine::Ref<ColorBombManager> self(this);
    e.Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& ev) {
        if (ColorBombManager* b = self.get()) b->OnEvent(ev);
    });
    auto end = [self](engine::TrackEntry& t) {
        if (ColorBombManager* b = self.get()) b->OnEnd(t);
    };
    // Complete fires when the clip plays out, End when it is replaced or cleared, so OnEnd is
    // reached either way.
    e.End.AddListener(end);
    e.Complete.AddListener(end);
}

void ColorBombManager::OnEvent(const engine::SkeletonEvent& e) {
    if (e.name != "YJ_tiao" || launched_) return;
    launched_ = true;
    if (M_GamePlay* gp = m_gamePlay.get(); gp && m_Bomb) gp->ColorBombStart(m_Bomb->Bomb_Pos);
    if (MoveEffectManager* m = MoveEffectManager::Instance.get())
        m->ColorBombCollect(transform().position());
    if (eventInst.isValid()) eventInst.setParameterByName("bigbomb", 1.0f);
}

void ColorBombManager::OnEnd(engine::TrackEntry& e) {
    if (e.animationName() != "TC") return;
    // A launch cut short still starts the clear, so the board is never left waiting.
    if (!launched_) OnEvent({"YJ_tiao"});
    engine::Destroy(gameObject());
}

// Appends without clearing the list, slices first. The pointers are borrowed and must not be used
// after the bomb is destroyed.
void ColorBombManager::AddColorBombGameObjs(std::vector<engine::GameObject*>* objsList) const {
    if (!objsList) return;
    for (const auto& r : m_SliceImages)
        if (engine::SpriteRenderer* s = r.get()) objsList->push_back(&s->gameObject());
    if (engine::SkeletonAnimation* a = m_BombAnim.get()) objsList->push_back(&a->gameObject());
}
