/*
 * Lays out, marks and shortens a roll kept as a linked chain of pieces, LastGum leading towards
 * the head and NextGum towards the tail. The mark sits on the head and is counted in GumRolls,
 * while the piece that gets cut is the tail. A pass enters at TryCleanGum, runs through the chain
 * with CleanGum and DoCleanGum, and finishes later in delayed calls and in TataGum_Complete. Once
 * the cut tail is destroyed, the piece before it has no NextGum and is the tail of the next pass.
 */
#include "mechanics/gum/TataGum.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "mechanics/gum/GumRolls.h"
#include "rules/LevelRules.h"

using engine::Ref;
using engine::Vector3;

namespace {

// Length of a head animation when the piece has no skeleton to play it.
constexpr float kNoSkeletonLength = 0.2f;

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

std::string DirText(TataGumDir d) {
    return std::to_string(static_cast<int>(d));
}

// Image (and corner) rotation by the piece's own direction and the previous piece's; false
// for a pair a chain cannot hold.
bool PieceRotation(TataGumDir own, TataGumDir prev, bool& corner, Vector3& rot) {
    using D = TataGumDir;
    struct Row {
        D own, prev;
        bool corner;
        Vector3 rot;
    };
    // Twelve of the sixteen direction pairs are listed; the four reversals, such as Up after Down,
    // are absent because a chain cannot turn back on itself. Up after Right, for example, is a
    // corner turned by (0, 180, 180).
    static const Row kRows[] = {
        {D::Up, D::Up, false, {0, 0, -90}},       {D::Up, D::Left, true, {0, 0, 180}},
        {D::Up, D::Right, true, {0, 180, 180}},   {D::Down, D::Down, false, {0, 0, -90}},
        {D::Down, D::Left, true, {0, 180, 0}},    {D::Down, D::Right, true, {0, 0, 0}},
        {D::Left, D::Up, true, {0, 180, 90}},     {D::Left, D::Down, true, {0, 0, -90}},
        {D::Left, D::Left, false, {0, 0, 0}},     {D::Right, D::Up, true, {0, 0, 90}},
        {D::Right, D::Down, true, {0, 180, -90}}, {D::Right, D::Right, false, {0, 0, 0}},
    };
    for (const Row& r : kRows) {
        if (r.own == own && r.prev == prev) {
            corner = r.corner;
            rot = r.rot;
            return true;
        }
    }
    return false;
}

void RemoveFlying(M_GamePlay* gp, const engine::GameObject* piece) {
    if (!gp) return;
    auto& fly = gp->flyItems;
    fly.erase(
        std::remove_if(fly.begin(), fly.end(), [piece](const auto& r) { return r.get() == piece; }),
        fly.end());
}

} // namespace

void TataGum::Awake() {
    if (!HeadGum) HeadGum = this;
    Subscribe();
}

// Hooks the animation completion once. It returns quietly while the skeleton is missing or not
// valid, so ShowAnim and PlayOnce try again; subscribed_ keeps a second listener from handling the
// same completion twice.
void TataGum::Subscribe() {
    engine::SkeletonAnimation* ani = gumAnim.get();
    if (subscribed_ || !ani || !ani->valid()) return;
    ani->Initialize();
    // The listener holds a Ref, so a completion that arrives after the piece is gone does nothing.
    Ref<TataGum> self(this);
    ani->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (TataGum* g = self.get()) g->TataGum_Complete(e.animationName());
    });
    subscribed_ = true;
}

void TataGum::OnMouseUp() {
    M_GamePlay* gp = m_gamePlay.get();
    if (gp && gp->gameState() == M_GameState::useTools) gp->ClickUp(&gameObject());
}

void TataGum::OnDestroy() {
    RemoveFlying(m_gamePlay.get(), &gameObject());
}

// Walks the links and does not read HeadGum; a loop in the chain would keep it from returning.
TataGum* TataGum::Head() {
    TataGum* g = this;
    while (TataGum* last = g->LastGum.get())
        g = last;
    return g;
}

TataGum* TataGum::TailGum() {
    TataGum* g = this;
    while (TataGum* next = g->NextGum.get())
        g = next;
    return g;
}

int TataGum::CollectID() {
    if (_collectID < 0) {
        // Stored before the search, so the first call settles the answer, even when it finds no
        // LevelRules. A gum goal at m_Collections[1] gives slot 2.
        _collectID = 0;
        if (const LevelRules* lm = LevelRules::Instance.get()) {
            for (int slot = 1; slot <= 3; ++slot) {
                if (lm->m_Collections[static_cast<std::size_t>(slot - 1)] == Collections::TataGum) {
                    _collectID = slot;
                    break;
                }
            }
        }
    }
    return _collectID;
}

void TataGum::InitTataGum(engine::Vector2Int cell, float unitScale) {
    m_pos = cell;
    M_GamePlay* gp = m_gamePlay.get();
    if (gp) transform().SetParent(&gp->transform(), false);
    // Cell (4, 4) is the origin: at the default scale cell (0, 8) lands at (-640, 640).
    transform().localPosition = Vector3((cell.x - 4) * unitScale, (cell.y - 4) * unitScale, 0.0f);
    Ref<TataGum> self(this);
    Common_Expand::delayCall(
        this,
        [self, cell] {
            M_GamePlay* g = self ? self->m_gamePlay.get() : nullptr;
            SquareManager* sq = g ? g->SquareAt(cell.x, cell.y) : nullptr;
            if (sq && self) sq->AddTataGum(self);
        },
        0.2f);
}

// The call is stored whatever the count is; a count of 3 lowers z by 0.3. For a head this has to
// come after Dir, which overwrites the skeleton's whole position.
void TataGum::SetEndCall(EndCall call, int count) {
    endCall = std::move(call);
    if (count <= 0) return;
    const float dz = 0.1f * static_cast<float>(count);
    if (engine::SkeletonAnimation* a = gumAnim.get()) a->transform().localPosition.z -= dz;
    if (engine::Transform* r = gumImage_rect.get()) r->localPosition.z -= dz;
}

void TataGum::ShowImage(bool show) {
    if (engine::Transform* r = gumImage_rect.get()) r->gameObject().SetActive(show);
}

void TataGum::ShowAnim(bool show) {
    if (engine::SkeletonAnimation* a = gumAnim.get()) {
        a->gameObject().SetActive(show);
        if (show) Subscribe();
    }
}

void TataGum::Loop(const std::string& animation) {
    engine::SkeletonAnimation* a = gumAnim.get();
    if (a && a->valid()) a->state().SetAnimation(0, animation, true);
}

float TataGum::PlayOnce(const std::string& animation) {
    engine::SkeletonAnimation* a = gumAnim.get();
    if (a && a->valid() && a->skeletonData->FindAnimation(animation)) {
        Subscribe();
        return a->state().SetAnimation(0, animation, false).duration();
    }
    // When the animation cannot be played, a timer reports the same name as completed after 0.2 s,
    // so the steps that hang on a completion, such as destroying the head after T_TC, still
    // happen.
    Ref<TataGum> self(this);
    Common_Expand::delayCall(
        this,
        [self, animation] {
            if (TataGum* g = self.get()) g->TataGum_Complete(animation);
        },
        kNoSkeletonLength);
    return kNoSkeletonLength;
}

// Reads the previous piece's direction, so a chain has to be linked first and then set from head
// to tail. Null makes a piece the tail end. Setting the direction it already has changes nothing,
// not even what is shown.
void TataGum::Dir(TataGumDir value) {
    if (value == dir) return;
    if (value == TataGumDir::Null && isHead()) return;
    // Both pictures go off first, so a piece whose direction proves unknown stays hidden.
    ShowImage(false);
    ShowAnim(false);
    const TataGumDir prev = LastGum ? LastGum->dir : TataGumDir::Empty;
    dir = value;
    auto unknown = [&] {
        const Vector3 p = transform().localPosition;
        engine::Debug::LogError("unknown dir:" + DirText(value) + " @ (" + std::to_string(p.x) +
                                ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
    };
    engine::SpriteRenderer* image = gumImage.get();
    engine::Transform* imageT = gumImage_rect.get();
    if (isHead()) {
        engine::SkeletonAnimation* a = gumAnim.get();
        if (!a) return;
        // z follows the row, from -9 in row 0 to -1 in row 8, so InitTataGum must have set m_pos
        // before.
        a->transform().localPosition = Vector3(0, 0, static_cast<float>(m_pos.y - 9));
        ShowAnim(true);
        // The suffix also goes into the names of the later head animations; Left and Right leave
        // it as it is.
        if (value == TataGumDir::Up || value == TataGumDir::Down) gumAnim_ID = "2";
        Loop("T_XH" + gumAnim_ID);
        Vector3 rot(0, 0, 0);
        if (value == TataGumDir::Up) rot = {0, 180, 180};
        if (value == TataGumDir::Left) rot = {0, 180, 0};
        a->transform().localEulerAngles = rot;
        return;
    }
    if (value == TataGumDir::Null) {
        float z = 0;
        Vector3 at(0, 0, 0);
        // The tail end moves half a 160-unit cell towards the piece before it: with prev Right
        // that piece lies to the left, so the image goes to x = -80.
        switch (prev) {
        case TataGumDir::Up:
            z = 90, at = {0, -80, 0};
            break;
        case TataGumDir::Down:
            z = -90, at = {0, 80, 0};
            break;
        case TataGumDir::Left:
            z = 180, at = {80, 0, 0};
            break;
        case TataGumDir::Right:
            z = 0, at = {-80, 0, 0};
            break;
        default:
            unknown();
            return;
        }
        if (image) image->sprite = gumSprites[2];
        if (imageT) {
            imageT->localEulerAngles = Vector3(0, 0, z);
            // Keeps the z that SetEndCall may have shifted.
            at.z = imageT->localPosition.z;
            imageT->localPosition = at;
        }
        ShowImage(true);
        // A former corner gets here when W_guaiwan ends, having already played its change, so it
        // skips the clip.
        if (_isCorner) {
            _isCorner = false;
        } else if (engine::Animation* clip = gumImage_Anim.get()) {
            clip->Play("TailMake_straight");
        }
        return;
    }
    bool corner = false;
    Vector3 rot;
    if (!PieceRotation(value, prev, corner, rot)) {
        unknown();
        return;
    }
    _isCorner = corner;
    if (image) image->sprite = corner ? gumSprites[3] : gumSprites[engine::Random::Range(0, 2)];
    if (imageT) imageT->localEulerAngles = rot;
    // The skeleton takes the same rotation because DoCleanGum shows it in place of the corner's
    // image.
    if (corner)
        if (engine::SkeletonAnimation* a = gumAnim.get()) a->transform().localEulerAngles = rot;
    ShowImage(true);
}

// Works from any piece of the roll. The first mark resets the count to 0 and raises it to 1; a
// second finds isWaitClean set and makes it 2. With one roll at 2 and another at 1,
// maxCleanTataGumCount is 2.
void TataGum::WaitClean(bool isClean) {
    TataGum* head = Head();
    M_GamePlay* gp = m_gamePlay.get();
    GumRolls* rolls = gp ? gp->FindMechanic<GumRolls>() : nullptr;
    const int id = head->GetInstanceID();
    if (rolls && !head->isWaitClean) rolls->TargetCleanTataGumCountDic[id] = 0;
    head->isWaitClean = isClean;
    if (!isClean) return;
    if (rolls) {
        rolls->isTataClean = true;
        const int marks = ++rolls->TargetCleanTataGumCountDic[id];
        rolls->maxCleanTataGumCount = std::max(rolls->maxCleanTataGumCount, marks);
    }
    head->SetActiveGum();
    TataGum* tail = head->TailGum();
    // A roll of one piece is head and tail at once and must not be activated twice.
    if (tail != head) tail->SetActiveGum();
}

void TataGum::SetActiveGum() {
    if (isGumCleaned) return;
    if (isHead()) {
        Sound(M_Functions::M_AudioName::TataGumActive);
        engine::SkeletonAnimation* a = gumAnim.get();
        if (!a || !a->valid()) return;
        // The names outgrow a string's own room: built in the block pools.
        const std::string_view shadow = isTail() ? "meiyinying" : "";
        // A lone head takes the longer names: with suffix 1 it gets T_XCmeiyinying1 and then
        // T_XHHmeiyinying1.
        auto named = [&](std::string_view head) {
            engine::detail::PoolString name(head);
            name += shadow;
            name += gumAnim_ID;
            return name;
        };
        a->state().SetAnimation(0, named("T_XC"), true);
        a->state().AddAnimation(0, named("T_XHH"), true, 0);
    } else if (isTail()) {
        if (engine::Animation* clip = gumImage_Anim.get()) clip->CrossFade("Tail_Active", 0.1f);
    }
}

// Answers false unless the head is marked. The mark and its count are left as they are.
bool TataGum::TryCleanGum(float duration) {
    if (!Head()->isWaitClean) return false;
    engine::Debug::Log("消除大大卷！");
    TailGum()->CleanGum(duration);
    return true;
}

void TataGum::CleanGum(float duration) {
    // Recursing first makes the work run from the head down: for A, B, C with C the tail, the
    // order is A, B, C. Destruction is delayed, so each piece still sees the neighbours it had
    // when the pass began.
    if (TataGum* last = LastGum.get()) last->CleanGum(duration);
    DoCleanGum(duration);
}

// The piece's place in the chain decides its share of the pass: a head with pieces behind it
// rolls, a corner turns, and the tail is cut. The argument is unused; the times come from the
// animations.
void TataGum::DoCleanGum(float) {
    Ref<TataGum> self(this);
    if (isHead() && !isTail()) {
        engine::SkeletonAnimation* a = gumAnim.get();
        if (!a || !a->valid()) return;
        // Two pieces are left here, so after this pass the head is alone and goes on with the loop
        // for a single piece.
        if (NextGum->isTail()) {
            a->state().SetAnimation(0, "T_jieweizhuan" + gumAnim_ID, false);
            a->state().AddAnimation(0, "T_XHmeiyinying" + gumAnim_ID, true, 0);
        } else {
            a->state().SetAnimation(0, "T_zhuangquan" + gumAnim_ID, false);
            a->state().AddAnimation(0, "T_XH" + gumAnim_ID, true, 0);
        }
        return;
    }
    if (!isTail()) {
        if (!_isCorner) return; // a straight middle piece waits for its turn
        ShowAnim(true);
        Common_Expand::delayCall(
            this,
            [self] {
                if (TataGum* g = self.get()) g->ShowImage(false);
            },
            0.01f);
        // W_guaiwan ends in Dir(Null), which makes this corner the new tail end; W_zhuang ends by
        // bringing the corner image back.
        PlayOnce(NextGum->isTail() ? "W_guaiwan" : "W_zhuang");
        return;
    }

    // The tail is cut.
    engine::Animation* clip = gumImage_Anim.get();
    // Stays 0 without the clip or its state; the delayed calls below are still made, with no wait.
    float d = 0;
    if (clip)
        if (engine::AnimationState* s = clip->GetState("TailCut")) d = s->length();
    if (engine::Debug::enabled()) engine::Debug::Log("TailCut " + std::to_string(d));
    // From here on SetActiveGum ignores the piece.
    isGumCleaned = true;
    if (isHead()) {
        const bool goal = CollectID() > 0;
        const LevelRules* lm = LevelRules::Instance.get();
        M_GamePlay* gp = m_gamePlay.get();
        // With at most one step left, a head bound for the goal is listed in flyItems, once, until
        // CollectGum or OnDestroy takes it out.
        if (goal && lm && lm->StepLeft <= 1 && gp) {
            engine::GameObject* me = &gameObject();
            if (std::none_of(gp->flyItems.begin(), gp->flyItems.end(),
                             [me](const auto& r) { return r.get() == me; }))
                gp->flyItems.emplace_back(me);
        }
        if (engine::SkeletonAnimation* a = gumAnim.get()) a->transform().localPosition.z -= 9;
        // T_TC ends in destruction and T_SJ in CollectGum; the flag keeps a second cut from
        // starting another flight.
        if (!goal) {
            d = PlayOnce("T_TC" + gumAnim_ID);
        } else if (!m_isTataGunHaveCollect) {
            m_isTataGunHaveCollect = true;
            d = PlayOnce("T_SJ" + gumAnim_ID);
            Sound(M_Functions::M_AudioName::SpecialItemDrop_Start);
        }
    } else if (LastGum->isCorner()) {
        // The corner before this piece becomes the tail end when its own W_guaiwan completes, so
        // Dir is not called on it here as it is for a straight piece.
        if (clip) clip->CrossFade("TailCut", 0.1f);
        Common_Expand::delayCall(
            this,
            [self] {
                if (TataGum* g = self.get()) g->ShowImage(false);
            },
            0.05f);
        Common_Expand::delayCall(
            this,
            [self] {
                if (TataGum* g = self.get()) engine::Destroy(g->gameObject());
            },
            d);
    } else {
        if (clip) clip->CrossFade(LastGum->isHead() ? "TailCut_End" : "TailCut", 0.1f);
        Common_Expand::delayCall(
            this,
            [self] {
                TataGum* g = self.get();
                if (!g) return;
                // The piece before takes the tail end's picture just ahead of this one's
                // destruction; a head ignores Null.
                if (TataGum* last = g->LastGum.get()) last->Dir(TataGumDir::Null);
                engine::Destroy(g->gameObject());
            },
            d);
    }
    const engine::Vector2Int cell = m_pos;
    // The cell is reported halfway through the cut, after 0.25 s for a d of 0.5, while the piece
    // is not due to be destroyed before d.
    Common_Expand::delayCall(
        this,
        [self, cell] {
            TataGum* g = self.get();
            if (g && g->endCall) g->endCall(cell);
        },
        d / 2);
}

void TataGum::TataGum_Complete(const std::string& animation) {
    // Four characters tell the endings apart without the suffix, so T_TC1 and T_TC2 are handled
    // alike. The head's loops match no branch.
    const std::string key = animation.substr(0, 4);
    if (key == "W_gu") {
        Dir(TataGumDir::Null);
    } else if (key == "W_zh") {
        ShowAnim(false);
        ShowImage(true);
    } else if (key == "T_SJ") {
        if (CollectID() > 0)
            CollectGum();
        else
            engine::Destroy(gameObject());
    } else if (key == "T_TC") {
        engine::Destroy(gameObject());
    }
}

void TataGum::CollectGum() {
    if (engine::SkeletonAnimation* a = gumAnim.get())
        if (auto* mesh = a->gameObject().GetComponent<engine::MeshRenderer>())
            mesh->sortingOrder = engine::Random::Range(250, 350);
    const float wait = engine::Random::Range(0.0f, 0.1f);
    Ref<TataGum> self(this);
    // The empty tween serves as a timer of up to 0.1 s, linked to the piece, that staggers the
    // flights of several heads.
    engine::Tweens::Float(0, 1, wait, [](float) {}).SetLink(gameObject()).OnComplete([self] {
        TataGum* g = self.get();
        LevelRules* lm = LevelRules::Instance.get();
        if (!g || !lm) return;
        const int slot = g->CollectID();
        const engine::Vector2 goal = slot == 3   ? lm->m_CollectionPos3
                                     : slot == 2 ? lm->m_CollectionPos2
                                                 : lm->m_CollectionPos1;
        engine::Transform& t = g->transform();
        const Vector3 s = t.position();
        const Vector3 e = Vector3(goal.x, goal.y, 0) + g->posOffset;
        // Recovers the row from y, the reverse of InitTataGum at 160 units a cell. Row 0 flies for
        // 1.2 s and row 8 for about 0.77 s.
        const int r = static_cast<int>(std::lround(t.localPosition.y / 160.0f)) + 4;
        const float time = ((static_cast<float>(r) / -9.0f + 1.0f) * 0.4f + 0.6f) * 1.2f;
        const float c = (e.y - s.y) / 160.0f + 1.0f;
        // The path dips 160 below the start first. The higher the goal, the closer this point
        // stays to the start's x: for a goal 640 above, c is 5 and the point is a sixth of the way
        // across.
        const Vector3 m((e.x + s.x * c) / (c + 1.0f), s.y - 160.0f, s.z);
        auto path = engine::Tweens::Path(t, {m, e}, time, engine::PathType::CatmullRom,
                                         engine::PathMode::Full3D, 10)
                        .SetLink(g->gameObject());
        // Row 8 takes curve 0 and row 0 curve 8; the clamp covers a piece outside those rows.
        if (MoveEffectManager* me = MoveEffectManager::Instance.get())
            path.SetEase(me->m_CocllectCurves[static_cast<std::size_t>(std::clamp(8 - r, 0, 8))]);
        engine::Tweens::Scale(t, 1.3f, 1.2f * time)
            .SetEase(g->Curve_CollectScale)
            .SetLink(g->gameObject());
        const float sign = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
        const float angle = sign * static_cast<float>(10 + engine::Random::Range(0, 56));
        engine::Tweens::PunchRotation(t, Vector3(0, 0, angle), time, 1, 1.0f)
            .SetLink(g->gameObject());
        Ref<TataGum> again(g);
        Common_Expand::delayCall(
            g,
            [again, slot] {
                TataGum* p = again.get();
                if (!p) return;
                // The goal is counted on landing, and only if the piece still exists then.
                M_GamePlay::CountGoal(LevelRules::Instance.get(), slot, 1);
                Sound(M_Functions::M_AudioName::SpecialItemDrop_End);
                RemoveFlying(p->m_gamePlay.get(), &p->gameObject());
                engine::Destroy(p->gameObject());
            },
            time);
    });
}

std::pair<engine::GameObject*, engine::GameObject*> TataGum::GetGumAnimAndImage() {
    engine::GameObject* anim = gumAnim ? &gumAnim->gameObject() : nullptr;
    engine::GameObject* image = gumImage_rect ? &gumImage_rect->gameObject() : nullptr;
    return {anim, image};
}
