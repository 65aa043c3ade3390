#include "map/Map_BtnLevel.h"

#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "map/MapsManager.h"

void Map_BtnLevel::rwIndex(int i) {
    index = i;
    const int before = M_GameData::TotalLevelCountBefore(M_GameData::GameMapID());
    level = before + i + 1;
    const int last = M_GameData::getLastLevel();
    if (engine::Text* t = m_text.get()) t->text = std::to_string(level);
    if (engine::Image* img = m_image.get()) {
        if (level < last)
            img->color = engine::Color{0.98f, 0.75f, 0.25f, 1}; // passed
        else if (level == last)
            img->color = engine::Color{0.35f, 0.80f, 0.40f, 1}; // current
        else
            img->color = engine::Color{0.55f, 0.55f, 0.62f, 1}; // locked
    }
}

void Map_BtnLevel::ButtonClick() {
    if (MapsManager* m = MapsManager::_inst.get()) m->OnBtnLevelClick(*this);
}
