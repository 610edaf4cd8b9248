/*
 * Moves two lists of nodes to given points and switches three other lists on or off. The lists are
 * registered as optional fields and the calls as methods by name; both kinds of call end in a
 * small loop over one list, PlaceAll for positions and the static SetState for visibility.
 */
#include "kit/core/gfx/VFXffectStretch.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace OrvenKit::Gfx {

ENGINE_REGISTER(VFXffectStretch)
{
    type.Field("startTrsList", &VFXffectStretch::startTrsList).Optional();
    type.Field("endTrsList", &VFXffectStretch::endTrsList).Optional();
    type.Field("stateTrs_0", &VFXffectStretch::stateTrs_0).Optional();
    type.Field("stateTrs_1", &VFXffectStretch::stateTrs_1).Optional();
    type.Field("stateTrs_2", &VFXffectStretch::stateTrs_2).Optional();
    type.Method("SetStartPos", &VFXffectStretch::SetStartPos);
    type.Method("SetEndPos", &VFXffectStretch::SetEndPos);
    // SetState has two overloads, so the cast picks the one that takes a number.
    type.Method("SetState", static_cast<void (VFXffectStretch::*)(int32_t)>(&VFXffectStretch::SetState));
}

namespace {

void PlaceAll(const std::vector<Ref<Transform>>& nodes, Vector3 pos)
{
    for (const Ref<Transform>& node : nodes) {
        if (node) {
            node->SetPosition(pos);
        }
    }
}

} // namespace

void VFXffectStretch::SetStartPos(Vector3 pos)
{
    PlaceAll(startTrsList, pos);
}

void VFXffectStretch::SetEndPos(Vector3 pos)
{
    PlaceAll(endTrsList, pos);
}

void VFXffectStretch::SetState(int32_t state)
{
    // All three lists are set on each call: 1 hides lists 0 and 2, and 7 hides all. A node in two
    // lists ends up as the later line leaves it.
    SetState(stateTrs_0, state == 0);
    SetState(stateTrs_1, state == 1);
    SetState(stateTrs_2, state == 2);
}

void VFXffectStretch::SetState(const std::vector<Ref<Transform>>& nodes, bool isShow)
{
    for (const Ref<Transform>& node : nodes) {
        if (node) {
            node->sceneObject()->SetActive(isShow);
        }
    }
}

} // namespace OrvenKit::Gfx
