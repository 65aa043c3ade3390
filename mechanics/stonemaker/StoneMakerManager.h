#pragma once
// The view of a chocolate machine: its animation by direction, the effect at its mouth, and
// how many blocks it makes this turn.

#include <array>
#include <memory>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"
#include "foundation/pools/PoolType.h"

struct StoneMakerInfo;

class StoneMakerManager : public engine::Component {
public:
    std::shared_ptr<StoneMakerInfo> m_MakerInfo;
    engine::Ref<engine::SkeletonAnimation> _makerAnim;
    std::array<engine::SkeletonDataRef, 5> skeletonDatas{}; // by direction
    engine::Vector3 m_EffectGenerateOffset{0, 0, 0};
    float m_Offset = 152;
    PoolType m_EffectType = PoolType::fx_qiakeli_shang;
    engine::Ref<engine::Transform> m_EffectTran;
    int IsInitStone = 0; // 1 once the machine has made chocolate
    int _productCount = 0;

    int ProductCount() const { return _productCount; }
    void ProductCount(int n) { _productCount = n; }

    void initMaker(std::shared_ptr<StoneMakerInfo> info);
    bool IsCanDelete() const { return IsInitStone == 1; }
    void SetCanDelete() { IsInitStone = 1; }
    // True (one block fewer to make) while blocks are left to make.
    bool CanMake();
    void DoMake();
    void EndEffect();
    void EndMake();
};
