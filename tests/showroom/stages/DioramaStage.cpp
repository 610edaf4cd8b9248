#include "engine/assets/Bundle.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/Display.h"
#include "engine/render/materials/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "game/assets/SceneLoader.h"
#include "game/shell/startup/Setup.h"
#include "journey/client/Nodes.h"
#include "kit/core/gfx/shadows/Gloam_ShadowManager.h"
#include "kit/core/gfx/shadows/ShadowCaster.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"
#include "launcher/glue/Layers.h"
#include "objects/utilities/GOU_ABTreeViewer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Journey {

using namespace Engine;
using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

constexpr std::array<std::string_view, 3> kShadowShaders = {"Assets/Shaders/Shadows/Projector.shader",
                                                            "Assets/Shaders/Shadows/WriteDepth.shader",
                                                            "Assets/Shaders/Shadows/GaussianBlur.shader"};

constexpr std::string_view kScenery = "Scenery";

Ref<ShadowCaster> CasterOf(std::string_view figure)
{
    const Ref<Transform> node = FindNode(figure);
    return node ? node->sceneObject()->GetComponent<ShadowCaster>() : nullptr;
}

/// The stage's shaders, loaded: the game finds them through its shader collection, a stage by their names.
struct LoadedShaders {
    std::vector<Ref<Shader>> shaders;
};

/// What the game does for the scene "Diorama" before its figures and their shadows wake: the game's layers and its
/// binder hooks, and the shadow renderer's shaders.
class DioramaStage final : public Behaviour {
    ENGINE_TYPE(DioramaStage, Behaviour);

public:
    static void Open()
    {
        // A phone draws every frame: the shadow map is drawn from the first, not from the first screenshot on.
        Service<Display>().RequireDevice();
        TansyGame::Layers::NameEngineLayers();
        TansyGame::Setup::InstallBinderHooks();
        for (const Ref<Bundle>& bundle : Bundle::All()) {
            for (const std::string_view path : kShadowShaders) {
                if (bundle->Contains(path)) {
                    Service<LoadedShaders>().shaders.push_back(bundle->Load<Shader>(path));
                }
            }
        }
        for (const Ref<SceneObject>& root : Scenes::active()->roots()) {
            if (root->name() == "Diorama") {
                root->SetActive(true);
            }
        }
        // As after every level load.
        TansyGame::SceneLoader::SetupShadowRenderer();
    }

    /// The figure's shadow: "None", "Simple" or "RealTime".
    static std::string ShadowOf(std::string figure) { return std::string(EnumName(CasterOf(figure)->type())); }

    /// Gives the figure a shadow of that quality: "Low", "Middle", "High" and so on.
    static void SetQuality(std::string figure, std::string quality)
    {
        CasterOf(figure)->SetQuality(ParseEnum<ShadowCaster::ShadowQuality>(quality).value());
    }

    /// The blob shadows in the last build of the moving ones.
    static int32_t blobShadows()
    {
        int32_t count = 0;
        if (Gloam_ShadowManager::valid()) {
            for (const Ref<Gloam_ShadowManagerMesh>& mesh : Gloam_ShadowManager::Manager()->movingMeshes()) {
                count += mesh ? mesh->getNumShadows() : 0;
            }
        }
        return count;
    }

    /// The renderers drawn into the shadow map this frame.
    static int32_t mapCasters()
    {
        return ShadowRenderer::valid() ? ShadowRenderer::sharedInstance()->staticRendererCount() : 0;
    }

    /// The names of the moving objects that the scenery's culling tree hands to its node of that index, in order of
    /// name and joined by commas.
    static std::string HeldBy(int32_t node)
    {
        const Ref<Transform> scenery = FindNode(kScenery);
        const Ref<GOUtility::GOU_ABTreeViewer> viewer =
            scenery ? scenery->sceneObject()->GetComponent<GOUtility::GOU_ABTreeViewer>() : nullptr;
        if (!viewer) {
            return {};
        }
        std::vector<std::string> names;
        for (const GOUtility::GOU_ABTreeViewer::DynamicObject& object : viewer->GetNodeExtraInfo(node).dynamicObjects) {
            names.push_back(object.sceneObject ? object.sceneObject->name() : "?");
        }
        std::ranges::sort(names);
        std::string joined;
        for (const std::string& name : names) {
            joined += (joined.empty() ? "" : ",") + name;
        }
        return joined;
    }
};

} // namespace

ENGINE_REGISTER(DioramaStage)
{
    type.Method("Open", &DioramaStage::Open);
    type.Method("ShadowOf", &DioramaStage::ShadowOf);
    type.Method("SetQuality", &DioramaStage::SetQuality);
    type.Property("blobShadows", &DioramaStage::blobShadows);
    type.Property("mapCasters", &DioramaStage::mapCasters);
    type.Method("HeldBy", &DioramaStage::HeldBy);
}

} // namespace Journey
