// The map's answers to what the interface tells it (ui/UiSignals.h): the skin catalogue the
// level scene reads, the curtain's zoom of the map, the chapter change behind the curtain and
// the level-start pop-up's close.
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "map/SkinCatalogue.h"
#include "ui/UiSignals.h"

namespace {

bool Listen() {
    // The hero's worn skin lowers its skill's need.
    UiSignals::levelTemplatesDue().AddListener([] { SkinCatalogue::Register(); });
    UiSignals::goldChanged().AddListener([] {
        if (HeadInMap* head = HeadInMap::Instance.get()) head->refreshGold(0);
    });
    UiSignals::curtainClosing().AddListener([](float time, bool& onMap) {
        if (MapsManager* map = MapsManager::_inst.get()) {
            map->glbScaleAni(1.0f, Vals::Inst()._changeSceneAniScale, time);
            onMap = true;
        }
    });
    UiSignals::curtainOpening().AddListener([](float time, bool& onMap) {
        if (MapsManager* map = MapsManager::_inst.get()) {
            map->glbScaleAni(Vals::Inst()._changeSceneAniScale, 1.0f, time);
            onMap = true;
        }
    });
    UiSignals::nextMapDue().AddListener([](const engine::Ref<MapsManager>& opener) {
        if (MapsManager* map = opener.get()) map->LoadNewScene();
    });
    UiSignals::levelStartClosed().AddListener([] {
        if (MapsManager* map = MapsManager::_inst.get()) map->m_bShowJokerActivity = false;
    });
    return true;
}

[[maybe_unused]] const bool kListening = Listen();

} // namespace
