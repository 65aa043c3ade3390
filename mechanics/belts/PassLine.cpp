/*
 * Turns a segment's direction into a look and later animates it. InitPassLine hides everything,
 * picks a straight or corner piece, stores the arrow's and holder's start values and places a door
 * on end segments. MoveLineAni then plays one move from those stored values and restores them when
 * the time is up. Awake must come first because both use the child parts unchecked, and
 * InitPassLine must precede MoveLineAni, which depends on the type, direction and start values it
 * saved.
 */
#include "mechanics/belts/PassLine.h"

#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {
engine::GameObject& Child(engine::Transform& parent, const char* name) {
    if (engine::Transform* t = parent.Find(name)) return t->gameObject();
    return engine::GameObject::Create(name, &parent);
}
} // namespace

void PassLine::Awake() {
    // The template provides these parts; a bare segment makes its own.
    if (!_normalGo) _normalGo = &Child(transform(), "Normal");
    // Bg and Dir are looked up under _normalGo, so that object has to be settled first. The corner
    // look has a Bg of its own under _pivotGo, which is why the parent matters.
    if (!_normal_bgRect) _normal_bgRect = &Child(_normalGo->transform(), "Bg").transform();
    if (!_normal_dirRect) _normal_dirRect = &Child(_normalGo->transform(), "Dir").transform();
    if (!_pivotGo) _pivotGo = &Child(transform(), "Pivot");
    if (!_pivotRect) _pivotRect = &Child(_pivotGo->transform(), "Bg").transform();
    if (!_pivot_dirParRect) _pivot_dirParRect = &Child(_pivotGo->transform(), "DirPar").transform();
    if (!_effectDoor) _effectDoor = &Child(transform(), "EffectDoor");
    if (!_enterParGo) _enterParGo = &Child(transform(), "EnterPar");
}

void PassLine::InitPassLine(int lineID, PassLineType passLineType, PassLineDir passLineMoveDir,
                            engine::Vector2 gridPos, engine::Vector2 localPos,
                            engine::Ref<PassLine> nextOutPassLine) {
    // All parts are hidden before any is chosen, so a segment set up a second time does not keep
    // its former look or door.
    _normalGo->SetActive(false);
    _pivotGo->SetActive(false);
    _enterParGo->SetActive(false);
    _effectDoor->SetActive(false);
    _lineID = lineID;
    _passLineDir = passLineMoveDir;
    _passLineType = passLineType;
    _gridPos = gridPos;
    transform().localPosition = engine::Vector3(localPos.x, localPos.y, 0.0f);
    // An empty argument leaves an earlier link in place rather than clearing it.
    if (nextOutPassLine) _nextOutPassLine = nextOutPassLine;

    // Look: a straight piece turned by its axis with an arrow, or a corner piece.
    struct Look {
        bool straight;
        // Turn of the background piece about z, in degrees, for both looks.
        float base;
        // Turn of the arrow about z; read for straight pieces only.
        float arrowRot;
        // Holds two different things: the arrow's local position for a straight piece, the
        // holder's Euler angles for a corner.
        engine::Vector3 arrowOrHolder;
    };
    // The value is two digits: the tens give the entering side, the ones the leaving side, with 1
    // top, 2 bottom, 3 left and 4 right. So 12 runs from top to bottom, and its arrow starts above
    // the centre at y = 45.
    const int dir = static_cast<int>(passLineMoveDir);
    Look look{};
    bool known = true;
    switch (dir) {
    case 12:
        look = {true, 90, 180, {0, 45, 0}};
        break;
    case 21:
        look = {true, 90, 0, {0, -45, 0}};
        break;
    case 34:
        look = {true, 0, -90, {-45, 0, 0}};
        break;
    case 43:
        look = {true, 0, 90, {45, 0, 0}};
        break;
    // Corners joining the same two sides share a background turn, as 13 and 31 both use 180. The
    // holder angles tell the two travel directions apart: one of each pair has {0, 0, 0}, the
    // other {0, 180, -90}.
    case 13:
        look = {false, 180, 0, {0, 0, 0}};
        break;
    case 14:
        look = {false, 90, 0, {0, 180, -90}};
        break;
    case 23:
        look = {false, 270, 0, {0, 180, -90}};
        break;
    case 24:
        look = {false, 0, 0, {0, 0, 0}};
        break;
    case 31:
        look = {false, 180, 0, {0, 180, -90}};
        break;
    case 32:
        look = {false, 270, 0, {0, 0, 0}};
        break;
    case 41:
        look = {false, 90, 0, {0, 0, 0}};
        break;
    case 42:
        look = {false, 0, 0, {0, 180, -90}};
        break;
    // An unlisted direction shows neither look; the steps after the switch still run.
    default:
        known = false;
        break;
    }
    if (known && look.straight) {
        _normal_bgRect->localEulerAngles = {0, 0, look.base};
        _normal_dirRect->localEulerAngles = {0, 0, look.arrowRot};
        _normal_dirRect->localPosition = look.arrowOrHolder;
        _normalGo->SetActive(true);
    } else if (known) {
        _pivotRect->localEulerAngles = {0, 0, look.base};
        _pivot_dirParRect->localEulerAngles = look.arrowOrHolder;
        _pivotGo->SetActive(true);
    }
    // Taken after the look is applied, since MoveLineAni rewinds to these values. Both are saved
    // whichever look is shown, because the rewind touches both parts.
    arrowStartPos = _normal_dirRect->localPosition;
    holderStartRotation = _pivot_dirParRect->localEulerAngles;

    // End door: at the entering side of an entry end, the leaving side of an exit end.
    if (passLineType == PassLineType::In) {
        for (auto& go : _noNullDirs)
            if (go) go->SetActive(true);
        // For direction 34, 34 / 10 = 3 puts the entry door on the left, at x = -90 with the
        // default doorDis.
        PlaceEndDoor(dir / 10);
    } else if (passLineType == PassLineType::Out) {
        for (auto& go : _noNullDirs)
            if (go) go->SetActive(false);
        // For direction 34, 34 % 10 = 4 puts the exit door on the right, at x = 90 with the
        // default doorDis.
        PlaceEndDoor(dir % 10);
    } else {
        for (auto& go : _noNullDirs)
            if (go) go->SetActive(false);
    }
}

// Moves the door doorDis away from the centre toward the given side and turns it so that its local
// x axis points back at the centre: on top (side 1) the turn is 270, which aims x downward.
void PassLine::PlaceEndDoor(int side) {
    engine::Transform& door = _enterParGo->transform();
    switch (side) {
    case 1:
        door.localPosition = {0, doorDis, 0};
        door.localEulerAngles = {0, 0, 270};
        break;
    case 2:
        door.localPosition = {0, -doorDis, 0};
        door.localEulerAngles = {0, 0, 90};
        break;
    case 3:
        door.localPosition = {-doorDis, 0, 0};
        door.localEulerAngles = {0, 0, 0};
        break;
    case 4:
        door.localPosition = {doorDis, 0, 0};
        door.localEulerAngles = {0, 0, 180};
        break;
    // Any other side keeps the door's present position and turn, yet it is still shown below.
    default:
        break;
    }
    _enterParGo->SetActive(true);
}

void PassLine::MoveLineAni(float time) {
    engine::Transform& arrow = *_normal_dirRect;
    engine::Transform& holder = *_pivot_dirParRect;
    // Running tweens must be stopped before the rewind, or they would go on writing over the
    // restored values.
    engine::Tweens::Kill(arrow);
    engine::Tweens::Kill(holder);
    arrow.localPosition = arrowStartPos;
    holder.localEulerAngles = holderStartRotation;
    lastMoveTime = time;

    // The flash at an end door while the items pass it.
    float flashAt = -1.0f;
    // With time = 1 an entry end flashes from 0.6 to 1.1 s and an exit end from 0.4 to 0.9 s.
    // Other types keep -1, which skips the flash.
    if (_passLineType == PassLineType::In) flashAt = 0.6f * time;
    if (_passLineType == PassLineType::Out) flashAt = 0.4f * time;
    if (flashAt >= 0.0f) {
        engine::Ref<engine::GameObject> flash = _effectDoor;
        engine::Tweens::DelayedCall(flashAt, [flash] {
            if (flash) flash->SetActive(true);
        }).SetTarget(&transform());
        engine::Tweens::DelayedCall(flashAt + 0.5f * time, [flash] {
            if (flash) flash->SetActive(false);
        }).SetTarget(&transform());
    }
    switch (static_cast<int>(_passLineDir)) {
    case 12:
        // The target is a position, not a distance: the arrow goes from y = 45 to -115, a run of
        // 160. The other three straight cases cover the same 160 along their own axis.
        engine::Tweens::LocalMoveY(arrow, -115.0f, time);
        break;
    case 21:
        engine::Tweens::LocalMoveY(arrow, 115.0f, time);
        break;
    case 34:
        engine::Tweens::LocalMoveX(arrow, 115.0f, time);
        break;
    case 43:
        engine::Tweens::LocalMoveX(arrow, -115.0f, time);
        break;
    default:
        // Corners land here, but so do unlisted directions; the active check lets only a visible
        // corner turn its holder.
        if (_pivotGo->activeSelf())
            engine::Tweens::BlendableLocalRotateBy(holder, engine::Vector3(0, 0, -90.0f), time);
        break;
    }
    // After the move both go back to where they started.
    engine::Ref<PassLine> self = this;
    engine::Tweens::DelayedCall(time, [self] {
        if (!self) return;
        // The moves last exactly as long as this delay, so they are stopped first to keep a last
        // update from undoing the reset.
        engine::Tweens::Kill(*self->_normal_dirRect);
        engine::Tweens::Kill(*self->_pivot_dirParRect);
        self->_normal_dirRect->localPosition = self->arrowStartPos;
        self->_pivot_dirParRect->localEulerAngles = self->holderStartRotation;
    }).SetTarget(&transform());
}
