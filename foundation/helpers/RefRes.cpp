/*
 * Finds or makes the one persistent object that runs the resource loading routines, making another
 * when the last is gone.
 */
#include "foundation/helpers/RefRes.h"

namespace CommonCode {

RefResLoader& RefResLoader::Loader() {
    static engine::Ref<RefResLoader> loader;
    if (RefResLoader* live = loader.get()) return *live;
    engine::GameObject& obj = engine::GameObject::Create("RefResLoader");
    RefResLoader& made = obj.AddComponent<RefResLoader>();
    engine::DontDestroyOnLoad(obj);
    loader = &made;
    return made;
}

} // namespace CommonCode
