/*
 * Builds and moves the map's floating scenery: schools of fish, a turning ring of clouds, drifting
 * dust, a bottom cloud and the lock clouds tied to the scroll. The Build functions assemble the
 * templates for the pool; in the copies Awake finds the parts, OnEnable resets or randomizes the
 * look, and InitMapItems sets a group going. Fish and dust groups spawn their members as followers
 * and hand those back to the pool before themselves. Lock clouds are not among the pooled kinds
 * and work out their place from MapsManager's Scroll_Y in Update.
 */
#include "map/Map_Mid_Items.h"

#include <array>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "map/MapsManager.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

float U(float a, float b) {
    return engine::Random::Range(a, b);
}
int I(int a, int b) {
    return engine::Random::Range(a, b);
}

Vector3 V(Vector2 v) {
    return Vector3{v.x, v.y, 0};
}

// The drifting path: start, two bends, end, as a Catmull-Rom curve facing along itself.
std::vector<Vector3> PathPoints(Vector2 start, Vector2 end) {
    // The bends lie a quarter and three quarters of the way along, each shifted up or down by up
    // to 200. From x 1540 to x -1540 they fall at 770 and -770.
    const Vector2 p1 = start * 0.75f + end * 0.25f + Vector2{0, static_cast<float>(I(-200, 200))};
    const Vector2 p2 = start * 0.25f + end * 0.75f + Vector2{0, static_cast<float>(I(-200, 200))};
    return {V(start), V(p1), V(p2), V(end)};
}

void Despawn(engine::Transform& t) {
    // Tween and delay callbacks end here, so the pool master is checked for existence before it is
    // asked for.
    if (PoolMaster::Exists()) PoolMaster::GetInstance().DespawnItem(&t);
}

engine::SpriteRenderer& Sprite(GameObject& go, const char* name, Vector2 size, engine::Color c) {
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.sprite = engine::Sprite::Create(name, size);
    r.color = c;
    return r;
}

// One function makes the path both for finding a template and for registering it, so the two
// cannot disagree.
std::string Path(PoolType t) {
    return "LevelRes/Effects/" + PoolTypeName(t);
}

} // namespace

// ---- templates -----------------------------------------------------------------------------

namespace {

void BuildFish(GameObject& root) {
    auto& f = root.AddComponent<fish>();
    f._render = &Sprite(root, "Fish", {90, 50}, {0.95f, 0.6f, 0.3f, 1});
    auto& a = root.AddComponent<engine::Animation>();
    // fish::setSpeed plays the clip and looks up its state by this same name; a different name
    // here would leave the swim speed unset.
    a.AddClip(engine::AnimationClip::Create("map_fish", 1.0f, engine::WrapMode::Loop), "map_fish");
    f._anim = &a;
}

void BuildDust(GameObject& root) {
    auto& d = root.AddComponent<dust>();
    // dust::Awake finds this child by its name, so the two strings must match.
    GameObject& mote = GameObject::Create("Mote", &root.transform());
    d._dustTrans = &mote.transform();
    d._dustImg = &Sprite(mote, "Dust", {30, 30}, {1, 1, 0.9f, 1});
    // The order matters: dust::OnEnable takes index 0 for big motes and index 1 for the others.
    d._dustSprites = {engine::Sprite::Create("Dust Big", {30, 30}),
                      engine::Sprite::Create("Dust", {30, 30})};
}

void BuildFishGroup(GameObject& root) {
    auto& g = root.AddComponent<map2_fish>();
    g.origTime = 20;
    g.speedPower = 2;
}

void BuildDustGroup(GameObject& root) {
    auto& g = root.AddComponent<map3_dust>();
    g.origTime = 20;
}

void BuildCloudGroup(GameObject& root) {
    auto& g = root.AddComponent<map1_cloud>();
    g.origTime = 60;
    // The clouds hang under a ring of their own, so turning that one transform carries them all
    // round. map1_cloud::Awake looks it up by the name Ring.
    GameObject& ring = GameObject::Create("Ring", &root.transform());
    g._cloudTrans = &ring.transform();
    for (int i = 0; i < 6; ++i) {
        GameObject& c = GameObject::Create("Cloud" + std::to_string(i), &ring.transform());
        // Six clouds at 60 degree steps on a circle of radius 900; cloud 1, for example, sits at
        // about (450, 779).
        const float a = static_cast<float>(i) * 3.14159265f / 3.0f;
        c.transform().localPosition = Vector3{std::cos(a) * 900, std::sin(a) * 900, 0};
        Sprite(c, "Cloud", {360, 180}, {1, 1, 1, 0.85f});
        // The sprite has to be added before this line, which reads it back with GetComponent.
        c.AddComponent<cloud>()._render = c.GetComponent<engine::SpriteRenderer>();
    }
}

void BuildBottomFish(GameObject& root) {
    Sprite(root, "Sea Floor", {1080, 400}, {1, 1, 1, 0.7f});
}

void BuildBottomDust(GameObject& root) {
    Sprite(root, "Sky Floor", {1080, 400}, {1, 1, 1, 0.7f});
}

void BuildBottomCloud(GameObject& root) {
    auto& b = root.AddComponent<map1_bottom_cloud>();
    GameObject& c = GameObject::Create("Cloud", &root.transform());
    Sprite(c, "Big Cloud", {300, 150}, {1, 1, 1, 0.8f});
    b._cloudTrans = &c.transform();
}

struct MapKind {
    PoolType type;
    void (*build)(GameObject&);
};

// Feeds both the pool registration below and RegisterTemplates, so a kind left out of this table
// gets neither. The array size has to grow with it.
constexpr std::array<MapKind, 8> kMapKinds{{
    {PoolType::map_fish, BuildFish},
    {PoolType::map_dust, BuildDust},
    {PoolType::Map2_fishGroup, BuildFishGroup},
    {PoolType::Map3_dustGroup, BuildDustGroup},
    {PoolType::Map1_cloudGroup, BuildCloudGroup},
    {PoolType::Map2_bottom_fish, BuildBottomFish},
    {PoolType::Map3_bottom_dust, BuildBottomDust},
    {PoolType::Map1_bottom_cloud, BuildBottomCloud},
}};

// The pool master fills every effect path it has no template for with a plain sprite when it
// is first made, which may be in a level before the map was ever shown: the map's kinds are
// known to it from the start, so they are built as the map's own either way.
[[maybe_unused]] const bool kPooled = [] {
    for (const MapKind& k : kMapKinds)
        PoolMaster::RegisterKind(k.type, {k.build, {}, {}});
    return true;
}();

} // namespace

void Map_Mid_Items::RegisterTemplates() {
    // The pools keep the templates they were made from across scene changes: registering one
    // again on the next visit of the map would destroy the one a pool holds and leave it
    // spawning nothing. So only a kind without any template gets one here.
    for (const MapKind& k : kMapKinds)
        if (engine::Resources::FindTemplate(Path(k.type)) == nullptr)
            engine::Resources::RegisterTemplate(Path(k.type), k.build);
}

// ---- fish ----------------------------------------------------------------------------------

void fish::Awake() {
    _render = GetComponent<engine::SpriteRenderer>();
    _anim = GetComponent<engine::Animation>();
}

// Draws a new look each time the fish is enabled, starting from scale 1 so that nothing carries
// over from an earlier use. A draw below 30 gives a large fish of 1.8 to 2.5, otherwise 0.8 to
// 1.2, and the height is then stretched or squashed separately.
void fish::OnEnable() {
    scale = Vector2{1, 1};
    const int r = M_Functions::RandomInt(100);
    scale = scale * (r < 30 ? U(1.8f, 2.5f) : U(0.8f, 1.2f));
    scale.y *= U(0.7f, 1.3f);
    transform().localScale = Vector3{scale.x, scale.y, 1};
    if (engine::SpriteRenderer* s = _render.get()) s->color = engine::Color{1, 1, 1, U(0.7f, 1.0f)};
    // Has to follow the scaling, since setSpeed divides by the x scale.
    setSpeed(1);
}

void fish::setSpeed(float power) {
    engine::Animation* a = _anim.get();
    if (!a) return;
    a->Play("map_fish");
    // Larger fish beat more slowly: at power 1 a fish of scale 2 plays the clip at half speed.
    if (engine::AnimationState* st = a->GetState("map_fish"))
        st->speed = power / transform().localScale.x;
}

// Starts a school off one side of the screen, spawns its fish around that point and sends it along
// a curved path to the other side. The sign of dir picks the side: 1 starts on the right, -1 on
// the left.
void map2_fish::InitMapItems(int dir) {
    Map_Mid_Items::InitMapItems(dir);
    if (width == 0 || height == 0) {
        width = engine::Screen::width();
        height = engine::Screen::height();
    }
    // A centre of exactly (0, 0) counts as not set and is replaced by a point a quarter of the
    // screen height up.
    if (posCenter.x == 0 && posCenter.y == 0)
        posCenter = Vector2{0, static_cast<float>(height) * 0.25f};
    // Half the screen plus a margin, so that the school starts and ends out of view: a width of
    // 1080 and the offset of 1000 give 1540.
    const float edge = static_cast<float>(width) * 0.5f + static_cast<float>(offsetX);
    const float h = static_cast<float>(height);
    posStart = posCenter + Vector2{edge * static_cast<float>(dir), U(-0.1f * h, 0.2f * h)};
    posEnd = posCenter + Vector2{-edge * static_cast<float>(dir), U(-0.1f * h, 0.2f * h)};
    count = 8 + M_Functions::RandomInt(4);
    // Only forgets the references; giving fish back to the pool is the work of ClearFishs.
    _fishs.clear();
    // The group must be at its start before the loop, because each fish is placed relative to it,
    // up to 360 sideways and 180 up or down.
    transform().SetPosition(V(posStart));
    engine::Tweens::Kill(transform());
    for (int i = 0; i < count; ++i) {
        const Vector3 at = transform().position() + Vector3{static_cast<float>(I(-360, 360)),
                                                            static_cast<float>(I(-180, 180)), 0};
        engine::Transform* t = PoolMaster::GetInstance().SpawnItem(PoolType::map_fish, at, {});
        if (!t) continue;
        // The fish follow the group, so the one path tween below moves the whole school.
        PoolMaster::GetInstance().SetFollowTarget(t, &transform(), true);
        if (auto* f = t->gameObject().GetComponent<fish>()) _fishs.emplace_back(f);
    }
    engine::Ref<map2_fish> self(this);
    engine::Tweens::Path(transform(), PathPoints(posStart, posEnd), origTime,
                         engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
        .SetLookAt(1, Vector3{1, 0, 0})
        .OnComplete([self] {
            if (map2_fish* m = self.get()) m->done();
        });
}

// The fish go back first, while the group still holds the list of them.
void map2_fish::done() {
    ClearFishs();
    Despawn(transform());
}

// Drops the curved path and heads straight for the same end point at a higher pace. The new move
// needs its own call to done, since the killed path will not finish and bring the school home.
void map2_fish::SpeedUp() {
    Map_Mid_Items::SpeedUp();
    engine::Tweens::Kill(transform());
    const Vector3 p = transform().position();
    const float dist = std::hypot(p.x - posEnd.x, p.y - posEnd.y);
    const float across = static_cast<float>(engine::Screen::width() + 2 * offsetX);
    engine::Ref<map2_fish> self(this);
    // The time is the share of the crossing still ahead, divided by speedPower. With 1540 of 3080
    // left, origTime 20 and speedPower 2, that is 20 * 0.5 / 2 = 5 seconds.
    engine::Tweens::Move(transform(), V(posEnd), origTime * (dist / across) / speedPower)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self] {
            if (map2_fish* m = self.get()) m->done();
        });
    for (auto& f : _fishs)
        if (fish* x = f.get()) x->setSpeed(speedPower * 0.5f);
}

void map2_fish::ClearFishs() {
    for (auto& f : _fishs)
        if (fish* x = f.get()) Despawn(x->transform());
    _fishs.clear();
}

// ---- clouds ----------------------------------------------------------------------------------

void map1_cloud::Awake() {
    if (engine::Transform* ring = transform().Find("Ring")) _cloudTrans = ring;
    // Emptied so that InitMapItems fills the list from this copy's own ring.
    _clouds.clear();
}

void map1_cloud::OnEnable() {
    engine::Transform* t = _cloudTrans.get();
    if (!t) return;
    engine::Tweens::Kill(*t);
    // One full turn per origTime, so 60 seconds means 6 degrees a second. Incremental loops go on
    // from the angle reached, which keeps the turning free of jumps.
    engine::Tweens::BlendableLocalRotateBy(*t, Vector3{0, 0, 360}, origTime)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void map1_cloud::InitMapItems(int dir) {
    Map_Mid_Items::InitMapItems(dir);
    engine::Transform* t = _cloudTrans.get();
    if (!t) return;
    // Gathered on the first call only; passing true takes in inactive children too.
    if (_clouds.empty())
        for (engine::SpriteRenderer* r :
             t->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            _clouds.emplace_back(r);
    t->localEulerAngles = Vector3{0, 0, 0};
    engine::Tweens::BlendableLocalRotateBy(*t, Vector3{0, 0, 360}, origTime)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

// Adds a short extra turn when the map is scrolled. It is a blendable tween so that it adds to the
// endless rotation and does not replace it.
void map1_cloud::AddSpeed(float distance) {
    Map_Mid_Items::AddSpeed(distance);
    engine::Transform* t = _cloudTrans.get();
    if (distance == 0 || !t) return;
    // With scale 1, duration 0.5 and origTime 60, a distance of 100 gives 100 * 240 * 0.5 / 60 /
    // 60, about 3.3 degrees.
    engine::Tweens::BlendableLocalRotateBy(
        *t, Vector3{0, 0, distance * 240 * _distanceScale * _duration / origTime / 60}, _duration)
        .SetEase(_rotateCurve);
}

// ---- dust ------------------------------------------------------------------------------------

void dust::Awake() {
    if (engine::Transform* mote = transform().Find("Mote")) {
        _dustTrans = mote;
        _dustImg = mote->gameObject().GetComponent<engine::SpriteRenderer>();
    }
}

void dust::OnEnable() {
    scale = Vector2{1, 1};
    const int r = M_Functions::RandomInt(100);
    // Kept as a field and used twice below, so that the scale range and the picture agree.
    big = r < 30;
    scale = scale * (big ? U(2.0f, 3.0f) : U(0.8f, 1.5f));
    transform().localScale = Vector3{scale.x, scale.y, 1};
    if (engine::SpriteRenderer* s = _dustImg.get()) {
        s->sprite = _dustSprites[big ? 0 : 1];
        s->color = engine::Color{1, 1, 1, U(0.5f, 1.0f)};
    }
    // The mote moves within its root, so a reused one has to be brought back to the middle.
    if (engine::Transform* t = _dustTrans.get()) t->localPosition = Vector3{0, 0, 0};
}

// Sets off the mote's own movements inside the group: a flicker in alpha, a vertical drift, a
// sideways drift and a spin. Call it once the mote is enabled, because the timings depend on the
// scale drawn in OnEnable.
void dust::InitDust(int dir) {
    engine::Transform* t = _dustTrans.get();
    if (!t) return;
    engine::Tweens::Kill(*t);
    if (engine::SpriteRenderer* s = _dustImg.get())
        engine::Tweens::Fade(*s, U(0.3f, 0.8f), U(3.0f, 8.0f)).SetLoops(-1, engine::LoopType::Yoyo);
    const float sx = transform().localScale.x;
    engine::Tweens::LocalMove(*t,
                              t->localPosition + Vector3{0, static_cast<float>(I(-150, 150)), 0},
                              _defaultDuration * U(0.8f, 1.2f) * sx)
        .SetEase(_selfMoveCurve)
        .SetLoops(-1, engine::LoopType::Restart);
    // The sideways pace depends on size: at scale 1 and dir 1 it is -6000 local units over 400
    // seconds, or 15 a second. Above scale 2.2 the sign flips. Multiplying both distance and time
    // by 100 keeps the pace while putting the end far beyond the group's stay.
    engine::Tweens::BlendableLocalMoveBy(
        *t, Vector3{-static_cast<float>(dir) * (2.2f - sx) * 50 * 100, 0, 0},
        _defaultDuration * 100);
    setSpeed(1);
}

void dust::setSpeed(float power) {
    engine::Transform* t = _dustTrans.get();
    // Zero power would divide by zero in the turn time below.
    if (!t || power == 0) return;
    // The time for one turn grows with the size: with origSpeed 6 and power 1, a mote of scale 2
    // takes 12 seconds.
    engine::Tweens::BlendableLocalRotateBy(*t, Vector3{0, 0, 360},
                                           origSpeed / power * transform().localScale.x)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

// Here distance is an angle in degrees, which map3_dust::AddSpeed derives from its own shift.
void dust::AddSpeed(float duration, float distance) {
    if (engine::Transform* t = _dustTrans.get())
        engine::Tweens::BlendableLocalRotateBy(*t, Vector3{0, 0, distance}, duration)
            .SetEase(_addRotateCurve);
}

// Places the group off one side, fills it with motes and lets it drift across. Unlike the fish,
// its end is set by a timer and not by the move completing.
void map3_dust::InitMapItems(int dir) {
    Map_Mid_Items::InitMapItems(dir);
    if (width == 0 || height == 0) {
        width = engine::Screen::width();
        height = engine::Screen::height();
    }
    if (posCenter.x == 0 && posCenter.y == 0)
        posCenter = Vector2{0, static_cast<float>(height) * 0.25f};
    const float edge = static_cast<float>(width) * 0.5f + static_cast<float>(offsetX);
    posStart =
        posCenter + Vector2{edge * static_cast<float>(dir), -0.05f * static_cast<float>(height)};
    count = 10 + M_Functions::RandomInt(5);
    _dusts.clear();
    transform().SetPosition(V(posStart));
    for (int i = 0; i < count; ++i) {
        const Vector3 at = transform().position() + Vector3{static_cast<float>(I(-360, 360)),
                                                            static_cast<float>(I(-180, 180)), 0};
        engine::Transform* t = PoolMaster::GetInstance().SpawnItem(PoolType::map_dust, at, {});
        if (!t) continue;
        PoolMaster::GetInstance().SetFollowTarget(t, &transform(), true);
        if (auto* d = t->gameObject().GetComponent<dust>()) {
            d->InitDust(dir);
            _dusts.emplace_back(d);
        }
    }
    engine::Tweens::Kill(transform());
    const float across = static_cast<float>(engine::Screen::width() + 2 * offsetX);
    // Distance and time are both a hundredfold, so the group never reaches the end of this move
    // while on show. A width of 1080 and origTime 20 give 3080 / 20 = 154 units a second before
    // the random factor.
    engine::Tweens::LocalMove(transform(),
                              transform().localPosition +
                                  Vector3{-static_cast<float>(dir) * across * 100, 0, 0},
                              origTime * 100 * U(0.8f, 1.2f));
    engine::Ref<map3_dust> self(this);
    // The motes drift for nine tenths of origTime and fade during the last tenth: with 20 seconds,
    // the fade starts at 18 and the group returns to the pool at 20. Each stage checks self again,
    // as the group may be gone by then.
    Common_Expand::delayCall(
        this,
        [self] {
            map3_dust* m = self.get();
            if (!m) return;
            for (auto& d : m->_dusts)
                if (dust* x = d.get())
                    MyDotweenAdd::FadeSpriteTo(&x->gameObject(), 0.0f, m->origTime * 0.1f,
                                               engine::Ease::Linear);
            Common_Expand::delayCall(
                m,
                [self] {
                    if (map3_dust* n = self.get()) {
                        n->ClearDusts();
                        Despawn(n->transform());
                    }
                },
                m->origTime * 0.1f);
        },
        origTime * 0.9f);
}

void map3_dust::AddSpeed(float distance) {
    Map_Mid_Items::AddSpeed(distance);
    if (distance == 0) return;
    // Set before the loop, which turns the motes by it. At the default scale and duration with
    // origTime 20, a distance of 400 shifts the group by 10 and turns each mote by 2 degrees.
    addDistance = _distanceScale * distance * _duration / origTime;
    engine::Tweens::BlendableLocalMoveBy(transform(), Vector3{-addDistance, 0, 0}, _duration)
        .SetEase(_moveCurve);
    for (auto& d : _dusts)
        if (dust* x = d.get()) x->AddSpeed(_duration, _rotPower * addDistance);
}

void map3_dust::ClearDusts() {
    for (auto& d : _dusts)
        if (dust* x = d.get()) Despawn(x->transform());
    _dusts.clear();
}

// ---- the bottom cloud ------------------------------------------------------------------------

void map1_bottom_cloud::Awake() {
    if (engine::Transform* c = transform().Find("Cloud")) _cloudTrans = c;
}

void map1_bottom_cloud::OnEnable() {
    width = engine::Screen::width();
    height = engine::Screen::height();
    if (engine::Transform* t = _cloudTrans.get()) {
        t->localPosition = V(_origPos);
        // Hidden at first; fly shows the cloud when a crossing begins.
        t->gameObject().SetActive(false);
    }
    // Enabling again must not leave a second fly loop moving the same cloud.
    if (routine_) StopCoroutine(routine_);
    routine_ = StartCoroutine(fly());
}

// Repeats for as long as the cloud exists: pick a size and two heights, cross from right to left,
// hide, wait. The first crossing comes one second after enabling.
engine::Routine map1_bottom_cloud::fly() {
    co_await engine::WaitForSeconds{1.0f};
    for (;;) {
        engine::Transform* t = _cloudTrans.get();
        if (!t) co_return;
        t->gameObject().SetActive(true);
        const float k = U(2.5f, 6.0f);
        t->localScale = Vector3{k, k, 1};
        const float edge = static_cast<float>(width) * 0.5f + static_cast<float>(offsetX);
        const float h = static_cast<float>(height);
        posStart = Vector2{edge, U(0, 0.2f * h)};
        posEnd = Vector2{-edge, U(0, 0.2f * h)};
        t->localPosition = V(posStart);
        engine::Tweens::Kill(*t);
        lastCrossing = flyTime * U(0.75f, 1.5f);
        // The callback needs only the cloud's transform, so it holds a Ref to that and not to this
        // component.
        engine::Ref<engine::Transform> tr(t);
        engine::Tweens::LocalPath(*t, PathPoints(posStart, posEnd), lastCrossing,
                                  engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
            .SetLookAt(1, Vector3{1, 0, 0})
            .SetEase(engine::Ease::Linear)
            .OnComplete([tr] {
                if (engine::Transform* x = tr.get()) x->gameObject().SetActive(false);
            });
        // The pause is counted from the start of the crossing, so it must not be shorter. With
        // flyTime 15 a crossing takes 11.25 to 22.5 seconds and the pause 22.5 to 25.5, which lets
        // the cloud arrive before the next round moves it.
        lastPause = flyTime * U(1.5f, 1.7f);
        co_await engine::WaitForSeconds{lastPause};
    }
}

// ---- the lock cloud and the decor cloud --------------------------------------------------------

void Map_LockCloud::Awake() {
    _trans = &transform();
    // The factors are static and -1 means not yet computed, so the first lock cloud to wake fills
    // them in for the others. They store reciprocals of the range, while Update reads the range
    // itself afresh.
    if (_posCalFactor < 0) {
        const ValMinMax& r = Vals::Inst()._mapCloudBackRange;
        // This is 1 / 2800, the distance Update measures against.
        _posCalFactor = 0.00035714285;
        _posXCalFactor = 1.0 / (r._max - r._min);
        _posXEndFactor = 1.0 / r._min;
    }
    for (engine::MeshRenderer* m : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        _renderList.emplace_back(m);
    if (engine::Text* t = Text_Describe.get()) {
        Common_Expand::SetFont(t);
        t->text = LanguageManager::GetGameText(LanguageText::NewChapter);
    }
}

void Map_LockCloud::Start() {
    // Update overwrites localPosition, so the original place is kept here as its fixed reference.
    // Whoever creates the cloud has to position it before Start.
    _startPos = transform().localPosition;
    if (engine::Canvas* c = m_canvas.get()) c->overrideSorting = true;
}

// Switches the children and not the object itself, which has to stay active for Update to run and
// show them again.
void Map_LockCloud::setChildrenActive(bool active) {
    for (int i = 0; i < transform().childCount(); ++i) {
        GameObject& c = transform().GetChild(i)->gameObject();
        if (c.activeSelf() != active) c.SetActive(active);
    }
}

// Recomputes the place from the scroll value and the fixed start, without building on the last
// frame, so scrolling back retraces the same course.
void Map_LockCloud::Update() {
    MapsManager* map = MapsManager::_inst.get();
    if (!map) return;
    const double S = map->Scroll_Y;
    const double a = S + 2800;
    const double d = static_cast<double>(_startPos.y) - a;
    // Leaves the cloud visible while its start lies more than -200 and at most 1800 above
    // Scroll_Y. It also keeps d negative, so the power below gets a positive base.
    if (d > -1000 || d <= -3000) {
        setChildrenActive(false);
        return;
    }
    setChildrenActive(true);
    const ValMinMax& r = Vals::Inst()._mapCloudBackRange;
    const double p =
        std::pow(-(d * _posCalFactor), static_cast<double>(Vals::Inst()._mapCloudPosCurve));
    // With a curve of 1 and d at -1400, p is 0.5 and y comes out at Scroll_Y + 2800 - 128 - 1400,
    // which is Scroll_Y + 1272.
    const double y = a - 128 - 2800 * p;
    const double rel = y - S;
    const double q = p * _startPos.x;
    double x;
    // Sideways there are three zones by height above the scroll. Above the range x is the start x
    // scaled by p; inside it x eases to 0, reached at r._min; below it a curve with a fifth of
    // that width takes over, also from 0. The pieces meet at both limits, so the cloud does not
    // jump.
    if (rel > r._max)
        x = q;
    else if (rel > r._min)
        x = q - q * std::pow(1 - (rel - r._min) * _posXCalFactor, 1.2);
    else {
        const double q2 = 0.2 * q;
        const double e = rel * _posXEndFactor;
        x = q2 * e * e - q2;
    }
    // Depth follows height at a thousandth, so clouds at different heights also differ in z.
    _rPos = Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(0.001 * y)};
    transform().localPosition = _rPos;
}

// Fades the caption over 2.4 seconds and then destroys the whole cloud; without a caption there is
// nothing to wait for and it goes at once.
void Map_LockCloud::CloudOut() {
    engine::Ref<Map_LockCloud> self(this);
    if (engine::Text* t = Text_Describe.get())
        engine::Tweens::Fade(*t, 0.0f, 2.4f).SetEase(engine::Ease::InQuad).OnComplete([self] {
            if (Map_LockCloud* m = self.get()) engine::Destroy(m->gameObject());
        });
    else
        engine::Destroy(gameObject());
}

void cloud::Awake() {
    _render = GetComponent<engine::SpriteRenderer>();
    _anim = GetComponent<engine::Animation>();
}

void cloud::OnEnable() {
    // Replaces the template's fixed alpha of 0.85, so the clouds of one ring differ a little.
    if (engine::SpriteRenderer* r = _render.get()) r->color = engine::Color{1, 1, 1, U(0.7f, 1.0f)};
}
