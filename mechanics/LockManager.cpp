/*
 * Shows a rope lock as a skeleton while it plays in and as a still picture afterwards, and removes
 * its object when the lock ends. SetLock must run first, because Find fills the references that
 * the other methods work on and hooks OnComplete to the skeleton. From then on the end of a clip
 * drives the change of look, Update keeps the picture's depth, and CleanLock breaks the lock once
 * the count reaches 0.
 */
#include "mechanics/LockManager.h"

#include <string>

#include "board/SquareManager.h"
#include "engine/Transform.h"
#include "foundation/pools/PoolMaster.h"

void LockManager::Find() {
    if (engine::Transform* t = transform().Find("Item")) {
        m_Anim = engine::Ref<engine::GameObject>(&t->gameObject());
        m_animation = engine::Ref<engine::SkeletonAnimation>(
            t->gameObject().GetComponent<engine::SkeletonAnimation>());
    }
    if (engine::Transform* t = transform().Find("Image")) {
        m_Image = engine::Ref<engine::GameObject>(&t->gameObject());
        m_ImageTrans = engine::Ref<engine::Transform>(t);
    }
    if (engine::Transform* p = transform().parent()) m_ItemRect = engine::Ref<engine::Transform>(p);
    engine::SkeletonAnimation* ani = m_animation.get();
    // Find runs at every SetLock, so the flag keeps a single listener; a second one would run
    // OnComplete twice per clip. It stays false while the skeleton is not valid, which lets a
    // later SetLock try again.
    if (subscribed_ || !ani || !ani->valid()) return;
    subscribed_ = true;
    ani->Initialize();
    engine::Ref<LockManager> self(this);
    ani->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (LockManager* l = self.get()) l->OnComplete(e);
    });
}

void LockManager::SetLock(int, bool isStart) {
    Find();
    engine::SkeletonAnimation* ani = m_animation.get();
    const bool playing = ani && ani->valid();
    // The entrance plays once, so that its Complete event leads to the still picture. Without
    // isStart the idle clip is set to loop and the picture shows at once.
    if (playing)
        ani->state().SetAnimation(0, isStart ? "shengzi_ruchang" : "shengzi_xunhuan", !isStart);
    if (engine::GameObject* a = m_Anim.get()) a->SetActive(isStart);
    if (engine::GameObject* i = m_Image.get()) i->SetActive(!isStart);
}

void LockManager::OnComplete(engine::TrackEntry& e) {
    engine::SkeletonAnimation* ani = m_animation.get();
    if (!ani) return;
    // The name is read from what the track plays now, and the finished entry serves only when the
    // track is empty. Each of the three entrance clips leads to the idle clip with the same
    // ending.
    engine::TrackEntry* now = ani->state().GetCurrent(e.trackIndex());
    const std::string name = now ? now->animationName() : e.animationName();
    const char* loop = nullptr;
    if (name == "shengzi_ruchang")
        loop = "shengzi_xunhuan";
    else if (name == "shengzi_ruchang_zhong")
        loop = "shengzi_xunhuan_zhong";
    else if (name == "shengzi_ruchang_xiao")
        loop = "shengzi_xunhuan_xiao";
    if (loop) {
        ani->state().SetAnimation(0, loop, false);
        if (engine::GameObject* a = m_Anim.get()) a->SetActive(false);
        if (engine::GameObject* i = m_Image.get()) i->SetActive(true);
        return;
    }
    if (name == "shengzi_tuichang" || name == "shengzi_tuichang_zhong" ||
        name == "shengzi_tuichang_xiao")
        engine::Destroy(gameObject());
}

void LockManager::Update() {
    engine::Transform* square = m_ItemRect.get();
    engine::Transform* image = m_ImageTrans.get();
    if (!square || !image) return;
    const SquareManager* sq = square->gameObject().GetComponent<SquareManager>();
    if (!sq) return;
    const M_SquareState top = sq->SquareState_Top;
    if (top != M_SquareState::Lock1 && top != M_SquareState::Lock2 && top != M_SquareState::Lock3)
        return;
    // The picture's depth follows the square's row.
    // isRect() instead of a dynamic_cast: this runs every frame for every lock.
    const float ay = square->isRect()
                         ? static_cast<const engine::RectTransform*>(square)->anchoredPosition().y
                         : square->localPosition.y;
    // Depth grows by 1 for every 160 units of height: y = 0 gives -5.5 and y = 160 gives -4.5.
    image->localPosition = {-1.9f, 10.0f, ay / 160.0f - 5.5f};
}

void LockManager::CleanLock(int n) {
    Locks = n;
    // A hit that leaves levels only stores the count; the picture does not change.
    if (n > 0) return;
    if (engine::GameObject* i = m_Image.get()) i->SetActive(false);
    // The break effect is a pooled object of its own, so it can play on after this object is
    // destroyed below. The clip is looked up first because the pooled skeleton may lack it.
    if (engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
            PoolType::IceBoxBreak, transform().position(), engine::Vector3(0, 0, 0))) {
        auto* sk = fx->gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
        if (sk && sk->valid() && sk->skeletonData->FindAnimation("zhao_tuichang"))
            sk->state().SetAnimation(0, "zhao_tuichang", false);
    }
    engine::Destroy(gameObject());
}
