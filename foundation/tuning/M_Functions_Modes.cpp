// Modes of M_Functions read from the tuning values.

#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"

bool M_Functions::IsTestMod() {
    return Vals::Inst()._isTestMod;
}
