// Score colour of a cleared candy, from the tuning table.

#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/Vals.h"

engine::Color Common_Expand::getScoreColor(int colorCode) {
    const std::vector<engine::Color>& table = Vals::Inst()._floatScoreColors;
    if (table.empty()) return engine::Color::white(); // no table in the tuning data
    int code = colorCode;
    if (code == static_cast<int>(M_ItemColor::Color_Bless))
        code = static_cast<int>(M_ItemColor::Color_R);
    if (code >= 7 || code < 0) code = 0;
    if (code >= static_cast<int>(table.size())) code = 0;
    return table[static_cast<std::size_t>(code)];
}
