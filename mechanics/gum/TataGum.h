#pragma once
// One piece of a gum roll laid over a chain of cells: a rolled-up head, straight and corner
// pieces and a tail end. A hit on the head's cell marks the roll; each mark rolls it up by one
// piece from the tail at the end of the turn, and the cell a last piece leaves is given back.
// When the head itself goes, the roll vanishes, or flies to the gum goal and counts one.

#include <array>
#include <functional>
#include <string>

#include "engine/Animation.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"

class M_GamePlay;

enum class TataGumDir : int { Empty = 0, Up = 1, Down = 2, Left = 3, Right = 4, Null = 5 };

class TataGum : public engine::Component {
public:
    using EndCall = std::function<void(engine::Vector2Int)>;

    // The board the piece lies on, given when it is made (before it is placed).
    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Ref<engine::Transform> gumImage_rect;
    engine::Ref<engine::SpriteRenderer> gumImage;
    engine::Ref<engine::Animation> gumImage_Anim;
    engine::Ref<engine::SkeletonAnimation> gumAnim;
    std::string gumAnim_ID = "1"; // "1" lying, "2" standing
    // [0], [1] straight (one at random), [2] tail end, [3] corner.
    std::array<engine::SpriteRef, 4> gumSprites{};
    engine::Vector2Int m_pos{0, 0};
    engine::AnimationCurve Curve_CollectScale = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    EndCall endCall;
    bool isGumCleaned = false;
    bool isWaitClean = false;
    int _collectID = -1;
    bool m_isTataGunHaveCollect = false;
    engine::Vector3 posOffset{0, -45, 0};
    engine::Ref<TataGum> NextGum;
    engine::Ref<TataGum> LastGum;
    engine::Ref<TataGum> HeadGum; // the first piece of the chain, set when the chain is linked
    TataGumDir dir = TataGumDir::Empty;
    bool _isCorner = false;

    void Awake() override;
    void OnMouseUp() override;
    void OnDestroy() override;

    bool isHead() const { return !LastGum; }
    bool isTail() const { return !NextGum; }
    bool isGumEnd() const { return isHead() && isTail(); }
    bool isCorner() const { return _isCorner; }
    TataGum* Head();
    TataGum* TailGum();
    // The 1-based slot of the first gum goal, 0 without one (worked out once).
    int CollectID();

    // Places the piece on its cell of the board; 0.2 s later it registers with the cell's
    // square.
    void InitTataGum(engine::Vector2Int cell, float unitScale = 160.0f);
    // Sets the direction to the next piece and picks the piece's picture.
    void Dir(TataGumDir value);
    void SetEndCall(EndCall call, int count);
    void WaitClean(bool isClean);
    void SetActiveGum();
    bool TryCleanGum(float duration);
    void CleanGum(float duration);
    void DoCleanGum(float duration);
    void TataGum_Complete(const std::string& animation);
    void CollectGum();
    // The head animation's object and the image's object (tutorial highlight).
    std::pair<engine::GameObject*, engine::GameObject*> GetGumAnimAndImage();

private:
    // Plays a head animation once and answers its length; without the skeleton its
    // completion comes at once (next frame), so nothing waits on a missing picture.
    float PlayOnce(const std::string& animation);
    void Loop(const std::string& animation);
    void ShowImage(bool show);
    void ShowAnim(bool show);
    void Subscribe();
    bool subscribed_ = false;
};
