/*
 * Runs a level script's hooks behind a guard. Creation renames the object after its concrete type,
 * sets the custom tag if a tag component is present, and then calls OnAwake, so the hook sees the
 * new name and tag.
 */
#include "objects/utilities/GOU_LevelScriptBase.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "objects/utilities/GOU_CustomTag.h"

namespace GOUtility {

using namespace Engine;

namespace {

template <class Hook>
void Guarded(Hook hook)
{
    try {
        hook();
    } catch (const std::exception& exception) {
        OrvenKit::ULogFile::sharedInstance().LogException(exception);
    }
}

} // namespace

ENGINE_REGISTER(GOU_LevelScriptBase) {}

void GOU_LevelScriptBase::OnCreate()
{
    // The doubled braces print as single ones: a type named Foo gives {LevelScript-(Foo)}.
    sceneObject()->SetName(fmt::format("{{LevelScript-({})}}", GetType().name()));
    if (const Ref<GOU_CustomTag> tag = GetComponent<GOU_CustomTag>()) {
        tag->SetCustomTag(kCustomTag);
    }
    Guarded([this] { OnAwake(); });
}

void GOU_LevelScriptBase::NotifyInitGamePlayScene(const OrvenKit::SValue& value)
{
    Guarded([&] { OnPostInitGamePlayScene(value); });
}

void GOU_LevelScriptBase::NotifyCameraTargetChanged(Ref<Transform> previous, Ref<Transform> current)
{
    Guarded([&] { OnNotifyCameraTargetChanged(previous, current); });
}

} // namespace GOUtility
