#pragma once

#include <string>
#include <vector>

#include "foundation/enums/M_ItemColor.h"

// Pictures of the square special candy of one colour: at rest and its three animation frames.
struct BatSprCfg {
    M_ItemColor _color = M_ItemColor::Color_Null;
    std::string _sprBase;              // sprite name
    std::vector<std::string> _sprList; // sprite names, indexes 0..2
};
