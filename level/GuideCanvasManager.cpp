/*
 * Shows one step of a level's guide: a dark overlay with a window left open by four masks, a
 * speech bubble, an optional finger and shining board objects. InitGuideCanvas lays this out from
 * M_GuideInfo and can run again on the same object for a later step. EndMod selects how the step
 * ends: OnButtonClick for taps on overlay parts, the polling in Update for some levels, or a swap
 * on the board. The first two report to LevelManager::GuideOver. DialogBack folds the bubble away
 * between steps, and EndGuide marks the level's guide as ended and destroys the object.
 */
#include "level/GuideCanvasManager.h"

#include <algorithm>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/M_ItemType.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/TapHint.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "level/LevelSignals.h"
#include "rules/PassDoorPair.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/ExtendBlock.h"
#include "mechanics/IceBearManager.h"
#include "mechanics/MacaroonManager.h"
#include "mechanics/belts/PassDoor.h"
#include "mechanics/belts/PassLine.h"
#include "mechanics/pudding/PuddingMechineManager.h"
#include "mechanics/gum/TataGum.h"
#include "foundation/widgets/WidgetKit.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// InitGuideCanvas uses half of these sizes, 1200 and 1800, and the width 2400 as plain numbers for
// the masks, so a change here needs the same change there.
constexpr float kOverlayW = 2400, kOverlayH = 3600;

engine::RectTransform* RectOf(engine::Transform* t) {
    return t && t->isRect() ? static_cast<engine::RectTransform*>(t) : nullptr;
}

engine::RectTransform& Rect(GameObject& go) {
    if (engine::RectTransform* rt = RectOf(&go.transform())) return *rt;
    return go.AddComponent<engine::RectTransform>();
}

void Place(engine::RectTransform* rt, Vector2 pos, Vector2 size) {
    if (!rt) return;
    rt->sizeDelta = size;
    rt->localPosition = Vector3{pos.x, pos.y, rt->localPosition.z};
}

void Play(engine::SkeletonAnimation* sk, const char* name, bool loop) {
    if (sk && sk->valid() && sk->skeletonData->FindAnimation(name))
        sk->state().SetAnimation(0, name, loop);
}

const char* Playing(engine::SkeletonAnimation* sk) {
    // An empty string stands for no valid skeleton or nothing on track 0, so the caller can
    // compare without a null test.
    if (!sk || !sk->valid()) return "";
    engine::TrackEntry* e = sk->state().GetCurrent(0);
    return e ? e->animationName().c_str() : "";
}

engine::SkeletonAnimation* FingerAnim(GameObject* finger) {
    if (!finger) return nullptr;
    engine::Transform* child = finger->transform().Find("Finger");
    GameObject& holder = child ? child->gameObject() : *finger;
    return holder.GetComponentInChildren<engine::SkeletonAnimation>(true);
}

} // namespace

// ---- the template ----------------------------------------------------------------------------

void GuideCanvasManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 200);
        GameObject& node = GameObject::Create("Node", &root.transform());
        Rect(node);
        GameObject& scaler = GameObject::Create("Scaler_NO", &node.transform());
        Rect(scaler).sizeDelta = Vector2{kOverlayW, kOverlayH};
        const engine::Color dark{0, 0, 0, 0.7f};
        // The masks hang under this window, so placing it moves them too, and their positions are
        // relative to its centre. FindParts looks the parts up by these names.
        GameObject& window = WidgetKit::MakePanel(scaler.transform(), "Image_Active", {0, 0},
                                                  {480, 480}, engine::Color{0, 0, 0, 0});
        for (const char* mask : {"Image_Right", "Image_Left", "Image_Up", "Image_Down"})
            WidgetKit::MakePanel(window.transform(), mask, {0, 0}, {0, 0}, dark);
        WidgetKit::MakePanel(scaler.transform(), "Image_Button", {0, 0}, {400, 400},
                             engine::Color{0, 0, 0, 0});
        GameObject& hero = GameObject::Create("HeroUI", &scaler.transform());
        Rect(hero).localPosition = Vector3{-300, -900, 0};
        GameObject& bubble = WidgetKit::MakePanel(hero.transform(), "GuideText", {300, 350},
                                                  {800, 400}, engine::Color{1, 1, 1, 1});
        // Bubble and text let touches through, so a tap on them can still reach the part behind
        // that ends the step.
        bubble.GetComponent<engine::Image>()->raycastTarget = false;
        engine::Text& text = WidgetKit::MakeText(bubble.transform(), "Text", "", {0, 0}, {760, 200},
                                                 44, engine::Color{0.1f, 0.1f, 0.2f, 1});
        text.raycastTarget = false;
        // Shown for the steps that any tap ends; the bubble is the text's height plus 200.
        TapHint::Make(bubble.transform(), {0, -150}, 760, engine::Color{0.4f, 0.4f, 0.5f, 1});
        GameObject& finger = GameObject::Create("FingerRoot", &scaler.transform());
        Rect(finger);
        GameObject& hand = GameObject::Create("Finger", &finger.transform());
        hand.AddComponent<engine::SkeletonAnimation>();
        root.AddComponent<GuideCanvasManager>().m_Finger = &finger;
    });
}

// ---- the step --------------------------------------------------------------------------------

void GuideCanvasManager::Awake() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The ratio is capped at 0.62 and falls back to 0.5625 when the height is 0; FingerPoint
    // divides by it.
    HeightRate = std::min(h > 0 ? w / h : 0.5625f, 0.62f);
    // Maps a level number to what its guide points at. Zero or more selects a case in
    // CheckItemInActiveZone, where 0 is shared by several levels and split by level number. A
    // negative value marks a guide for a tool and is sent out with its sign flipped, so level 7
    // sends 1.
    m_GuildeTypeDic = {
        {6, 22},    {7, -1},   {9, 15},    {10, -2},  {11, 36},  {15, 30},  {16, -3},  {21, 2},
        {31, 26},   {41, 55},  {51, 44},   {61, 38},  {71, 61},  {81, 37},  {91, 3},   {101, 34},
        {121, 35},  {141, 8},  {161, 0},   {181, 68}, {201, 73}, {241, 69}, {281, 70}, {321, 71},
        {361, 103}, {401, 76}, {451, 100}, {501, 0},  {551, 0},  {601, 0},  {901, 81}, {1001, 84}};
}

void GuideCanvasManager::FindParts() {
    engine::Transform* scaler = transform().Find("Node/Scaler_NO");
    if (!scaler) return;
    RT_Active = RectOf(scaler->Find("Image_Active"));
    RT_Button = RectOf(scaler->Find("Image_Button"));
    if (engine::RectTransform* a = RT_Active.get()) {
        RT_Right = RectOf(a->Find("Image_Right"));
        RT_Left = RectOf(a->Find("Image_Left"));
        RT_Up = RectOf(a->Find("Image_Up"));
        RT_Down = RectOf(a->Find("Image_Down"));
    }
    m_Hero = scaler->Find("HeroUI");
    if (engine::Transform* hero = m_Hero.get()) {
        m_kTextBgRectTrans = hero->Find("GuideText");
        if (engine::Transform* t = hero->Find("GuideText/Text"))
            m_guideTextText = t->gameObject().GetComponent<engine::Text>();
    }
}

Vector2 GuideCanvasManager::WindowCentre() const {
    // Cell (4, 4) is the origin: WindowPos (6, 4) at a UnitScale of 160 gives (320, 0).
    // GamePosOffset is left out because InWindow compares with positions inside the board;
    // InitGuideCanvas adds it for the overlay.
    return (WindowPos - Vector2{4, 4}) * UnitScale;
}

void GuideCanvasManager::InitGuideCanvas(const M_GuideInfo& info, int) {
    // Coroutines of the previous step, such as the swaying bubble or a finger slide, would
    // otherwise go on against the new layout.
    StopAllCoroutines();
    isThisGuideOver = false;
    m_guideInfo = info;
    WindowPos = Vector2{info.WindowPos.x, info.WindowPos.y};
    WindowScale = Vector2{info.WindowScale.x, info.WindowScale.y};
    if (const LevelManager* lm = LevelManager::Instance.get()) UnitScale = lm->UnitScale;
    FindParts();
    LevelManager* lm = LevelManager::Instance.get();
    const int level = lm ? lm->MapCount : 0;

    Vector2 p = WindowCentre() + M_Functions::GamePosOffset;
    // A y below -10 is a marker, not a place: the window takes its centre from m_toolGuidePos. The
    // signal is sent before that position is read, so a listener that sets it is in time.
    if (WindowPos.y < -10) {
        auto kind = m_GuildeTypeDic.find(level);
        if (kind == m_GuildeTypeDic.end()) return; // left half built: no booster to point at
        if (M_GamePlay* gp = M_GamePlay::Instance.get())
            LevelSignals::toolGuideShown().Invoke(*gp, -kind->second);
        if (lm) p = lm->m_toolGuidePos;
    } else if (WindowPos.y > 10) {
        // Above the board: measured down from the overlay's own top edge (the screen's).
        const engine::RectTransform* own = RectOf(&transform());
        const float H = own ? own->sizeDelta.y : 1920.0f;
        // Keeps the distance to the top edge the same for each height, counted from a top at 1400:
        // a p.y of 1200 lies 200 below it, which gives 760 for H 1920 and 1000 for H 2400.
        p.y = H / 2 - (1400 - p.y);
    }

    const float w = WindowScale.x * UnitScale, h = WindowScale.y * UnitScale;
    Place(RT_Active.get(), p, {w, h});
    if (engine::RectTransform* r = RT_Right.get()) {
        // The side masks have the window's height and reach from its edge to the overlay's edge.
        // With p.x 200 and w 400 the right one is 1200 - 200 - 200 = 800 wide and centred 200 +
        // 400 = 600 from the window's centre, so it covers overlay x 400 to 1200.
        r->sizeDelta = Vector2{1200 - p.x - w / 2, h};
        r->localPosition = Vector3{w / 2 + r->sizeDelta.x / 2, 0, 0};
    }
    if (engine::RectTransform* r = RT_Left.get()) {
        r->sizeDelta = Vector2{p.x + 1200 - w / 2, h};
        r->localPosition = Vector3{-w / 2 - r->sizeDelta.x / 2, 0, 0};
    }
    if (engine::RectTransform* r = RT_Up.get()) {
        // The upper and lower masks span the whole width, so -p.x puts them back on the overlay's
        // middle. With p.y 300 and h 400 the upper one is 1300 high and covers overlay y 500 to
        // 1800.
        r->sizeDelta = Vector2{2400, 1800 - p.y - h / 2};
        r->localPosition = Vector3{-p.x, h / 2 + r->sizeDelta.y / 2, 0};
    }
    if (engine::RectTransform* r = RT_Down.get()) {
        r->sizeDelta = Vector2{2400, p.y + 1800 - h / 2};
        r->localPosition = Vector3{-p.x, -h / 2 - r->sizeDelta.y / 2, 0};
    }
    // The button is half a unit smaller in total, a quarter on each side, so a tap right at the
    // window's rim misses it.
    Place(RT_Button.get(), p, {w - UnitScale / 2, h - UnitScale / 2});

    if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->PLayGuideVoice();
    if (engine::Text* t = m_guideTextText.get()) t->text = info.GuideText;
    if (engine::Transform* bubble = m_kTextBgRectTrans.get())
        if (engine::Transform* hint = bubble->Find(TapHint::kName))
            hint->gameObject().SetActive(info.EndMod == 0);
    StartCoroutine(MoveDialogText());

    GameObject* finger = m_Finger.get();
    if (info.FingerMod == 0) {
        if (finger) finger->SetActive(false);
    } else if (finger) {
        finger->SetActive(true);
        if (engine::SkeletonAnimation* sk = FingerAnim(finger);
            sk && sk->valid() && !fingerBound_) {
            // The listener is added once per object, since this method can run for several steps
            // and each extra listener would answer the same completion again.
            fingerBound_ = true;
            engine::Ref<GuideCanvasManager> self(this);
            sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
                if (GuideCanvasManager* g = self.get()) g->OnFingerComplete(e);
            });
        }
        const Vector2 start = FingerPoint({info.FingerStartPos.x, info.FingerStartPos.y});
        finger->transform().localPosition = Vector3{start.x, start.y, 0};
        if (info.FingerMod == 2) StartCoroutine(FingerSlide());
    }

    CheckItemInActiveZone();

    // Which part takes the touches that end the step.
    engine::Image* window =
        RT_Active ? RT_Active->gameObject().GetComponent<engine::Image>() : nullptr;
    engine::Image* button =
        RT_Button ? RT_Button->gameObject().GetComponent<engine::Image>() : nullptr;
    // Both start closed to touches, so the target of an earlier step does not remain active; the
    // branches below open at most one of them.
    if (window) window->raycastTarget = false;
    if (button) button->raycastTarget = false;
    isUIEndMod = false;
    engine::Ref<GuideCanvasManager> self(this);
    auto bind = [self](engine::RectTransform* rt) {
        if (!rt) return;
        auto* b = rt->gameObject().GetComponent<engine::Button>();
        if (!b) b = &rt->gameObject().AddComponent<engine::Button>();
        // Without this, binding the same part for a second step would make one tap call
        // OnButtonClick twice.
        b->onClick.RemoveAllListeners();
        GameObject* go = &rt->gameObject();
        engine::Ref<GameObject> ref(go);
        b->onClick.AddListener([self, ref] {
            if (GuideCanvasManager* g = self.get()) g->OnButtonClick(ref.get());
        });
    };
    if (info.EndMod == 2) {
        if (lm) lm->isSwapToStopGuide = true; // touches in the window reach the board
    } else if (info.EndMod == 1) {
        // These three levels have the negative kinds, whose window points at a tool. No overlay
        // part takes the tap there; Update watches the mouse and LevelManager decides what counts
        // as a hit.
        if (level == 7 || level == 10 || level == 16) {
            isUIEndMod = true;
        } else if (button) {
            button->raycastTarget = true;
            bind(RT_Button.get());
        }
    } else if (window) {
        // The masks are bound too, so a tap outside the window also ends an EndMod 0 step.
        window->raycastTarget = true;
        bind(RT_Active.get());
        for (engine::RectTransform* mask :
             {RT_Right.get(), RT_Left.get(), RT_Up.get(), RT_Down.get()})
            bind(mask);
    }
}

Vector2 GuideCanvasManager::FingerPoint(Vector2 p) const {
    Vector2 q = (p - Vector2{4, 4}) * UnitScale;
    // A y below -1 lies under the board, where the menu's own scale and the screen's shape are
    // applied as well. A q.y of -1000 at HeightRate 0.62 becomes about -885.
    if (p.y < -1) {
        float s = 1;
        if (GameObject* menu = GameObject::Find("MeunCanvas")) s = menu->transform().localScale.x;
        q = Vector2{q.x * s, q.y / HeightRate * 1536.0f / 2800.0f};
    }
    // The test reads the step's start, not p, so both ends of a slide are shifted alike. The board
    // offset is left out only when the start has a y of -1 or less and an x of 7 or more.
    if (m_guideInfo.FingerStartPos.y > -1 || m_guideInfo.FingerStartPos.x < 7)
        q += M_Functions::GamePosOffset;
    return q;
}

bool GuideCanvasManager::InWindow(Vector3 local) const {
    // The edges are excluded: a window of scale (2, 1) on cell (4, 4) at UnitScale 160 reaches
    // from -160 to 160 in x, so an object centred exactly on either edge does not count.
    const Vector2 c = WindowCentre();
    const Vector2 half = WindowScale * UnitScale * 0.5f;
    return local.x > c.x - half.x && local.x < c.x + half.x && local.y > c.y - half.y &&
           local.y < c.y + half.y;
}

void GuideCanvasManager::CheckItemInActiveZone() {
    const LevelManager* lm = LevelManager::Instance.get();
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!lm || !gp) return;
    auto entry = m_GuildeTypeDic.find(lm->MapCount);
    // Levels without an entry and the tool guides have nothing on the board to shine.
    if (entry == m_GuildeTypeDic.end() || entry->second < 0) return;
    const int kind = entry->second;
    auto add = [this](GameObject* go) {
        // Null is dropped here, so the cases may pass unchecked lookups. The list keeps growing
        // over the steps unless a case clears it.
        if (go) m_kShineObjList.emplace_back(go);
    };
    auto itemsOf = [&](std::initializer_list<M_ItemType> types) {
        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y) {
                GameObject* go = gp->ItemPool[x][y].get();
                const ItemManager* im = go ? go->GetComponent<ItemManager>() : nullptr;
                if (!im || !InWindow(go->transform().localPosition)) continue;
                if (std::find(types.begin(), types.end(), im->ItemType) != types.end()) add(go);
            }
    };
    using T = M_ItemType;
    switch (kind) {
    case 22:
    case 55:
        itemsOf({T::Book});
        break;
    case 15:
        itemsOf({T::Specail});
        break;
    case 36:
        itemsOf({T::CookieDog});
        break;
    case 2:
    case 3:
        itemsOf({T::Stone});
        break;
    case 26:
        itemsOf({T::SantaGift});
        break;
    case 44:
        itemsOf({T::IceCream});
        break;
    case 61:
        itemsOf({T::Stone_Y, T::Stone_G, T::Stone_B, T::Stone_O, T::Stone_R, T::Stone_V});
        break;
    case 37:
        itemsOf({T::PearlShell});
        break;
    case 35:
        itemsOf({T::DeriveBox});
        break;
    case 68:
        itemsOf({T::BirdEgg});
        break;
    case 69:
        itemsOf({T::Doughnut});
        break;
    case 70:
        itemsOf({T::Jelly});
        break;
    case 71:
        itemsOf({T::CookieMaker});
        break;
    case 76:
        itemsOf({T::GemBoxClose});
        break;
    case 80:
        m_kShineObjList.clear(); // level 901's later steps: the puddings only
        itemsOf({T::Pudding});
        break;
    case 84:
        itemsOf({T::Lamp});
        break;
    case 30:
    case 8:
        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y) {
                SquareManager* sq = gp->FloorPool[x][y].get();
                if (!sq || !InWindow(sq->transform().localPosition)) continue;
                if (kind == 30 && sq->SquareState_Down == M_SquareState::Cookie1)
                    add(&sq->gameObject());
                if (kind == 8)
                    if (engine::Transform* lock = sq->transform().Find("Lock(Clone)"))
                        add(&lock->gameObject());
            }
        break;
    case 81:
        for (const auto& m : gp->tmpPuddingMechines)
            if (PuddingMechineManager* pm = m.get())
                if (engine::Transform* parent = pm->transform().parent();
                    parent && InWindow(parent->localPosition))
                    add(&pm->gameObject());
        // `kind` was copied above, so this affects only the following calls on this object.
        m_GuildeTypeDic[lm->MapCount] = 80; // later steps of the level show the puddings
        break;
    case 103:
        for (const auto& b : gp->extendList)
            if (ExtendBlock* e = b.get(); e && InWindow(e->transform().localPosition))
                for (GameObject* s : e->GetAllSprites())
                    add(s);
        break;
    case 100:
        // Doors shine without a window test, and only the entry of each pair.
        for (const auto& pair : lm->Level_PassDoorPair)
            if (pair)
                if (PassDoor* d = pair->Src_DoorIn.get()) add(&d->gameObject());
        break;
    case 0:
        // Kind 0 covers levels with different objects, so the level number chooses the list; the
        // dictionary and these branches must name the same levels.
        if (lm->MapCount == 161) {
            for (const auto& m : lm->Level_ItemMachineIfos)
                if (GameObject* go = m.Go.get(); go && InWindow(go->transform().localPosition))
                    add(go);
        } else if (lm->MapCount == 501) {
            for (const auto& m : lm->Level_StoneMachineInfos)
                if (GameObject* go = m ? m->Go.get() : nullptr;
                    go && InWindow(go->transform().localPosition))
                    add(go);
        } else if (lm->MapCount == 551) {
            for (const auto& l : lm->Level_PassLines)
                if (PassLine* line = l.get()) add(line->_enterParGo.get());
        } else if (lm->MapCount == 601) {
            for (const auto& g : lm->Level_TataGums)
                for (TataGum* gum = g.get(); gum; gum = gum->NextGum.get())
                    if (InWindow(gum->transform().localPosition)) {
                        // From the first piece inside the window on, the rest of the chain is
                        // added, even pieces outside it; the break then ends this chain and the
                        // loop goes on with the next one.
                        for (TataGum* rest = gum; rest; rest = rest->NextGum.get()) {
                            const auto [anim, image] = rest->GetGumAnimAndImage();
                            add(anim);
                            add(image);
                        }
                        break;
                    }
        }
        break;
    case 38:
        for (const auto& plate : gp->GetMacaroonItemList()) {
            GameObject* go = plate ? plate->Macaroon_Go.get() : nullptr;
            if (!go || !InWindow(go->transform().localPosition)) continue;
            add(go);
            std::vector<GameObject*> cakes;
            // Only the plate is tested against the window; its cakes follow it wherever they
            // stand.
            if (MacaroonManager* m = plate->m_Manager.get()) m->AddCakesGameObjs(&cakes);
            for (GameObject* cake : cakes)
                add(cake);
        }
        break;
    case 34:
        for (const auto& bomb : gp->GetColorBombItemList()) {
            GameObject* go = bomb ? bomb->Bomb_Go.get() : nullptr;
            if (!go || !InWindow(go->transform().localPosition)) continue;
            // The bomb's own picture and its slices.
            std::vector<GameObject*> parts;
            if (auto* m = go->GetComponent<ColorBombManager>())
                m->AddColorBombGameObjs(&parts);
            else
                add(go);
            for (GameObject* part : parts)
                add(part);
        }
        break;
    case 73:
        for (const auto& bear : gp->GetIceBearItemList()) {
            GameObject* go = bear ? bear->IceBear_Go.get() : nullptr;
            if (!go || !InWindow(go->transform().localPosition)) continue;
            // The bear's object is tested but not added; its blocks shine instead.
            if (IceBearManager* m = bear->m_Manager.get())
                for (const auto& tile : m->GetIceBearBlocks())
                    add(tile.get());
        }
        break;
    default:
        break;
    }
}

// ---- per frame -------------------------------------------------------------------------------

void GuideCanvasManager::Update() {
    LevelManager* lm = LevelManager::Instance.get();
    // Press and release must both pass CheckGuidePos. A press elsewhere sets isClickReady to
    // false, so dragging into the right place does not end the step. The flag isThisGuideOver is
    // raised before GuideOver, which keeps the next frame from reporting again.
    if (isUIEndMod && !isThisGuideOver && lm) {
        const Vector3 mouse = engine::Input::mousePosition();
        Vector2 world{mouse.x, mouse.y};
        if (engine::Camera* cam = engine::Camera::main()) {
            const Vector3 w = cam->ScreenToWorldPoint(mouse);
            world = Vector2{w.x, w.y};
        }
        if (engine::Input::GetMouseButtonDown(0)) isClickReady = lm->CheckGuidePos(world, false);
        if (engine::Input::GetMouseButtonUp(0) && isClickReady && lm->CheckGuidePos(world, false)) {
            isThisGuideOver = true;
            lm->GuideOver();
        }
    }
    // Starts a round of shining about every 2 s. The last argument grows by 0.01 per entry, so the
    // eleventh gets 0.1; objects that are gone are skipped, and the others keep their index.
    if (!m_kShineObjList.empty() && engine::Time::time() > m_kLastShineTime) {
        m_kLastShineTime = engine::Time::time() + 2.0f;
        if (MoveEffectManager* me = MoveEffectManager::Instance.get())
            for (std::size_t i = 0; i < m_kShineObjList.size(); ++i)
                if (GameObject* go = m_kShineObjList[i].get())
                    me->ShineItem(go, 0.35f, 0.3f, static_cast<float>(i) * 0.01f);
    }
}

// ---- the bubble and the finger ---------------------------------------------------------------

engine::Routine GuideCanvasManager::MoveDialogText() {
    engine::Transform* bubble = m_kTextBgRectTrans.get();
    // The first step only waits a frame. Later ones wait 0.35 s, longer than the 0.21 s that
    // DialogBack needs to fold the bubble away, and then pop it up from zero size and a 45 degree
    // tilt.
    if (bFirstIn) {
        co_await engine::NextFrame{};
    } else {
        forward = 1;
        co_await engine::WaitForSeconds{0.35f};
        // The bubble is read again after the wait because it may be gone. Its colour goes back to
        // white since DialogBack fades it to transparent.
        if ((bubble = m_kTextBgRectTrans.get())) {
            if (auto* img = bubble->gameObject().GetComponent<engine::Image>())
                img->color = engine::Color{1, 1, 1, 1};
            bubble->localScale = Vector3{0, 0, 0};
            bubble->localEulerAngles = Vector3{0, 0, 45};
            engine::Tweens::Scale(*bubble, 1.0f, 0.2f).SetLink(gameObject());
            engine::Tweens::LocalRotate(*bubble, Vector3{0, 0, 0}, 0.2f).SetLink(gameObject());
        }
        co_await engine::NextFrame{};
    }
    if ((bubble = m_kTextBgRectTrans.get()))
        if (engine::RectTransform* rt = RectOf(bubble)) {
            const float textH =
                m_guideTextText ? RectOf(&m_guideTextText->transform())->sizeDelta.y : 0;
            // A text 250 high gives a bubble of 450, which passes 400 and sends true to
            // SetShuoHuaState; a text of 150 gives 350 and sends false.
            rt->sizeDelta = Vector2{rt->sizeDelta.x, textH + 200};
            if (M_GamePlay* gp = M_GamePlay::Instance.get())
                gp->SetShuoHuaState(rt->sizeDelta.y > 400);
        }
    bFirstIn = false;
    co_await engine::WaitForSeconds{1.0f};
    StartCoroutine(TextLoopRotate());
}

engine::Routine GuideCanvasManager::TextLoopRotate() {
    while (true) {
        engine::Transform* bubble = m_kTextBgRectTrans.get();
        if (!bubble) co_return;
        // The sign flips each round, so the bubble swings to either side by 0.5 to 3 degrees. The
        // wait lasts as long as the tween, which keeps one rotation from running into the next.
        const float angle = engine::Random::Range(0.5f, 3.0f) * forward;
        const float t = engine::Random::Range(0.8f, 2.0f);
        engine::Tweens::LocalRotate(*bubble, Vector3{0, 0, angle}, t).SetLink(gameObject());
        forward = -forward;
        co_await engine::WaitForSeconds{t};
    }
}

void GuideCanvasManager::DialogBack() {
    // Stops the sway first; a new rotation would otherwise work against the closing one.
    StopAllCoroutines();
    engine::Ref<engine::Transform> bubble = m_kTextBgRectTrans;
    Common_Expand::delayCall(
        this,
        [bubble] {
            engine::Transform* b = bubble.get();
            if (!b) return;
            engine::Tweens::Scale(*b, 0.0f, 0.2f);
            engine::Tweens::LocalRotate(*b, Vector3{0, 0, 45}, 0.2f);
            if (auto* img = b->gameObject().GetComponent<engine::Image>())
                engine::Tweens::Color(*img, engine::Color{0, 0, 0, 0}, 0.2f);
        },
        0.01f);
}

engine::Routine GuideCanvasManager::FingerSlide() {
    co_await engine::NextFrame{};
    GameObject* finger = m_Finger.get();
    if (!finger) co_return;
    Play(FingerAnim(finger), "SZ_HD_XH", true);
    const Vector2 stop = FingerPoint({m_guideInfo.FingerStopPos.x, m_guideInfo.FingerStopPos.y});
    engine::Tweens::LocalMove(finger->transform(), Vector3{stop.x, stop.y, 0}, 0.5f)
        .SetLink(*finger);
    // Same length as the move, so the finger changes to "SZ_DJ" on arrival.
    co_await engine::WaitForSeconds{0.5f};
    if ((finger = m_Finger.get())) Play(FingerAnim(finger), "SZ_DJ", true);
}

void GuideCanvasManager::OnFingerComplete(engine::TrackEntry& entry) {
    const std::string& name = entry.animationName();
    GameObject* finger = m_Finger.get();
    if (fingerHideAtEnd_) {
        if (finger) finger->SetActive(false);
        return;
    }
    // The animations chain: "SZ_HD_TC" leads to "SZ_HD_RC", and that to the looping "SZ_DJ". Other
    // names, such as the slide's loop, are left alone.
    if (name == "SZ_HD_RC")
        Play(FingerAnim(finger), "SZ_DJ", true);
    else if (name == "SZ_HD_TC")
        Play(FingerAnim(finger), "SZ_HD_RC", false);
}

// ---- ends ------------------------------------------------------------------------------------

void GuideCanvasManager::OnButtonClick(GameObject* go) {
    if (isThisGuideOver) return;
    bool ends = false;
    // The part is compared again because masks bound by an earlier EndMod 0 step keep their
    // listeners. With EndMod 2 no tap ends the step here.
    if (m_guideInfo.EndMod == 1)
        ends = RT_Button && go == &RT_Button->gameObject();
    else if (m_guideInfo.EndMod == 0)
        ends = true;
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->ChangeSkillManAni();
    if (!ends) return;
    isThisGuideOver = true;
    if (LevelManager* lm = LevelManager::Instance.get()) lm->GuideOver();
}

void GuideCanvasManager::EndGuide() {
    if (const LevelManager* lm = LevelManager::Instance.get()) M_GameData::guideEnd(lm->MapCount);
    StopAllCoroutines();
    if (engine::Transform* b = m_kTextBgRectTrans.get()) {
        engine::Tweens::Scale(*b, 0.0f, 0.2f);
        engine::Tweens::LocalRotate(*b, Vector3{0, 0, 45}, 0.2f);
    }
    if (engine::RectTransform* a = RT_Active.get())
        for (engine::Image* img : a->gameObject().GetComponentsInChildren<engine::Image>(true))
            engine::Tweens::Color(*img, engine::Color{1, 1, 1, 0}, 0.3f);
    if (GameObject* finger = m_Finger.get(); finger && finger->activeInHierarchy()) {
        engine::SkeletonAnimation* sk = FingerAnim(finger);
        // Tells OnFingerComplete to hide the finger at the next completion instead of chaining on
        // to "SZ_HD_RC".
        fingerHideAtEnd_ = true;
        if (std::string(Playing(sk)) != "SZ_HD_TC") {
            // An exit already running is left to finish. If there is no exit animation to play,
            // its completion would never come, so the finger is hidden at once.
            if (sk && sk->valid() && sk->skeletonData->FindAnimation("SZ_HD_TC"))
                sk->state().SetAnimation(0, "SZ_HD_TC", false);
            else
                finger->SetActive(false);
        }
    }
    engine::Ref<GameObject> self(&gameObject());
    // The 0.6 s leave room for the 0.2 s and 0.3 s tweens above. The Ref covers an object
    // destroyed by something else in the meantime.
    engine::Tweens::DelayedCall(0.6f, [self] {
        if (GameObject* g = self.get()) engine::Destroy(*g);
    });
}
