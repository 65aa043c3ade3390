/*
 * Shows a list of collected rewards as icons that fly from a common start point to computed places
 * and fade out. Create clones the template, but nothing plays until Init is called: it builds the
 * lines at zero scale and starts ShowRoutine. That routine first waits for the gift box if one was
 * asked for, then runs the tweens, waits them out, calls back and destroys the pop-up. The flag
 * _isShowGiftPack links the box's animation event to the waiting routine, and the curves read with
 * the template shape the motion.
 */
#include "ui/RewardClaimPopup.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

// MakeLine uses the numeric reward type as the index into the sprites made from this list, so the
// order here must follow the enum. Inserting a name in the middle would shift the pictures of all
// later types. RoleSkin needs no entry, as its sprite comes with the data.
const char* const kSpriteNames[] = {
    "Gold",         "Lollipop",   "Rocket",           "FlyingSaucer", "Heart",  "FreeHeart",
    "FreeLollipop", "FreeRocket", "FreeFlyingSaucer", "Item_0",       "Item_1", "Item_2",
    "Item_3",       "Item_4",     "Item_5",           "ValentineDay", "NoAds"};

// Fills the easing curves from one JSON object keyed by the field names. Problems are logged and
// not thrown, and a missing curve does not stop the others from being read.
void ReadCurves(RewardClaimPopup& p) {
    auto text = engine::Resources::LoadText(RewardClaimPopup::kCurves);
    if (!text) {
        engine::Debug::LogError("reward claim: no curves at LevelRes/RewardClaimPopup/Curves");
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so is caught by the check below.
    const nlohmann::json j = nlohmann::json::parse(text->text, nullptr, false);
    if (!j.is_object()) {
        engine::Debug::LogError("reward claim: the curves are not a JSON object");
        return;
    }
    const std::pair<const char*, engine::AnimationCurve*> curves[] = {
        {"_scaleXCur", &p._scaleXCur}, {"_scaleYCur", &p._scaleYCur},
        {"_posXCur", &p._posXCur},     {"_posYCur", &p._posYCur},
        {"_alphaCur", &p._alphaCur},   {"_alphaAllCur", &p._alphaAllCur},
        {"_rotateCur", &p._rotateCur}};
    for (const auto& [name, curve] : curves) {
        std::string error;
        auto it = j.find(name);
        // A missing key is logged with an empty reason, because FromJson is then not called and
        // sets no error text.
        if (it == j.end() || !engine::AnimationCurve::FromJson(*it, *curve, &error))
            engine::Debug::LogError(std::string("reward claim: curve ") + name + ": " + error);
    }
}

} // namespace

void RewardClaimPopup::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 400);
        auto& p = root.AddComponent<RewardClaimPopup>();
        p._canvasGroup = &root.AddComponent<engine::CanvasGroup>();
        engine::GameObject& dim = WidgetKit::MakePanel(root.transform(), "Curtain", {0, 0},
                                                       {1080, 1920}, engine::Color{0, 0, 0, 0.55f});
        engine::GameObject& effects = WidgetKit::MakePanel(
            dim.transform(), "Effects", {0, 330}, {900, 500}, engine::Color{1, 0.95f, 0.6f, 0.35f});
        // The glow is decoration only, so it must not catch taps.
        effects.GetComponent<engine::Image>()->raycastTarget = false;
        p._effectGos = &effects;
        engine::GameObject& par = engine::GameObject::Create("Rewards", &dim.transform());
        par.AddComponent<engine::RectTransform>().sizeDelta = {1080, 1920};
        p._rewardItemPar = &par;
        engine::GameObject& start = engine::GameObject::Create("Start", &dim.transform());
        // Only a marker: MakeLine copies its local position to each new line. That works because
        // the marker and the parent of the lines are both children of the curtain, and that parent
        // is given no offset.
        start.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, -100});
        p._startGo = &start;
        engine::GameObject& box = engine::GameObject::Create("GiftPack", &dim.transform());
        box.AddComponent<engine::RectTransform>().sizeDelta = {400, 400};
        auto& sk = box.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load(kGiftSkeleton);
        p.giftPack = &sk;
        for (const char* name : kSpriteNames)
            p._rewardSprite.push_back(engine::Sprite::Create(name, engine::Vector2{160, 160}));
        ReadCurves(p);
    });
}

// Registers the template on first use. The caller has to follow up with Init, since that is what
// starts the show and, through it, the pop-up's removal.
RewardClaimPopup* RewardClaimPopup::Create() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    engine::GameObject& go = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    return go.GetComponent<RewardClaimPopup>();
}

std::string RewardClaimPopup::LineText(RewardClaimItemType type, int number) {
    using T = RewardClaimItemType;
    switch (type) {
    case T::FreeHeart:
    case T::FreeLollipop:
    case T::FreeRocket:
    case T::FreeFlyingSaucer: {
        // Minutes shown as hours, as a plain decimal number: 90 -> 1.5h, 60 -> 1h.
        char buf[32];
        // %g drops trailing zeros and keeps six significant digits, so 1440 minutes give "24h" and
        // 100 minutes give "1.66667h".
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(number) / 60.0);
        return std::string(buf) + "h";
    }
    case T::Item_0:
    case T::Item_1:
    case T::Item_2:
    case T::Item_3:
    case T::Item_4:
    case T::Item_5:
    case T::NoAds:
        return "";
    default:
        return "x" + std::to_string(number);
    }
}

// Spreads the lines evenly around x 0. One line sits in the middle, two sit at -175 and 175, and
// from three on the spacing is 300 with the two outer lines lowered to form an arch.
engine::Vector2 RewardClaimPopup::TargetPosition(int n, int i) {
    if (n <= 1) return {0, 420};
    if (n == 2) return {-175.0f + 350.0f * static_cast<float>(i), 420};
    // For n = 3 this gives x = -300, 0 and 300, with y = 265, 420 and 265. For n = 4 it gives
    // -450, -150, 150 and 450, with the middle two at 420.
    const float x = -150.0f * static_cast<float>(n - 1) + 300.0f * static_cast<float>(i);
    return {x, i == 0 || i == n - 1 ? 265.0f : 420.0f};
}

// Builds one line with its icon and text and leaves it at the start point, unseen; ShowRoutine
// moves it later, using the position stored in _toPos.
engine::GameObject& RewardClaimPopup::MakeLine(const RewardClaimItemData& data,
                                               engine::Vector2 target) {
    engine::GameObject& line =
        engine::GameObject::Create("RewardClaimItem", &_rewardItemPar->transform());
    auto& rt = line.AddComponent<engine::RectTransform>();
    rt.sizeDelta = {260, 260};
    auto& item = line.AddComponent<RewardClaimItem>();
    item._canvasGroup = &line.AddComponent<engine::CanvasGroup>();
    engine::GameObject& icon = WidgetKit::MakePanel(line.transform(), "Icon", {0, 30}, {160, 160},
                                                    engine::Color{1, 1, 1, 1});
    item._rewardImage = icon.GetComponent<engine::Image>();
    item._rewardText = &WidgetKit::MakeText(line.transform(), "Text", "", {0, -90}, {260, 70}, 52);
    using T = RewardClaimItemType;
    engine::Image& img = *item._rewardImage;
    if (data.type == T::RoleSkin) {
        img.sprite = data.param; // kept at its set size
    } else {
        const auto at = static_cast<std::size_t>(data.type);
        // A type beyond the sprite list, or one with an empty sprite, is logged but keeps its
        // line, so the text still shows and the lists stay aligned.
        if (at < _rewardSprite.size() && _rewardSprite[at]) {
            img.sprite = _rewardSprite[at];
            img.SetNativeSize();
        } else {
            engine::Debug::LogError("reward claim: no icon for kind " +
                                    std::to_string(static_cast<int>(data.type)));
        }
    }
    // The factors act on top of the size set above: a 160 wide icon shows at 120 for Heart, 104
    // for the items and about 35 for NoAds. The range test relies on Item_0 to Item_5 being
    // consecutive in the enum.
    float scale = 1;
    if (data.type == T::Heart) scale = 0.75f;
    if (data.type >= T::Item_0 && data.type <= T::Item_5) scale = 0.65f;
    if (data.type == T::NoAds) scale = 0.22f;
    icon.transform().localScale = engine::Vector3{scale, scale, 1};
    item._rewardText->text = LineText(data.type, data.number);
    if (engine::GameObject* s = _startGo.get())
        line.transform().localPosition = s->transform().localPosition;
    // Zero scale in x and y hides the line until the scale tweens run, which may be a good while
    // later when a gift box plays first.
    line.transform().localScale = engine::Vector3{0, 0, 1};
    (void)target;
    if (data.type == T::NoAds) {
        engine::Ref<engine::GameObject> ref(&line);
        // The line may be gone when the delay ends, so the callback holds a Ref and checks it
        // before using the line.
        Common_Expand::delayCall(
            this,
            [ref] {
                engine::GameObject* l = ref.get();
                if (!l) return;
                PoolMaster& pool = PoolMaster::GetInstance();
                engine::Transform* fx =
                    pool.SpawnItem(PoolType::FX_tangguo_loop, l->transform().localPosition, {});
                if (!fx) return;
                fx->SetParent(&l->transform(), false);
                fx->localScale = engine::Vector3{270, 270, 250};
                engine::Ref<engine::GameObject> fxRef(&fx->gameObject());
                // The effect hangs under the line and would be destroyed along with it, so it goes
                // back to the pool first. With a time of 0.5 and no gift box it returns at about
                // 0.3 + 2 = 2.3 s, while the pop-up lasts 2.5 s. If it is already gone, the empty
                // Ref skips the return.
                engine::Tweens::DelayedCall(2.0f, [fxRef] {
                    if (engine::GameObject* g = fxRef.get())
                        PoolMaster::GetInstance().DespawnItem(&g->transform());
                });
            },
            0.3f);
    }
    return line;
}

// Takes over the data, lays out the lines and starts the show. The box and the glow are hidden
// first, because ShowRoutine turns each on when its turn comes.
void RewardClaimPopup::Init(std::vector<RewardClaimItemData> rewardClaimItemDatas,
                            CallBack callBack, float time, bool isShowGiftPack) {
    if (engine::SkeletonGraphic* g = giftPack.get()) g->gameObject().SetActive(false);
    if (engine::GameObject* e = _effectGos.get()) e->SetActive(false);
    _rewardClaimItemDatas = std::move(rewardClaimItemDatas);
    // An empty callback does not clear one that was set before.
    if (callBack) _callBack = std::move(callBack);
    _time = time;
    _isShowGiftPack = isShowGiftPack;
    const int n = static_cast<int>(_rewardClaimItemDatas.size());
    // _rewardGos and _toPos run in parallel: ShowRoutine reads entry i of both, so they must be
    // cleared and filled together.
    _rewardGos.clear();
    _toPos.clear();
    for (int i = 0; i < n; ++i) {
        _toPos.push_back(TargetPosition(n, i));
        _rewardGos.emplace_back(
            &MakeLine(_rewardClaimItemDatas[static_cast<std::size_t>(i)], _toPos.back()));
    }
    // Started last, because the routine reads the lists, the time and the gift flag set above.
    _co = StartCoroutine("ShowRoutine", ShowRoutine());
}

void RewardClaimPopup::Start() {
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->worldCamera = engine::Camera::main();
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("VictoryCollectionsShow");
    _started = true;
}

void RewardClaimPopup::Update() {
    // The box fades with the pop-up.
    if (!_isShowGiftPack) return;
    if (engine::SkeletonGraphic* g = giftPack.get(); g && _canvasGroup)
        g->skeleton().color.a = _canvasGroup->alpha;
}

void RewardClaimPopup::OnDestroy() {
    // A pop-up taken away early never calls back: its routine ends with it.
    if (_co) StopCoroutine(_co);
}

// Runs the whole show in order: optional gift box, flight and fade of the lines, callback,
// removal. It ends early only when OnDestroy stops it.
engine::Routine RewardClaimPopup::ShowRoutine() {
    if (_isShowGiftPack) {
        if (engine::SkeletonGraphic* g = giftPack.get(); g && g->valid()) {
            g->gameObject().SetActive(true);
            engine::Ref<RewardClaimPopup> self(this);
            try {
                engine::TrackEntry& rc = g->state().SetAnimation(0, "RC2", false);
                // The sound belongs to the end of the first clip, so the listener sits on that
                // clip's track entry and not on the whole animation state.
                rc.Complete.AddListener([](engine::TrackEntry&) {
                    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("Secret_Gift");
                });
                // Queued behind the opening clip on the same track; the last one loops, so the box
                // keeps moving for as long as it is shown.
                g->state().AddAnimation(0, "dakailibaoxiaoguo", false, 0);
                g->state().AddAnimation(0, "dakaijibaodaiji", true, 0);
            } catch (const std::invalid_argument& e) {
                engine::Debug::LogError(e.what());
            }
            // The skeleton's "daoju" event marks the moment when the rewards come out. Clearing
            // the flag here is what releases the loop below, so renaming the event in the asset
            // would keep the lines from appearing.
            g->state().Event.AddListener(
                [self](engine::TrackEntry&, const engine::SkeletonEvent& e) {
                    if (RewardClaimPopup* p = self.get(); p && e.name == "daoju")
                        p->_isShowGiftPack = false;
                });
        }
        while (_isShowGiftPack)
            co_await engine::NextFrame{};
    }
    if (engine::GameObject* e = _effectGos.get()) e->SetActive(true);
    // Length of one line's flight in seconds: a time of 0.5 gives 2.3 s.
    const float T = 4.6f * _time;
    for (std::size_t i = 0; i < _rewardGos.size(); ++i) {
        engine::GameObject* line = _rewardGos[i].get();
        if (!line) continue;
        // A small random delay keeps the lines from moving in lockstep. Its upper bound of 0.2 is
        // the same 0.2 added to the group fade and to the final wait, so the latest line can still
        // finish.
        const float delay = engine::Random::Range(0.0f, 0.2f);
        engine::Transform& t = line->transform();
        const engine::Vector2 to = _toPos[i];
        // The x and y parts are separate tweens so that each can follow its own curve, which
        // allows squashing and curved paths. SetLink ties every tween to its line, so none goes on
        // driving a destroyed object.
        engine::Tweens::ScaleX(t, 1, T).SetEase(_scaleXCur).SetDelay(delay).SetLink(*line);
        engine::Tweens::ScaleY(t, 1, T).SetEase(_scaleYCur).SetDelay(delay).SetLink(*line);
        engine::Tweens::LocalMoveX(t, to.x, T).SetEase(_posXCur).SetDelay(delay).SetLink(*line);
        engine::Tweens::LocalMoveY(t, to.y, T).SetEase(_posYCur).SetDelay(delay).SetLink(*line);
        if (auto* g = line->GetComponent<engine::CanvasGroup>())
            engine::Tweens::Fade(*g, 0, T).SetEase(_alphaCur).SetDelay(delay).SetLink(*line);
        // The tilt is 8 degrees to a randomly chosen side.
        const float angle = engine::Random::Range(0, 2) == 0 ? 8.0f : -8.0f;
        engine::Tweens::LocalRotate(t, engine::Vector3{0, 0, angle}, T)
            .SetEase(_rotateCur)
            .SetDelay(delay)
            .SetLink(*line);
    }
    if (engine::CanvasGroup* g = _canvasGroup.get())
        engine::Tweens::Fade(*g, 0, T + 0.2f).SetEase(_alphaAllCur).SetLink(*this);
    // The two waits add up to T + 0.2, the length of the group fade: for T = 2.3 that is 1.15 +
    // 1.35 = 2.5 s.
    co_await engine::WaitForSeconds{T * 0.5f};
    co_await engine::WaitForSeconds{T * 0.5f + 0.2f};
    // The local copy keeps the function alive while it runs, even if the callback assigns a new
    // _callBack. The list is passed by reference to a member, so a receiver that needs it after
    // the pop-up is gone must copy it.
    CallBack cb = _callBack;
    if (cb) cb(_rewardClaimItemDatas);
    engine::Destroy(&gameObject());
}
