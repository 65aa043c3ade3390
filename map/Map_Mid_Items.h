#pragma once
// The map's moving decoration, by chapter kind: a school of fish (sea), a turning ring of
// clouds (island), a drift of dust motes (sky), each a mid-layer group drifting between the
// far background and the panels, reacting to the player's scrolling; the members; the bottom
// cloud of island chapters; the new-chapter lock cloud and the decor cloud.

#include <array>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
class Image;
class MeshRenderer;
class SpriteRenderer;
class Text;
class Canvas;
class Transform;
} // namespace engine

// The pool spawns copies of a live template, whose references still point into the template;
// each piece below takes its parts from its own object when it wakes.
class Map_Mid_Items : public engine::Component {
public:
    float origTime = 20;
    float speedPower = 2;
    int _direction = 1;
    int Direction() const { return _direction; }

    virtual void InitMapItems(int direction) { _direction = direction; }
    virtual void SpeedUp() {}
    virtual void AddSpeed(float distance) { (void)distance; }

    // Registers the pooled templates of the groups, their members and the bottom decorations.
    static void RegisterTemplates();
};

class fish : public engine::Component {
public:
    engine::Ref<engine::Animation> _anim;
    engine::Ref<engine::SpriteRenderer> _render;
    engine::Vector2 scale{1, 1};
    void Awake() override;
    void OnEnable() override;
    void setSpeed(float power);
};

class dust : public engine::Component {
public:
    std::array<engine::SpriteRef, 2> _dustSprites{};
    engine::Ref<engine::SpriteRenderer> _dustImg;
    engine::Ref<engine::Transform> _dustTrans;
    float origSpeed = 6;
    float _defaultDuration = 4;
    engine::AnimationCurve _addRotateCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve _selfMoveCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector2 scale{1, 1};
    bool big = false; // drawn from the large picture
    void Awake() override;
    void OnEnable() override;
    void InitDust(int direction);
    void setSpeed(float power);
    void AddSpeed(float _duration, float distance);
};

class map1_cloud : public Map_Mid_Items {
public:
    engine::Ref<engine::Transform> _cloudTrans;
    float _distanceScale = 1, _duration = 0.5f;
    engine::AnimationCurve _rotateCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<engine::Ref<engine::SpriteRenderer>> _clouds;
    void Awake() override;
    void OnEnable() override;
    void InitMapItems(int direction) override;
    void SpeedUp() override { Map_Mid_Items::SpeedUp(); }
    void AddSpeed(float distance) override;
};

class map2_fish : public Map_Mid_Items {
public:
    std::vector<engine::Ref<fish>> _fishs;
    engine::Vector2 posCenter{0, 0}, posStart{0, 0}, posEnd{0, 0};
    int width = 0, height = 0;
    int count = 0;
    int offsetX = 1000;
    void InitMapItems(int direction) override;
    void SpeedUp() override;
    void ClearFishs();

private:
    void done();
};

class map3_dust : public Map_Mid_Items {
public:
    float _distanceScale = 1, _duration = 0.5f, _rotPower = 0.2f;
    engine::AnimationCurve _moveCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<engine::Ref<dust>> _dusts;
    engine::Vector2 posCenter{0, 0}, posStart{0, 0};
    float addDistance = 0;
    int width = 0, height = 0, count = 0;
    int offsetX = 1000;
    void InitMapItems(int direction) override;
    void SpeedUp() override { Map_Mid_Items::SpeedUp(); }
    void AddSpeed(float distance) override;
    void ClearDusts();
};

class map1_bottom_cloud : public engine::Component {
public:
    engine::Ref<engine::Transform> _cloudTrans;
    engine::Vector2 _origPos{0, 0};
    int width = 0, height = 0;
    engine::Vector2 posStart{0, 0}, posEnd{0, 0};
    int offsetX = 1500;
    float flyTime = 15;
    // The last crossing's and pause's lengths (tests).
    float lastCrossing = 0, lastPause = 0;
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine fly();
    engine::RoutineHandle routine_{};
};

class Map_LockCloud : public engine::Component {
public:
    engine::Ref<engine::Transform> _trans;
    engine::Vector3 _startPos{};
    engine::Ref<engine::Text> Text_Describe;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Vector3 _rPos{};
    std::vector<engine::Ref<engine::MeshRenderer>> _renderList;
    static inline double _posCalFactor = -1, _posXCalFactor = -1, _posXEndFactor = -1;
    void Awake() override;
    void Start() override;
    void Update() override;
    void setChildrenActive(bool active);
    void CloudOut();
};

class cloud : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _render;
    engine::Ref<engine::Animation> _anim;
    void Awake() override;
    void OnEnable() override;
};
