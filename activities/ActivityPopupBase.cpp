/*
 * Slides an activity pop-up in and out through its m_Scaler panel and fills the player's picture
 * and frames. The picture may arrive late, so it is asked for again until it is there; the frames
 * depend on the saved VIP state.
 */
#include "activities/ActivityPopupBase.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "platform/Aux_PlatformAndroid.h"

void ActivityPopupBase::InitPopupBase() {
    GameHooks::Ui().UI_MoveIn(m_Scaler.get());
}

void ActivityPopupBase::ClosePopupBase() {
    GameHooks::Ui().UI_MoveOut(m_Scaler.get(), true, 0.9f);
}

void ActivityPopupBase::UpdateHeadFrameImage() {
    const bool vip = M_GameData::GetVIPState() != VIPState::Not_Subscribed;
    // A VIP player takes sprites 2 and 3, another player 0 and 1.
    const std::size_t big = vip ? 2 : 0, small = vip ? 3 : 1;
    if (engine::Image* b = headFrameBig.get()) {
        b->sprite = headFrameSprite[big];
        if (b->sprite) b->SetNativeSize();
    }
    if (engine::Image* s = headFrameSmall.get()) {
        s->sprite = headFrameSprite[small];
        if (s->sprite) s->SetNativeSize();
    }
}

void ActivityPopupBase::InitHeadImg() {
    ++headImgTries;
    if (engine::SpriteRef head = Aux_PlatformAndroid::GetPlayerFacebookPic()) {
        if (engine::Image* img = m_HeadImg.get()) img->sprite = head;
        return;
    }
    // Bound to the pop-up: its end stops the questions.
    engine::Ref<ActivityPopupBase> self(this);
    // Each call that finds no picture books just one more, a second later.
    Common_Expand::delayCall(
        this,
        [self] {
            if (ActivityPopupBase* p = self.get()) p->InitHeadImg();
        },
        1.0f);
}

engine::GameObject& ActivityPopupBase::RootObject() {
    // Two steps up from the panel, through its holder; a missing link falls back to this object.
    if (engine::GameObject* s = m_Scaler.get())
        if (engine::Transform* p = s->transform().parent())
            if (engine::Transform* r = p->parent()) return r->gameObject();
    return gameObject();
}
