#include "engine/animation/Clocks.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/Scenes.h"
#include "journey/client/GameSettings.h"
#include "journey/client/Nodes.h"
#include "journey/client/OpenBundles.h"
#include "kit/core/sound/UniSoundSetup.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "objects/actions/GOA_PlaySFX.h"
#include "objects/assets/GOU_AudioClipBank.h"
#include "objects/clocks/GlobalClockManager.h"
#include "objects/motion/GOU_Shaker.h"
#include "objects/scene/SceneDataHolders.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "objects/utilities/GOU_LevelScriptBase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Journey {

using namespace Engine;
using namespace TansyGame;
using GOUtility::GOU_CustomTag;

namespace {

/// What the journey "workshop" does to the scene "Workshop" and reads of it that no node shows.
struct WorkshopStage {
    ENGINE_STRUCT(WorkshopStage);

    /// Loads the settings that the game loads as it starts, among them the shake curves, and lets the scene's parts
    /// load the shakes' signals by their paths and the sounds' clips, as the game's asset system would. Sets the game's
    /// sound up, as the game does before any scene, and wakes the scene's sound banks and sound actions again, which
    /// woke without it.
    static void Prepare()
    {
        LoadGameSettings("workshop");
        LoadGlobalAssetsFromOpenBundles();
        LoadSoundsFromOpenBundles();
        OrvenKit::UniSoundSetup::Ensure();
        for (const Ref<GOUtility::GOU_AudioClipBank>& bank : Scenes::FindComponents<GOUtility::GOU_AudioClipBank>()) {
            bank->SetEnabled(false);
            bank->SetEnabled(true);
        }
        for (const Ref<GOUtility::GOA_PlaySFX>& action : Scenes::FindComponents<GOUtility::GOA_PlaySFX>()) {
            action->SetEnabled(true);
        }
    }

    /// The name of the sound that the sound action of the node is playing or about to play; empty for none.
    static std::string Playing(const std::string& path)
    {
        const Ref<Transform> node = FindNode(path);
        const Ref<GOUtility::GOA_PlaySFX> action = node ? node->GetComponent<GOUtility::GOA_PlaySFX>() : nullptr;
        const Ref<OrvenKit::UniSoundSystem> sounds = OrvenKit::UniSoundSystem::TryGet();
        if (!action || !sounds || !action->IsPendingOrPlaying()) {
            return {};
        }
        return sounds->GetCurrentPlayingSFXName(action->instId());
    }

    /// The scale of the scene's clock in force, 1 before the clocks are made.
    static float sceneTimeScale()
    {
        if (!GlobalClockManager::valid()) {
            return 1;
        }
        const Ref<NamedClock> clock = GlobalClockManager::sharedInstance()->GetClock(GlobalClock::Scene);
        return clock ? clock->timeScale() : 1;
    }

    /// What the game does as something heavy lands: the shaker at the path plays the impulse of the source at the
    /// other, from the source's place. The wave's id, 0 when there is none.
    static int32_t Thump(const std::string& shaker, const std::string& source)
    {
        const Ref<Transform> shakerNode = FindNode(shaker);
        const Ref<Transform> sourceNode = FindNode(source);
        if (!shakerNode || !sourceNode) {
            return 0;
        }
        const Ref<GOUtility::GOU_Shaker> shaking = shakerNode->GetComponent<GOUtility::GOU_Shaker>();
        return shaking ? shaking->Impulse(sourceNode->GetComponent<GOUtility::GOU_ShakeImpulseSource>()) : 0;
    }

    /// The main camera's width over its height.
    static float viewAspect()
    {
        const Ref<Camera> camera = Camera::main();
        return camera ? camera->aspect() : 0;
    }

    /// The custom tags that the scene's objects carry and the list that the level's script keeps lacks; all of them
    /// without a level script or its list.
    static std::vector<std::string> unlistedTags()
    {
        std::vector<Ref<SceneObject>> levels;
        GOU_CustomTag::FindSceneObjectsWithCustomTag(GOUtility::GOU_LevelScriptBase::kCustomTag, &levels);
        const Ref<GOUtility::BehaviourUserData> data =
            levels.empty() ? nullptr : levels.front()->GetComponent<GOUtility::BehaviourUserData>();
        const Ref<GOUtility::GOU_CustomTagsAsset> listed =
            data ? data->m_userData.As<GOUtility::GOU_CustomTagsAsset>() : nullptr;
        std::vector<std::string> unlisted;
        for (const Ref<GOU_CustomTag>& tag : Scenes::FindComponents<GOU_CustomTag>(Inactive::Include)) {
            if (!listed ||
                std::ranges::find(listed->_CustomTagList, tag->customTag()) == listed->_CustomTagList.end()) {
                unlisted.push_back(tag->customTag());
            }
        }
        return unlisted;
    }
};

} // namespace

ENGINE_REGISTER(WorkshopStage)
{
    type.Method("Prepare", &WorkshopStage::Prepare);
    type.Method("Thump", &WorkshopStage::Thump);
    type.Method("Playing", &WorkshopStage::Playing);
    type.Property("sceneTimeScale", &WorkshopStage::sceneTimeScale);
    type.Property("unlistedTags", &WorkshopStage::unlistedTags);
    type.Property("viewAspect", &WorkshopStage::viewAspect);
}

} // namespace Journey
