/*
 * Drops a crate through a trigger box onto a floor and checks that the listener on the crate
 * passes each physics event to the matching callback. The callbacks write to one shared list of
 * texts, whose order is the order of the events. The same crate is then dropped again with the
 * listener disabled, and the list must stay empty.
 */
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/CollisionListener.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace OrvenKit;

namespace {

class CollisionListening : public Testing::KitTest {};

TEST_F(CollisionListening, ItHandsTheObjectsNewsToWhicheverCallbacksAreSet)
{
    // A crate falls onto a floor, through a trigger box in its way.
    const Ref<SceneObject> floor = SceneObject::Create("floor");
    // The box is 1 high and centred at -0.5, which puts its upper face at y = 0.
    floor->transform()->SetPosition({0, -0.5F, 0});
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    const Ref<SceneObject> beam = SceneObject::Create("beam");
    beam->transform()->SetPosition({0, 2, 0});
    beam->AddComponent<BoxCollider>()->SetTrigger(true);
    const Ref<SceneObject> crate = SceneObject::Create("crate");
    crate->transform()->SetPosition({0, 4, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();

    // The first call adds the listener to the crate; later calls return that same one.
    const Ref<CollisionListener> listener = CollisionListener::Get(crate);
    EXPECT_EQ(CollisionListener::Get(crate), listener) << "no second one";
    std::vector<std::string> heard;
    // Contact news repeats for as long as the crate rests on the floor, so a text equal to the
    // last one is dropped. Without this the list's length would depend on how many steps the crate
    // takes to settle.
    const auto note = [&](const std::string& what) {
        if (heard.empty() || heard.back() != what) {
            heard.push_back(what);
        }
    };
    listener->onTriggerEnter = [&](const Ref<Collider>& other) { note("into " + other->sceneObject()->name()); };
    listener->onTriggerExit = [&](const Ref<Collider>& other) { note("out of " + other->sceneObject()->name()); };
    listener->onCollisionEnter = [&](const Collision& collision) {
        note("hit " + collision.sceneObject()->name());
        EXPECT_GT(collision.relativeVelocity.y, 5) << "the floor rises toward it, seen from the crate";
        // Replacing the callback inside it takes effect from the next piece of news.
        listener->onCollisionEnter = nullptr;
    };
    listener->onCollisionStay = [&](const Collision&) { note("on the floor"); };
    // Sleep marks the end of the fall and the settling, so the list is complete by then.
    ASSERT_TRUE(RunUntil([&] { return crate->GetComponent<Rigidbody>()->IsSleeping(); }, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"into beam", "out of beam", "hit floor", "on the floor"}));

    // Disabled, it passes nothing on.
    listener->SetEnabled(false);
    heard.clear();
    crate->transform()->SetPosition({0, 6, 0});
    // The wait above ended with the body asleep, so it is woken to fall again. From y = 6 it
    // passes the beam once more, and an enabled listener would fill the list.
    crate->GetComponent<Rigidbody>()->WakeUp();
    RunSeconds(2);
    EXPECT_TRUE(heard.empty());
}

} // namespace
