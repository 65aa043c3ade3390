#pragma once
// The macaroon plate (a 2x2 element): nine cakes, one taken by each clear on or beside it.
// The emptied plate frees its cells.

#include <array>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"

class M_GamePlay;

class MacaroonManager;
class MacaroonCake;
namespace engine {
class Animation;
class Template;
} // namespace engine

struct MacaroonItem {
    engine::Ref<engine::GameObject> Macaroon_Go;
    int Macaroon_PosX = 0;
    int Macaroon_PosY = 0;
    engine::Ref<MacaroonManager> m_Manager;
    // Its own four cells, then the eight ring cells: a clear on any of them hits the plate.
    std::vector<engine::Vector2> Destroy_PosList;
    int LeftCount = 9;
};

class MacaroonManager : public engine::Component {
public:
    // The board the plate lies on, given when it is made; its cakes take it over.
    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Ref<engine::Animation> plateAnim;
    const engine::Template* macaroonCake = nullptr;
    std::shared_ptr<MacaroonItem> m_Macaroon;
    std::vector<engine::Ref<MacaroonCake>> m_Cakes; // the last one goes first
    std::array<engine::Vector3, 9> PosList{{{-69, 83, 0},
                                            {26, 98, 0},
                                            {-27, 46, 0},
                                            {-105, -1, 0},
                                            {71, 61, 0},
                                            {8, 3, 0},
                                            {-65, -51, 0},
                                            {91, -9, 0},
                                            {20, -72, 0}}};
    std::array<int, 3> CountList{0, 0, 0};

    void Awake() override;
    void InitMacaroon(const std::shared_ptr<MacaroonItem>& newItem);
    // The colour of the next cake for a draw `pick` (0..2): a colour that already holds its
    // third of `left` cakes passes on once to the next, without testing again.
    static int NextCakeColour(std::array<int, 3>& counts, int pick, int left);
    void CleanMacaroon(engine::Vector2 centerPos);
    void MacaroonCleaned();
    void DestroyMacaroonPlate();
    void AddCakesGameObjs(std::vector<engine::GameObject*>* objsList) const;
};

class MacaroonCake : public engine::Component {
public:
    // The board of its plate, taken when the cake is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Ref<engine::SkeletonAnimation> cakeAnim;
    engine::Ref<MacaroonManager> macaroonMgr;
    int _colorID = 0;
    bool isBoom = false;

    void InitCake(int index, MacaroonManager* _macaroonMgr);
    void CleanCake();
    void CakeJump();
    void OnDestroy() override;

private:
    void OnComplete(engine::TrackEntry& e);
    bool Play(const char* name);
};
