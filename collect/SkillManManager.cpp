/*
 * Runs the hero skeleton and its have/need bar as a state machine whose state is the name of the
 * animation on track 0. Create builds the object tree with a resting default hero, InitSkill fits
 * it to the level's skill, and AddCollegeCollection and StartLaunchSkill push it towards a cast.
 * OnComplete then picks the next animation from the one that ended, while OnEvent turns markers
 * inside an animation into the launch, effects and sounds. These paths meet in
 * isCollegeSkillLaunching of LevelRules and in m_FinalFills here. Once a win or lose pose sets
 * isEnd, collecting and launching are ignored. The pooled skill balls only share the role and skin
 * handling.
 */
#include "collect/SkillManManager.h"

#include <algorithm>
#include <stdexcept>

#include "board/BoardSignals.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/EffectLook.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// One row ties a skill kind to its role, its skeleton name and its guide voice number. The name is
// held as a pointer to member, so the table stores which field to read and the tuning values are
// read only when a skeleton is asked for.
struct Role {
    M_CollegeSkillIndex kind;
    RoleType role;
    std::string SkillManDatas::*data;
    int voice;
};

// Kinds 0 and 1 share the green role, and PlayGuideVoice searches by role and stops at the first
// hit, so rows with the same role must carry the same voice number. A kind missing here has no
// hero.
const Role kRoles[] = {
    {M_CollegeSkillIndex::Skill_0_BlessItem, RoleType::RoleGreen, &SkillManDatas::Data_G, 1},
    {M_CollegeSkillIndex::Skill_1_PositiveCreate, RoleType::RoleGreen, &SkillManDatas::Data_G, 1},
    {M_CollegeSkillIndex::Skill_3_CreateFourMarch_R, RoleType::RoleYellow, &SkillManDatas::Data_Y,
     3},
    {M_CollegeSkillIndex::Skill_12_CreateCrossMarch, RoleType::RoleRed, &SkillManDatas::Data_R, 12},
    {M_CollegeSkillIndex::Skill_13_CreateFourMarch_C, RoleType::RoleBlue, &SkillManDatas::Data_B,
     13},
    {M_CollegeSkillIndex::Skill_14_CreateFiveMarch, RoleType::RoleOrange, &SkillManDatas::Data_O,
     14},
    {M_CollegeSkillIndex::Skill_15_CleanThreeBlock, RoleType::RoleViolet, &SkillManDatas::Data_V,
     15},
};

// Gives null for a kind outside the table, so a caller has to test the result before it reads the
// row.
const Role* RoleRow(M_CollegeSkillIndex kind) {
    for (const Role& r : kRoles)
        if (r.kind == kind) return &r;
    return nullptr;
}

// The hero's voice events, kept as texts: each is past a short string's own room and the
// voices play in steady play.
const std::string kVoiceLaunch = "Voice_Skill_Launch";
const std::string kVoiceShow = "Voice_Skill_Show";
const std::string kVoiceGuide = "Voice_Guide";
const std::string kVoiceVictory = "Voice_VictoryTag";

// Silent when there is no LevelSounds instance. The index travels as the event's "showindex"
// parameter, for instance 12 when the hero of Skill_12_CreateCrossMarch casts.
void Voice(const std::string& name, int index) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name, true, "showindex", index);
}

// A missing skeleton or bone yields the zero vector, which a caller can't tell from a bone that
// stands at the world origin.
Vector3 BoneAt(engine::SkeletonAnimation* sk, const char* bone) {
    if (!sk) return Vector3::zero();
    engine::Bone* b = sk->skeleton().FindBone(bone);
    return b ? b->GetWorldPosition(sk->transform()) : Vector3::zero();
}

// The skill balls' views: a skeleton dressed in the role's worn skin.
bool RegisterBall(PoolType type, RoleType role) {
    return PoolMaster::RegisterKind(
        type, {[role](GameObject& root) {
                   // The role is captured by value because this builder runs when a ball is made,
                   // after RegisterBall has returned. It is stored on the ball, where Start and
                   // OnEnable read it to choose the skin.
                   auto& sk = root.AddComponent<engine::SkeletonAnimation>();
                   sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/SkillBall");
                   auto& ball = root.AddComponent<SkillBall>();
                   ball.roleType = role;
                   ball.m_Anim_SkillMan = &sk;
               },
               {},
               {}});
}

// The initialiser does the registering during static initialisation, so no other code has to call
// it. The && chain runs left to right and goes on only while each call returns true. The three
// violet kinds differ in pool type alone.
[[maybe_unused]] const bool kBalls = RegisterBall(PoolType::SkillBall_G, RoleType::RoleGreen) &&
                                     RegisterBall(PoolType::SkillBall_Y, RoleType::RoleYellow) &&
                                     RegisterBall(PoolType::SkillBall_R, RoleType::RoleRed) &&
                                     RegisterBall(PoolType::SkillBall_B, RoleType::RoleBlue) &&
                                     RegisterBall(PoolType::SkillBall_V, RoleType::RoleViolet) &&
                                     RegisterBall(PoolType::SkillBall_V_1, RoleType::RoleViolet) &&
                                     RegisterBall(PoolType::SkillBall_V_2, RoleType::RoleViolet);

} // namespace

SkillManManager& SkillManManager::Create(engine::Transform* parent) {
    GameObject& root = GameObject::Create("SkillMan", parent);
    auto& man = root.AddComponent<SkillManManager>();
    // The scaler stands between the root and the hero, so the screen fit set in InitSkill resizes
    // the hero and BallPos, while the bar hangs from the root and keeps its size. OnEvent finds
    // "Scaler/Man" and "Scaler/BallPos" by these names, so a rename here must be made there too.
    GameObject& scaler = GameObject::Create("Scaler", &root.transform());
    man.m_scaler = &scaler.transform();
    GameObject& body = GameObject::Create("Man", &scaler.transform());
    auto& hero = body.AddComponent<engine::SkeletonAnimation>();
    man.m_Anim_SkillMan = &hero;
    // Until a skill sets it up the hero is the one of the default skill record, resting, in
    // the skin its player wears: a level without a college skill shows it so (the victory and
    // fail pop-ups of such a level show the same hero), and it still talks through the
    // level's tutorial (its talk goes on from one animation to the next, as with a skill) and
    // takes the end-of-level pose.
    hero.skeletonData =
        engine::SkeletonData::Load("LevelRes/Skeletons/" + HeroSkeletonOf(man.m_skill.Index));
    hero.animationName = "XH";
    hero.loop = true;
    // Builds the skeleton from the data, animation and loop flag set just above, so it has to come
    // after them and before the skin is put on.
    hero.Initialize(true);
    // RoleOf writes into a local copy, so the hero wears the default skill's skin (green for kind
    // 0) while roleType itself stays as it was until InitSkill.
    RoleType look = man.roleType;
    if (hero.valid() && RoleOf(man.m_skill.Index, look)) M_GameData::SetRoleWearSkin(look, hero);
    man.Bind();
    GameObject::Create("BallPos", &scaler.transform()).transform().localPosition = {0, 100, 0};
    GameObject& blue = GameObject::Create("BlueEffect", &body.transform());
    EffectLook::Sparks(blue.AddComponent<engine::ParticleSystem>(), engine::Color{0.4f, 0.7f, 1, 1},
                       30, 60);
    // The follower has no skeleton or bone yet. BindEffect supplies both before it switches the
    // follower on.
    blue.AddComponent<engine::BoneFollower>().SetEnabled(false);
    blue.SetActive(false);
    man.m_BlueSkillManEffect = &blue;
    GameObject& bar = GameObject::Create("Bar", &root.transform());
    bar.transform().localPosition = {0, -140, 0};
    man.Image_CollectBar = &bar.AddComponent<engine::Image>();
    man.Image_CollectFill =
        &GameObject::Create("Fill", &bar.transform()).AddComponent<engine::Image>();
    man.Image_CollectFill->fillAmount = 0;
    man.Image_CollectOrig =
        &GameObject::Create("Orig", &bar.transform()).AddComponent<engine::Image>();
    man.Image_CollectFinal =
        &GameObject::Create("Final", &bar.transform()).AddComponent<engine::Image>();
    man.Text_CollectCount =
        &GameObject::Create("Text", &bar.transform()).AddComponent<engine::Text>();
    return man;
}

// Leaves role untouched when the kind has no row, so a caller can pass in a fallback and keep it.
bool SkillManManager::RoleOf(M_CollegeSkillIndex kind, RoleType& role) {
    const Role* r = RoleRow(kind);
    if (r) role = r->role;
    return r != nullptr;
}

// Applies the row's member pointer to the tuning record: Skill_12_CreateCrossMarch, for example,
// reads Data_R.
std::string SkillManManager::HeroSkeletonOf(M_CollegeSkillIndex kind) {
    const Role* r = RoleRow(kind);
    return r ? Vals::Inst()._skillManData.*(r->data) : std::string();
}

float SkillManManager::FitScale(float aspect) {
    float a = std::min(aspect, 0.62f);
    if (a < 0.56f) a = 0.56f;
    return (1.0f / a) * 1080.0f / 1920.0f;
}

std::string SkillManManager::CurrentAnimation() const {
    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    const engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
    return e ? e->animationName() : "";
}

// Replaces whatever track 0 is playing. A name the skeleton doesn't have arrives as
// invalid_argument and is logged, so a hero without some pose doesn't end the game.
void SkillManManager::Play(const std::string& name, bool loop) {
    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    if (!sk || !sk->valid()) return;
    try {
        sk->state().SetAnimation(0, name, loop);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(std::string("hero: ") + e.what());
    }
}

// Appends to track 0 instead of replacing, so the current animation runs to its end first.
// OnComplete uses this to pass from one pose to the next without a cut.
void SkillManManager::Queue(const std::string& name, bool loop) {
    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    if (!sk || !sk->valid()) return;
    try {
        sk->state().AddAnimation(0, name, loop, 0);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(std::string("hero: ") + e.what());
    }
}

// m_levelManager is filled only by InitSkill, so a level without a college skill falls back to the
// global rules. With neither there is no launch.
bool SkillManManager::Launching() const {
    const LevelRules* lm = m_levelManager ? m_levelManager.get() : LevelRules::Instance.get();
    return lm && lm->isCollegeSkillLaunching;
}

// Call it before Play, as it writes the name of the animation being left.
void SkillManManager::LogLaunch() {
    if (!engine::Debug::enabled()) return; // the line is made only to be written
    engine::Debug::Log("技能触发：" + CurrentAnimation() + " " +
                       std::to_string(engine::Time::time()));
}

// The half-second lock is shared by all callers, so a cast reached from two paths at nearly the
// same moment speaks once.
void SkillManManager::CastVoice() {
    if (!Common_Expand::isTimeLock("voiceLaunchSkill", 0.5f))
        Voice(kVoiceLaunch, static_cast<int>(m_skill.Index));
}

// ---- set-up and bar ------------------------------------------------------------------------

void SkillManManager::InitSkill(const M_CollegeSkill& skill) {
    m_skill = skill;
    m_levelManager = LevelRules::Instance;
    m_CollectCountNeed = skill.NeedCount;
    LevelRules* lm = m_levelManager.get();
    const Vector3 p = transform().position();
    if (lm) lm->m_CollegeCollectionPos = engine::Vector2{p.x, p.y};

    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    // The row sets both the skeleton and roleType, and the skin bonus and worn skin below depend
    // on that role. A kind without a row is logged and set-up goes on with the skeleton and role
    // already there.
    if (const Role* r = RoleRow(skill.Index)) {
        if (sk)
            sk->skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/" +
                                                          Vals::Inst()._skillManData.*(r->data));
        roleType = r->role;
    } else {
        engine::Debug::LogError("无效学院技能，请检查配置！");
    }
    if (sk) {
        // The rebuild takes up the new skeleton data, and clearing the tracks drops the resting
        // pose, so nothing plays until the delayed entrance below.
        sk->Initialize(true);
        sk->state().ClearTracks();
    }
    // The worn skin's bonus; the bar always needs at least one point.
    m_CollectCountNeed =
        std::max(1, m_CollectCountNeed - GameHooks::Map().GetReduceNeedCount(roleType));
    if (sk && sk->valid()) M_GameData::SetRoleWearSkin(roleType, *sk);
    if (engine::Image* i = Image_CollectOrig.get()) i->SetNativeSize();
    if (engine::Image* i = Image_CollectFinal.get()) i->SetNativeSize();
    RefreshCollections();

    Bind();
    // Freezes the hero until the delayed call 1.5 seconds later starts "RC" and sets the speed
    // back to 1.
    if (sk) sk->timeScale = 0;
    engine::Ref<SkillManManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            // The hero may be destroyed during the wait, so it is reached through the reference
            // and tested first.
            SkillManManager* m = self.get();
            if (!m) return;
            m->Play("RC", false);
            const LevelRules* l = m->m_levelManager.get();
            // The talk is queued behind the entrance only in a guide level whose guide isn't
            // marked as opened yet.
            if (l && l->isMod_Guide && !M_GameData::isGuideOpened(M_GameData::getMapLevel(false)))
                m->Queue("SH_CF", false);
            if (engine::SkeletonAnimation* s = m->m_Anim_SkillMan.get()) {
                s->timeScale = 1;
                // Lifts the hero in the drawing order until ResetSkillManSortingOrder sets 302.
                if (auto* mesh = s->GetComponent<engine::MeshRenderer>()) mesh->sortingOrder = 700;
            }
            Voice(kVoiceShow, static_cast<int>(m->m_skill.Index));
        },
        1.5f);
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(1, engine::Screen::height()));
    const float s = FitScale(aspect);
    if (engine::Transform* scaler = m_scaler.get()) scaler->localScale = Vector3{s, s, 0};
}

// Create and InitSkill both call this, and a second pair of listeners would run every transition
// and launch twice. The flag is set only once a skeleton exists, so a call without one leaves a
// later call free to bind.
void SkillManManager::Bind() {
    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    if (!sk || bound_) return;
    bound_ = true;
    engine::Ref<SkillManManager> self(this);
    sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (self) self->OnComplete(e);
    });
    sk->state().Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& ev) {
        if (self) self->OnEvent(ev);
    });
}

void SkillManManager::RefreshCollections() {
    // The need can shrink in InitSkill, so the count is cut to it before the text and the fill are
    // worked out.
    m_CollectCountHave = std::min(m_CollectCountHave, m_CollectCountNeed);
    if (engine::Text* t = Text_CollectCount.get())
        t->text = std::to_string(m_CollectCountHave) + "/" + std::to_string(m_CollectCountNeed);
    const float f = std::min(
        _MaxFillAmount, _MinFillAmount + _FillChanges * static_cast<float>(m_CollectCountHave) /
                                             static_cast<float>(m_CollectCountNeed));
    // Holds the target at once, while the image takes 0.75 seconds to get there. OnComplete
    // decides on this value, not on what the image shows. With the default range, 6 of 12 gives
    // 0.5.
    m_FinalFills = f;
    if (engine::Image* fill = Image_CollectFill.get()) engine::Tweens::FillAmount(*fill, f, 0.75f);
}

void SkillManManager::AddCollegeCollection(int n) {
    if (isEnd) return;
    // The uncut sum is kept apart from the stored count. With 10 of 12 and n = 3 the sum is 13,
    // the count stops at 12 and a running launch stays on; with 12 of 12 and n = -12 the sum is 0
    // and the launch flag is cleared.
    const int sum = m_CollectCountHave + n;
    m_CollectCountHave = std::min(m_CollectCountNeed, sum);
    LevelRules* lm = m_levelManager ? m_levelManager.get() : LevelRules::Instance.get();
    if (lm && lm->isCollegeSkillLaunching && sum < m_CollectCountNeed)
        lm->isCollegeSkillLaunching = false;
    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    const engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
    // Only a looping pose is interrupted. A one-shot pose plays out, and OnComplete then reads the
    // new count and launch flag.
    if (e && e->loop) {
        if (e->animationName() == "XH") {
            Play("XH_SJ", false);
        } else if (e->animationName() == "TZ_XH") {
            // "TZ_XH" is where the hero waits for a launch, so a collected item either releases
            // the cast or plays a short reaction and returns to waiting.
            if (Launching()) {
                LogLaunch();
                Play("CF", false);
                CastVoice();
            } else {
                Play("TZ_SJ", false);
                Queue("TZ_XH", true);
            }
        }
    }
    RefreshCollections();
    if (engine::Image* icon = Image_CollectOrig.get()) {
        engine::Transform& t = icon->transform();
        t.localScale = Vector3{0.7f, 0.7f, 0.7f};
        // Ends a punch still running from the last item. With the scale put back to 0.7 as well,
        // quick collecting can't pile up size; n of zero or less gives no punch.
        engine::Tweens::Kill(t);
        if (n > 0) engine::Tweens::PunchScale(t, Vector3{0.4f, 0.4f, 0.4f}, 0.4f, 1, 1);
    }
}

// ---- launch --------------------------------------------------------------------------------

void SkillManManager::Tint(engine::Color c, float seconds) {
    gameObject().ForEachComponentInChildren<engine::Image>(true, [&](engine::Image& img) {
        engine::Tweens::Color(img, c, seconds).SetEase(engine::Ease::Linear);
    });
}

void SkillManManager::StartLaunchSkill() {
    if (isEnd) return;
    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    // The first call starts "TZ", and OnComplete moves on to "CF" if the launch is on by then. A
    // call while isFilling is already set skips that step and casts at 1.5 times the speed, which
    // stays until EndLaunchSkill.
    if (isFilling) {
        LogLaunch();
        // On this path the blue role's voice comes later, from BindEffect at the "sudu" event.
        if (m_skill.Index != M_CollegeSkillIndex::Skill_13_CreateFourMarch_C) CastVoice();
        if (sk) sk->timeScale = 1.5f;
        Play("CF", false);
    } else {
        isFilling = true;
        Play("TZ", false);
    }
    Tint(LaunchSkillColor, 0.2f);
}

void SkillManManager::EndLaunchSkill() {
    // Restores speed and colour only; the animation under way still ends through OnComplete.
    if (engine::SkeletonAnimation* sk = m_Anim_SkillMan.get()) sk->timeScale = 1;
    Tint(engine::Color::white(), 0.5f);
}

void SkillManManager::OnComplete(engine::TrackEntry& e) {
    // The name belongs to the track entry, which Play may replace, so no branch reads it after
    // calling Play. Names not listed, such as "win_RC" and "lose_RC", get no follow-up, so the end
    // pose isn't replaced from here.
    const std::string& n = e.animationName();
    if (n == "RC") {
        if (LevelRules* lm = m_levelManager.get()) lm->isMoveInAniEnd = true;
    } else if (n == "SH_CF") {
        Play("SH_XH", false);
        if (bDoubleShuoHua) Queue("SH_XH", false);
    } else if (n == "SH_XH") {
        Queue("SH_XH2", true);
    } else if (n == "SH_DJ") {
        const LevelRules* lm = m_levelManager.get();
        if (lm && lm->isGuidingOver) {
            Play("XH", true);
        } else {
            Play("SH_XH", false);
            if (bDoubleShuoHua) Queue("SH_XH", false);
        }
    } else if (n == "TZ") {
        // Without a launch the hero waits in "TZ_XH", which AddCollegeCollection can end.
        if (!Launching()) {
            Play("TZ_XH", true);
        } else {
            Play("CF", false);
            CastVoice();
        }
    } else if (n == "CF") {
        // A launch still on repeats the cast. Otherwise the bar decides against the default 0.65:
        // 8 of 12 (0.667) goes back to "TZ", 7 of 12 (0.583) returns to "XH".
        if (Launching()) {
            LogLaunch();
            Play("CF", false);
        } else if (m_FinalFills > _ChangeFillAmount) {
            isFilling = true;
            Play("TZ", false);
        } else {
            isFilling = false;
            Queue("XH", true);
        }
    } else if (n == "XH_SJ") {
        if (Launching() || m_FinalFills > _ChangeFillAmount) {
            isFilling = true;
            Play("TZ", false);
        } else {
            Queue("XH", true);
        }
    }
}

void SkillManManager::OnEvent(const engine::SkeletonEvent& e) {
    engine::Transform* manT = transform().Find("Scaler/Man");
    const Vector3 man = manT ? manT->position() : transform().position();
    const std::string skin = M_GameData::GetPlayerWearSkinName(roleType);
    engine::SkeletonAnimation* sk = m_Anim_SkillMan.get();
    PoolMaster& pool = PoolMaster::GetInstance();
    if (e.name == "QQ") {
        LevelRules* lm = m_levelManager ? m_levelManager.get() : LevelRules::Instance.get();
        // Listeners of the signal hear of the launch before the rules carry it out, so they still
        // see the board as it was.
        if (lm) BoardSignals::skillLaunched().Invoke(*lm);
        if (lm) lm->DoLaunchCollegeSkill();
        if (m_skill.Index == M_CollegeSkillIndex::Skill_15_CleanThreeBlock)
            pool.SpawnItem(PoolType::FX_qipao_start, man + Vector3{-100, 450, 0}, Vector3::zero());
        else if (m_skill.Index == M_CollegeSkillIndex::Skill_1_PositiveCreate)
            pool.SpawnItem(PoolType::FX_piqiu_start, man, Vector3::zero());
    } else if (e.name == "sudu") {
        BindEffect();
    } else if (e.name == "suduend") {
        DeleteBindEffect();
    } else if (e.name == "bao") {
        engine::Transform* ball = transform().Find("Scaler/BallPos");
        pool.SpawnItem(PoolType::FX_qipao_posui, ball ? ball->position() : man, Vector3::zero());
    } else if (e.name == "tongyong_TZ" || e.name == "tongyong_RC") {
        // Only the skin named "pf6" has these two effects. The event's name is also the name of
        // the bone where the effect appears.
        if (skin != "pf6") return;
        Vector3 at = BoneAt(sk, e.name.c_str());
        // Drops the bone's depth so the effect lies in the plane of the board.
        at.z = 0;
        pool.SpawnItem(e.name == "tongyong_TZ" ? PoolType::fx_tongyong_TZ
                                               : PoolType::fx_tongyong_RC,
                       at, Vector3::zero());
    }
}

void SkillManManager::BindEffect() {
    if (m_skill.Index != M_CollegeSkillIndex::Skill_13_CreateFourMarch_C) return;
    GameObject* fx = m_BlueSkillManEffect.get();
    if (!fx) return;
    fx->SetActive(true);
    if (auto* follow = fx->GetComponent<engine::BoneFollower>()) {
        // Skeleton and bone are given before the follower is enabled, so its first update already
        // has something to follow.
        follow->skeletonRenderer = m_Anim_SkillMan;
        follow->SetBone("sudu");
        follow->SetEnabled(true);
    }
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("skill_baseball_hit");
    Voice(kVoiceLaunch, 13);
}

void SkillManManager::DeleteBindEffect() {
    if (m_skill.Index != M_CollegeSkillIndex::Skill_13_CreateFourMarch_C) return;
    GameObject* fx = m_BlueSkillManEffect.get();
    if (!fx) return;
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Stop();
    if (auto* follow = fx->GetComponent<engine::BoneFollower>()) follow->SetEnabled(false);
    // The particles are stopped now and the object is hidden 0.05 seconds later, through a
    // reference that reads null if the effect is gone by then.
    engine::Ref<GameObject> ref(fx);
    Common_Expand::delayCall(
        this,
        [ref] {
            if (GameObject* g = ref.get()) g->SetActive(false);
        },
        0.05f);
}

// ---- tutorial and the level's end ----------------------------------------------------------

void SkillManManager::ShuoHuaClick() {
    Play("SH_DJ", false);
}

void SkillManManager::PlayGuideVoice() {
    int voice = 3; // a role outside the table
    // Goes by role instead of kind, so both green kinds speak with 1 and violet speaks with 15.
    for (const Role& row : kRoles)
        if (row.role == roleType) {
            voice = row.voice;
            break;
        }
    Voice(kVoiceGuide, voice);
    engine::Debug::Log(EnumName(roleType) + "---playvoice---");
}

void SkillManManager::ResetSkillManSortingOrder() {
    Play("XH", true);
    if (engine::SkeletonAnimation* sk = m_Anim_SkillMan.get())
        if (auto* mesh = sk->GetComponent<engine::MeshRenderer>()) mesh->sortingOrder = 302;
}

void SkillManManager::ManWinRC() {
    if (!Common_Expand::isTimeLock("Voice_VictoryTag", 0.5f))
        Voice(kVoiceVictory, static_cast<int>(m_skill.Index));
    Play("win_RC", false);
    // From here AddCollegeCollection and StartLaunchSkill return at once, so late items can't
    // replace the end pose.
    isEnd = true;
}

void SkillManManager::ManLoseRC() {
    Play("lose_RC", false);
    isEnd = true;
}

// ---- skill balls ---------------------------------------------------------------------------

void SkillBall::Start() {
    started_ = true;
    // The ball's own skeleton (a pooled copy points at its own).
    if (auto* own = GetComponent<engine::SkeletonAnimation>()) m_Anim_SkillMan = own;
    if (engine::SkeletonAnimation* sk = m_Anim_SkillMan.get())
        if (sk->valid()) {
            sk->Initialize();
            M_GameData::SetRoleWearSkin(roleType, *sk);
        }
}

void SkillBall::OnEnable() {
    // An enable before Start is skipped, since Start dresses the ball itself. Later enables come
    // from reuse, when the worn skin may have changed.
    if (!started_) return;
    // Red, green and blue balls are dressed again on each later enable; the other roles keep the
    // skin Start gave them.
    if (roleType != RoleType::RoleRed && roleType != RoleType::RoleGreen &&
        roleType != RoleType::RoleBlue)
        return;
    if (engine::SkeletonAnimation* sk = m_Anim_SkillMan.get())
        if (sk->valid()) {
            sk->Initialize();
            M_GameData::SetRoleWearSkin(roleType, *sk);
        }
}
