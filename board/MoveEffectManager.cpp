#include "board/MoveEffectManager.h"

engine::Ref<MoveEffectManager> MoveEffectManager::Instance;
