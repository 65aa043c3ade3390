/*
 * Fades a sprite to alpha 0.5 and back to 0, 0.2 s each way, then returns its object to the pool.
 */
#include "match/FiveMarchShine.h"

#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolMaster.h"

void FiveMarchShine::SetColor() {
    engine::SpriteRenderer* r = sprite.get();
    if (!r) return;
    if (!colors.empty()) r->color = colors[0];
    engine::Ref<FiveMarchShine> self(this);
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Fade(*r, 0.5f, 0.2f).SetEase(engine::Ease::OutCubic));
    s.Append(engine::Tweens::Fade(*r, 0.0f, 0.2f).SetEase(engine::Ease::InCubic));
    // The callback goes through a reference, as the component may be gone by then.
    s.AppendCallback([self] {
        if (FiveMarchShine* me = self.get())
            PoolMaster::GetInstance().DespawnItem(&me->transform());
    });
    s.SetLink(*this);
}
