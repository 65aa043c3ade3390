// Modes of M_Functions read from the tuning values.

#include "foundation/M_Functions.h"
#include "foundation/Vals.h"

bool M_Functions::IsTestMod() {
    return Vals::Inst()._isTestMod;
}
