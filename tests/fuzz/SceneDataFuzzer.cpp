// Reads the input as the fields of a level's template and scene, with the data that the scene's tools leave on them:
// light maps and where each renderer lies in them, painted tiles, recorded instances and kept bytes.

#include "engine/assets/SceneLoading.h"
#include "support/engine/TestBundle.h"
#include "support/engine/TestRun.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::TestRun run;
    const std::string fields(AsText({data, size}));
    Testing::TestBundle bundle;
    bundle.Data("level.prefab", "SceneObject", fields)
        .Data("level.scene", "SceneObject", fields)
        .Data("grass.asset", "Tile", R"({"color": [0, 1, 0, 1]})");
    if (const Ref<Object> loaded = bundle.Open()->Load("level.prefab")) {
        Clone(loaded);
    }
    SceneLoading::Load("level");
    return 0;
}
