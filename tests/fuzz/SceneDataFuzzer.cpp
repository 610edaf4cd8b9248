// Reads the input as the fields of a level's template and scene, with the data that the scene's tools leave on them:
// light maps and where each renderer lies in them, sets of light maps to switch between, painted tiles, recorded
// instances and kept bytes. Each light map switcher of the scene is switched to its first set and back.

#include "engine/assets/SceneLoading.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "objects/lighting/GOU_LightmapSwitcher.h"
#include "support/engine/TestBundle.h"
#include "support/engine/TestRun.h"

using namespace Engine;

namespace {

void Switch(const Ref<Scene>& scene)
{
    for (const Ref<SceneObject>& root : scene->roots()) {
        for (const Ref<GOUtility::GOU_LightmapSwitcher>& switcher :
             root->GetComponentsInChildren<GOUtility::GOU_LightmapSwitcher>(Inactive::Include)) {
            switcher->DoSwitch(switcher->m_lightSettings.empty() ? "" : switcher->m_lightSettings.front().name);
            switcher->ResetToInitialStatus();
        }
    }
}

} // namespace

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
    if (const Ref<Scene> scene = SceneLoading::Load("level")) {
        Switch(scene);
    }
    return 0;
}
