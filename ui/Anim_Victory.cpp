/*
 * Builds and drives the victory scene: a hero and an item pool, each a skeleton whose animations
 * follow one another through Complete callbacks. Build makes the object tree, and SetUp later
 * picks the hero's skeleton from the level's first skill and attaches the listeners. From then on
 * the entrance animations lead into idle ones without outside help. VictoryShow switches both
 * figures to their closing animations and opens the summary from its template, while VictoryOut
 * sends them off and returns the delay for the caller. Callbacks hold a Ref and test it, so one
 * that fires after the object is gone does nothing.
 */
#include "ui/Anim_Victory.h"

#include <algorithm>
#include <stdexcept>

#include "board/M_GamePlay.h"
#include "rules/M_CollegeSkill.h"
#include "collect/SkillManManager.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "foundation/helpers/EffectLook.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "ui/Victory_Level.h"

namespace {

constexpr const char* kDropItems = "LevelRes/UI/VictoryDropItems";

// Leaves the skeleton without data or animation; the item pool gets its own in Build, the hero
// only in SetUp, once the skill is known.
engine::SkeletonAnimation& MakeSkeleton(engine::Transform& parent, const std::string& name,
                                        engine::Vector3 at) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    go.transform().localPosition = at;
    return go.AddComponent<engine::SkeletonAnimation>();
}

} // namespace

Anim_Victory& Anim_Victory::Create(engine::Transform* parent) {
    return Build(engine::GameObject::Create("Anim_Victory", parent));
}

void Anim_Victory::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) { Build(root); });
}

Anim_Victory& Anim_Victory::Build(engine::GameObject& go) {
    // Both templates must be registered before the FindTemplate calls at the end of Build, which
    // store the results; the checks keep a second Build from registering them again.
    if (!engine::Resources::FindTemplate(kDropItems))
        engine::Resources::RegisterTemplate(kDropItems, [](engine::GameObject& root) {
            auto& ps = root.AddComponent<engine::ParticleSystem>();
            // The drops run until VictoryShow stops their emission.
            ps.main.loop = true;
            EffectLook::Sparks(ps, engine::Color{1, 0.85f, 0.3f, 1}, 28, 120);
        });
    if (!engine::Resources::FindTemplate(Victory_Level::kTemplate))
        Victory_Level::RegisterTemplate();
    auto& anim = go.AddComponent<Anim_Victory>();
    engine::GameObject& scaler = engine::GameObject::Create("Scaler", &go.transform());
    anim.m_scaler = &scaler;
    // Both figures stand in the band under the board: the level camera shows 1280 units above
    // and below the centre, and nine rows of 160 reach 720 down.
    anim._anim_hero = &MakeSkeleton(scaler.transform(), "Hero", {-200, -1000, 0});
    engine::SkeletonAnimation& pool = MakeSkeleton(scaler.transform(), "ItemPool", {250, -1050, 0});
    pool.skeletonData = engine::SkeletonData::Load(kItemPoolSkeleton);
    pool.animationName = _itemPool_anim_RC;
    anim._anim_itemPool = &pool;
    engine::GameObject& fx = engine::GameObject::Create("Partical", &scaler.transform());
    // Stays hidden until the hero's "fang" event turns it on.
    fx.SetActive(false);
    anim._partical = &fx;
    anim.partical_dropItems = engine::Resources::FindTemplate(kDropItems);
    anim._victoryTemplate = engine::Resources::FindTemplate(Victory_Level::kTemplate);
    return anim;
}

void Anim_Victory::Start() {
    SetUp();
}

void Anim_Victory::SetUp() {
    // Start, VictoryShow and VictoryOut all come through here, in whichever order they happen.
    // Without this guard a late Start would add the listeners twice and put the hero back to its
    // entrance animation after VictoryShow had already moved it on.
    if (setUp_) return;
    setUp_ = true;
    // The hero of the level's first college skill.
    const LevelManager* lm = LevelManager::Instance.get();
    // Without a LevelManager the index falls back to 0. With one, m_CollegeSkills must hold at
    // least one entry, as its first is read unchecked.
    const auto skill =
        static_cast<M_CollegeSkillIndex>(lm ? static_cast<int>(lm->m_CollegeSkills[0].Index) : 0);
    if (!SkillManManager::RoleOf(skill, roleType))
        engine::Debug::LogError("无效学院技能，请检查配置！");
    const std::string data = SkillManManager::HeroSkeletonOf(skill);
    // VictoryOut returns this value, so it has to be settled here first.
    if (skill == M_CollegeSkillIndex::Skill_12_CreateCrossMarch) moveOutDelay = 0.75f;
    if (engine::SkeletonAnimation* hero = _anim_hero.get()) {
        if (!data.empty())
            hero->skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/" + data);
        hero->animationName = _hero_anim_win_RC;
        // Data and animation name are set before this call so that it builds the state from them;
        // the listeners come after it because they attach to that state.
        hero->Initialize(true);
        if (hero->valid()) {
            M_GameData::SetRoleWearSkin(roleType, *hero);
            engine::Ref<Anim_Victory> self(this);
            hero->state().Event.AddListener(
                [self](engine::TrackEntry&, const engine::SkeletonEvent& e) {
                    if (Anim_Victory* a = self.get()) a->OnHeroEvent(e);
                });
            hero->state().Complete.AddListener([self](engine::TrackEntry& t) {
                if (Anim_Victory* a = self.get()) a->OnHeroComplete(t);
            });
        }
    }
    if (engine::SkeletonAnimation* pool = _anim_itemPool.get()) {
        pool->Initialize();
        engine::Ref<Anim_Victory> self(this);
        pool->state().Complete.AddListener([self](engine::TrackEntry& t) {
            if (Anim_Victory* a = self.get()) a->OnItemPoolComplete(t);
        });
    }
    // Fits the screen: a 9:16 screen gives 1.
    if (engine::GameObject* s = m_scaler.get()) {
        const float w = static_cast<float>(std::max(1, engine::Screen::width()));
        const float h = static_cast<float>(std::max(1, engine::Screen::height()));
        // Wider screens shrink the figures: at 3:4 the ratio 0.75 gives 1 / 0.75 * 0.5625 = 0.75.
        // Ratios under 0.56 are clamped, so taller screens stay at about 1.004.
        const float k = (1.0f / std::max(w / h, 0.56f)) * 1080.0f / 1920.0f;
        s->transform().localScale = engine::Vector3{k, k, k};
    }
}

void Anim_Victory::Play(engine::SkeletonAnimation* anim, const std::string& name, bool loop) {
    if (!anim || !anim->valid()) return;
    // An animation name the skeleton rejects is logged and dropped, so the rest of the victory
    // sequence still runs.
    try {
        anim->state().SetAnimation(0, name, loop);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
    }
}

void Anim_Victory::OnHeroEvent(const engine::SkeletonEvent& e) {
    if (e.name == "fang") {
        if (engine::GameObject* fx = _partical.get()) {
            fx->SetActive(true);
            engine::Ref<engine::GameObject> ref(fx);
            Common_Expand::delayCall(
                this,
                [ref] {
                    if (engine::GameObject* g = ref.get()) g->SetActive(false);
                },
                2.0f);
        }
        return;
    }
    const bool tz = e.name == "tongyong_TZ";
    if (!tz && e.name != "tongyong_RC") return;
    // Only the "pf6" skin carries these effects.
    if (M_GameData::GetPlayerWearSkinName(roleType) != "pf6") return;
    engine::Vector3 at{};
    // The event's name is also the name of the bone where the effect appears; if there is no such
    // bone, the effect spawns at the origin.
    if (engine::SkeletonAnimation* hero = _anim_hero.get())
        if (const engine::Bone* bone = hero->skeleton().FindBone(e.name))
            at = bone->GetWorldPosition(hero->transform());
    PoolMaster::GetInstance().SpawnItem(tz ? PoolType::fx_tongyong_TZ : PoolType::fx_tongyong_RC,
                                        at, engine::Vector3{});
}

void Anim_Victory::OnHeroComplete(engine::TrackEntry& entry) {
    // Only the entrance needs a follow-up here. The looping animation also completes, once per
    // round, and must not be restarted, while the closing ones are queued in VictoryShow.
    if (entry.animationName() == _hero_anim_win_RC) Play(_anim_hero.get(), _hero_anim_win_XH, true);
}

void Anim_Victory::OnItemPoolComplete(engine::TrackEntry& entry) {
    const std::string& name = entry.animationName();
    engine::SkeletonAnimation* pool = _anim_itemPool.get();
    if (name == _itemPool_anim_RC) {
        Play(pool, _itemPool_anim_XH2, false);
        // The drops are created once, when the entrance ends, and only if both the template and
        // the scaler exist.
        if (partical_dropItems && m_scaler && !m_dropItems) {
            engine::GameObject& drops =
                engine::Instantiate(*partical_dropItems, engine::Vector3{}, engine::Vector3{});
            drops.transform().SetParent(&m_scaler->transform(), false);
            drops.transform().localPosition = engine::Vector3{0, 3200, 0};
            m_dropItems = &drops;
        }
    } else if (name == _itemPool_anim_XH2) {
        // The idle animation plays unlooped so that each completion draws again: results 0 to 9
        // choose the variant, which then returns to the idle. Once isComplete is set, the variant
        // is no longer chosen.
        const bool xh = !isComplete && M_Functions::RandomInt(100) <= 9;
        Play(pool, xh ? _itemPool_anim_XH : _itemPool_anim_XH2, false);
    } else if (name == _itemPool_anim_XH) {
        Play(pool, _itemPool_anim_XH2, false);
    } else if (name == _itemPool_anim_TC) {
        if (pool) pool->gameObject().SetActive(false);
    }
}

void Anim_Victory::VictoryShow(std::function<void()> callback) {
    SetUp(); // a copy made in this very frame has not started yet
    if (engine::SkeletonAnimation* hero = _anim_hero.get(); hero && hero->valid()) {
        Play(hero, _hero_anim_win_TZ, false);
        try {
            // Queued behind the single pass started above, so the loop takes over without a
            // Complete handler.
            hero->state().AddAnimation(0, _hero_anim_win_XH2, true, 0);
        } catch (const std::invalid_argument& e) {
            engine::Debug::LogError(e.what());
        }
    }
    if (engine::SkeletonAnimation* pool = _anim_itemPool.get(); pool && pool->valid()) {
        Play(pool, _itemPool_anim_SY, false);
        try {
            pool->state().AddAnimation(0, _itemPool_anim_SYXH, true, 0);
        } catch (const std::invalid_argument& e) {
            engine::Debug::LogError(e.what());
        }
    }
    isComplete = true;
    // Ends emission only, so particles already in the air can finish. The loop visits the child
    // systems itself, hence false for the first argument.
    if (engine::GameObject* drops = m_dropItems.get())
        for (auto* ps : drops->GetComponentsInChildren<engine::ParticleSystem>(true))
            ps->Stop(false, engine::ParticleSystem::StopBehavior::StopEmitting);
    // The callback must run even when no summary can be displayed, or the caller would wait
    // forever; here it runs at once.
    if (!_victoryTemplate) {
        if (callback) callback();
        return;
    }
    engine::GameObject& go =
        engine::Instantiate(*_victoryTemplate, engine::Vector3{}, engine::Vector3{});
    Victory_Level* summary = go.GetComponent<Victory_Level>();
    _victoryGo = summary;
    // IsShow takes the callback along; when it returns false, the unused summary is destroyed and
    // the callback is run from here.
    if (!summary || !summary->IsShow(callback)) {
        engine::DestroyImmediate(&go);
        if (callback) callback();
    }
}

// Starts the exit and returns at once, without waiting for it. The item pool leaves first and is
// deactivated when its animation completes; the hero follows 0.2 seconds later. SetUp comes first
// because it may change moveOutDelay, to 0.75 for one particular skill.
float Anim_Victory::VictoryOut() {
    SetUp();
    Play(_anim_itemPool.get(), _itemPool_anim_TC, false);
    engine::Ref<Anim_Victory> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            if (Anim_Victory* a = self.get())
                a->Play(a->_anim_hero.get(), _hero_anim_win_TC, false);
        },
        0.2f);
    return moveOutDelay;
}
