#pragma once
#include "engine/Object.h"
#include "engine/Render.h"

class ItemMachineManager;

// One item machine of a level ("MOD_IM" group).
struct ItemMachineInfo {
    int ItemIndex = 0;
    int Steps = 0;
    int PosX = 0;
    int PosY = 0;
    engine::Ref<engine::GameObject> Go; // made by the board set-up
    engine::SpriteRef Sprite_Item;
    engine::Ref<ItemMachineManager> Manager;
};
