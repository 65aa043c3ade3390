// The map's answers to the lower modules: its item table, its top bar, the owned skins and
// its gift box and the worn skins' skill bonus.
#include "foundation/helpers/GameHooks.h"
#include "map/HeadInMap.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "map/Skin_Config.h"

namespace {

// Looks up the owning object at each call instead of keeping it, because the map's objects may not
// exist when a lower module asks. Each method then has a neutral answer: false, -1, 0, an empty
// string or no action.
class Map final : public MapHooks {
public:
    bool HasLevelIcon(int level) override {
        const Map_Sources* m = Map_Sources::_Inst();
        return m != nullptr && static_cast<bool>(m->GetLevelIcon(level));
    }
    int GetItemLevel(int i) override {
        const Map_Sources* m = Map_Sources::_Inst();
        return m != nullptr ? m->GetLevel(i) : -1;
    }
    void CheckHeadTime() override {
        if (HeadInMap* head = HeadInMap::Instance.get()) head->checkTime();
    }
    // The result tells the caller whether a top bar was there to take the gold; on false nothing
    // was added here.
    bool AddGoldFly(int gold, ResourceItemType source, int type) override {
        HeadInMap* head = HeadInMap::Instance.get();
        if (head == nullptr) return false;
        head->AddGoldFly(gold, source, type, nullptr);
        return true;
    }
    std::string OwnSkinInfoForSaveData() override {
        const Skin_Config* skins = Skin_Config::Inst();
        return skins ? skins->GetOwnSkinInfoForSaveData() : std::string();
    }
    int GetReduceNeedCount(RoleType roleType) override {
        const Skin_Config* skins = Skin_Config::Inst();
        return skins ? skins->GetReduceNeedCount(roleType) : 0;
    }
    bool IsGiftShowing() override {
        const MapsManager* m = MapsManager::_inst.get();
        return m != nullptr && m->GiftBusy(false);
    }
};

Map map;
// Initialising this constant is what registers the hooks, before anything calls them by name. It
// stays below map so that the object is constructed first.
[[maybe_unused]] const bool kRegistered = GameHooks::Register(&map);

} // namespace
