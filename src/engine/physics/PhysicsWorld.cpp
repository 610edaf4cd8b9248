/*
 * Runs the physics of a scene once for each fixed step. A step moves the awake bodies, finds the
 * touching pairs at their new places, pushes solid pairs apart and changes their velocities, lets
 * bodies fall asleep, and last tells the handlers. The list of pairs carries a step's results from
 * finding through solving to telling, and is kept until the next step to tell a new touch from a
 * lasting or ended one. Colliders and bodies enter and leave through Add and Remove.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Ref<SceneObject> Collision::sceneObject() const
{
    return collider ? collider->sceneObject() : Ref<SceneObject>();
}

// The callback holds `this`, so the world must stay at one address as long as the subscription
// lasts.
PhysicsWorld::PhysicsWorld() : m_fixedStep(Frame::On(Phase::FixedStep).Subscribe([this] { Step(); })) {}

PhysicsWorld& PhysicsWorld::Get()
{
    return Service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find()
{
    return FindService<PhysicsWorld>();
}

namespace {

// Adding an item twice leaves one entry, so a body is not integrated twice in a step and one
// Remove is enough.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item)
{
    if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) {
        list.emplace_back(item);
    }
}

bool IsMoving(const Ref<Rigidbody>& body)
{
    return body && !body->isKinematic();
}

/// What a push does to the body: nothing for a static collider, a kinematic or a sleeping body.
float InverseMass(const Ref<Rigidbody>& body)
{
    // Zero acts as an infinite mass: such a body takes no share of a push or an impulse. A mass of
    // 2 gives 0.5.
    return IsMoving(body) && !body->IsSleeping() ? 1 / body->mass() : 0;
}

Vector3 VelocityOf(const Ref<Rigidbody>& body)
{
    return body ? body->velocity() : Vector3();
}

} // namespace

void PhysicsWorld::Add(Collider* collider)
{
    AddOnce(m_colliders, collider);
}

void PhysicsWorld::Remove(Collider* collider)
{
    std::erase(m_colliders, Ref<Collider>(collider));
}

void PhysicsWorld::Add(Rigidbody* body)
{
    AddOnce(m_bodies, body);
}

void PhysicsWorld::Remove(Rigidbody* body)
{
    std::erase(m_bodies, Ref<Rigidbody>(body));
}

void PhysicsWorld::Step()
{
    const float step = Time::fixedDelta();
    // A callback of this step may add or remove bodies and colliders.
    const std::vector<Ref<Rigidbody>> bodies = m_bodies;
    // Bodies move before pairs are sought, so overlaps caused by this step's motion are answered
    // within the same step.
    for (const Ref<Rigidbody>& body : bodies) {
        if (IsMoving(body) && !body->IsSleeping()) {
            body->Integrate(step, gravity);
        }
    }
    std::vector<Pair> pairs = FindPairs();
    // Each solid pair is solved once, in list order. Its touch was measured before any push, but
    // its velocities are read afresh and include what earlier pairs changed. Triggers are only
    // reported.
    for (Pair& pair : pairs) {
        if (!pair.isTrigger) {
            Solve(pair);
        }
    }
    // Comes after solving, so sleep is judged by the velocities that the contacts left.
    for (const Ref<Rigidbody>& body : bodies) {
        if (IsMoving(body) && !body->IsSleeping()) {
            body->CheckSleep();
        }
    }
    // Last, because handlers may change the scene, and by now the step no longer needs it
    // unchanged.
    Tell(pairs);
}

std::vector<PhysicsWorld::Pair> PhysicsWorld::FindPairs() const
{
    struct Entry {
        Ref<Collider> collider;
        Ref<Rigidbody> body;
        Bounds bounds;
    };
    std::vector<Entry> entries;
    entries.reserve(m_colliders.size());
    for (const Ref<Collider>& collider : m_colliders) {
        if (!collider) {
            continue;
        }
        Ref<Rigidbody> body = collider->attachedRigidbody();
        // A body with collisions turned off takes all its colliders out of the step, triggers
        // included.
        if (body && !body->detectCollisions()) {
            continue;
        }
        Bounds bounds = collider->bounds();
        // Widened so that shapes with a small gap between them still get to FindTouch, which
        // accepts gaps up to the same tolerance.
        bounds.Expand(kContactTolerance);
        entries.push_back({collider, std::move(body), bounds});
    }
    // Sweep along x: only boxes that overlap there can touch.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return entries[x].bounds.min().x < entries[y].bounds.min().x; });

    std::vector<Pair> pairs;
    for (size_t i = 0; i < order.size(); ++i) {
        const Entry& first = entries[order[i]];
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Entry& second = entries[order[j]];
            // Entries are sorted by their left edge, so none of the later ones can reach `first`
            // either. If it spans x from 0 to 1 and this one starts at 1.2, the rest start at 1.2
            // or beyond.
            if (second.bounds.min().x > first.bounds.max().x) {
                break;
            }
            // Two static colliders cannot run into each other, and colliders of one body move as
            // one shape.
            if ((!first.body && !second.body) || first.body == second.body) {
                continue;
            }
            const bool isTrigger = first.collider->isTrigger() || second.collider->isTrigger();
            // A solid pair needs a body that can be pushed; for a trigger a kinematic body is
            // enough.
            if (!isTrigger && !IsMoving(first.body) && !IsMoving(second.body)) {
                continue;
            }
            // The shared part of both bounds, empty on an axis where its minimum exceeds its
            // maximum. Only y and z are left to check, as the sweep has settled x.
            const Vector3 gapMin = Max(first.bounds.min(), second.bounds.min());
            const Vector3 gapMax = Min(first.bounds.max(), second.bounds.max());
            if (gapMin.y > gapMax.y || gapMin.z > gapMax.z) {
                continue;
            }
            // The pair keeps one order from step to step, whichever way the sweep met them.
            const bool inOrder = first.collider < second.collider;
            const Entry& a = inOrder ? first : second;
            const Entry& b = inOrder ? second : first;
            const std::optional<Touch> touch = FindTouch(*a.collider, *b.collider, kContactTolerance);
            // A trigger needs a real overlap, while a solid pair counts as touching across a gap
            // within the tolerance.
            if (!touch || (isTrigger && touch->depth < 0)) {
                continue;
            }
            Pair pair{a.collider, b.collider, isTrigger, *touch, {}, {}};
            // `toA` is what a's side hears, so it holds b's collider and body, and `toB` the
            // reverse. The velocities are taken here because solving an earlier pair may change
            // them.
            pair.toA = {b.collider, b.body, VelocityOf(b.body) - VelocityOf(a.body), {}, {}};
            pair.toB = {a.collider, a.body, VelocityOf(a.body) - VelocityOf(b.body), {}, {}};
            pairs.push_back(std::move(pair));
        }
    }
    return pairs;
}

void PhysicsWorld::Solve(Pair& pair)
{
    // Crossed on purpose: `toB` describes the other side as b sees it, which is a.
    const Ref<Rigidbody> bodyA = pair.toB.rigidbody;
    const Ref<Rigidbody> bodyB = pair.toA.rigidbody;
    const Touch& touch = pair.touch;
    // Something that sinks into a sleeping body wakes it.
    for (const Ref<Rigidbody>& body : {bodyA, bodyB}) {
        // Must come before the inverse masses are read, since a sleeping body counts as immovable.
        // A shallow overlap, up to twice the allowed one, lets it sleep on.
        if (IsMoving(body) && body->IsSleeping() && touch.depth > 2 * kAllowedOverlap) {
            body->WakeUp();
        }
    }
    const float inverseA = InverseMass(bodyA);
    const float inverseB = InverseMass(bodyB);
    const float inverseSum = inverseA + inverseB;

    // Recorded before the early return, so handlers get contacts even when neither body can be
    // moved. The touch normal runs from a to b, so a's copy is turned round.
    pair.toA.contacts.push_back({touch.point, -touch.normal, -touch.depth, pair.a, pair.b});
    pair.toB.contacts.push_back({touch.point, touch.normal, -touch.depth, pair.b, pair.a});
    if (inverseSum <= 0) {
        return;
    }
    // Only the overlap beyond the allowed amount is removed, shared by inverse mass: masses of 1
    // and 3 take 3/4 and 1/4 of the push, so the lighter body gives way more.
    const float push = touch.depth - kAllowedOverlap;
    if (push > 0) {
        if (inverseA > 0) {
            bodyA->transform()->SetPosition(bodyA->position() - touch.normal * (push * inverseA / inverseSum));
        }
        if (inverseB > 0) {
            bodyB->transform()->SetPosition(bodyB->position() + touch.normal * (push * inverseB / inverseSum));
        }
    }
    // The parts of the bodies' velocities that close the gap are stopped; friction slows them along the surface.
    const Vector3 relative = VelocityOf(bodyB) - VelocityOf(bodyA);
    // Negative while the bodies approach, as the normal points from a to b. Bodies already parting
    // keep their velocities, though an overlap has still been pushed out.
    const float closing = Dot(relative, touch.normal);
    if (closing >= 0) {
        return;
    }
    // Brings the closing speed to zero with no bounce. For two masses of 1 closing at 4, the
    // inverse sum is 2 and the impulse 2, so each velocity changes by 2.
    Vector3 impulse = touch.normal * (-closing / inverseSum);
    const Vector3 sliding = relative - touch.normal * closing;
    const float slidingSpeed = Length(sliding);
    if (slidingSpeed > 0) {
        // The first term would stop the sliding entirely; the second limits friction to a fixed
        // share of the normal impulse. Taking the smaller keeps friction from reversing the
        // motion.
        const float friction = std::min(slidingSpeed / inverseSum, kFriction * (-closing / inverseSum));
        impulse -= sliding / slidingSpeed * friction;
    }
    if (inverseA > 0) {
        // The impulse is the one given to b; a gets its opposite, so the push between two movable
        // bodies adds no momentum.
        bodyA->m_velocity -= impulse * inverseA;
    }
    if (inverseB > 0) {
        bodyB->m_velocity += impulse * inverseB;
    }
    pair.toA.impulse = -impulse;
    pair.toB.impulse = impulse;
}

namespace {

/// The objects that hear of a collider: its own, and its body's when the body lies above.
void EachListener(const Ref<Collider>& collider, const std::function<void(ICollisionHandler&)>& tell)
{
    if (!collider) {
        return;
    }
    std::vector<Ref<SceneObject>> objects{collider->sceneObject()};
    // When the body sits on the collider's own object, that object is listed once and its handlers
    // are told once.
    if (const Ref<Rigidbody> body = collider->attachedRigidbody(); body && body->sceneObject() != objects[0]) {
        objects.push_back(body->sceneObject());
    }
    for (const Ref<SceneObject>& object : objects) {
        if (!object) {
            continue;
        }
        for (const Ref<Component>& component : object->GetComponents<Component>()) {
            auto* handler = dynamic_cast<ICollisionHandler*>(component.get());
            // Checked right before each call, so a component that an earlier handler disabled is
            // passed over.
            if (component && component->isActiveAndEnabled() && handler) {
                Guard([&] { tell(*handler); });
            }
        }
    }
}

enum class Moment : uint8_t { Enter, Stay, Exit };

// Trigger handlers receive only the other collider; `collision` is used for solid pairs alone.
void TellPair(const Ref<Collider>& listener, const Ref<Collider>& other, bool isTrigger, const Collision& collision,
              Moment moment)
{
    EachListener(listener, [&](ICollisionHandler& handler) {
        switch (moment) {
        case Moment::Enter:
            isTrigger ? handler.OnTriggerEnter(other) : handler.OnCollisionEnter(collision);
            break;
        case Moment::Stay:
            isTrigger ? handler.OnTriggerStay(other) : handler.OnCollisionStay(collision);
            break;
        case Moment::Exit:
            isTrigger ? handler.OnTriggerExit(other) : handler.OnCollisionExit(collision);
            break;
        }
    });
}

} // namespace

void PhysicsWorld::Tell(const std::vector<Pair>& pairs)
{
    std::vector<Pair> ended;
    for (Pair& before : m_touching) {
        // The kind must match too: a collider switched to a trigger while touching ends as a
        // collision and enters as a trigger.
        const bool goesOn = std::any_of(pairs.begin(), pairs.end(), [&](const Pair& now) {
            return now.Same(before) && now.isTrigger == before.isTrigger;
        });
        if (!goesOn) {
            ended.push_back(before);
        }
    }
    // The new pairs are stored before any handler runs, and the old ones stay in a local list for
    // the comparison below.
    const std::vector<Pair> before = std::move(m_touching);
    m_touching = pairs;

    // The handlers may destroy anything: what they are told was copied first.
    for (Pair& pair : ended) {
        // An ended pair still names the other collider and body and keeps the relative velocity of
        // its last touching step; only contacts and impulse are cleared.
        pair.toA.contacts.clear();
        pair.toA.impulse = {};
        pair.toB.contacts.clear();
        pair.toB.impulse = {};
        TellPair(pair.a, pair.b, pair.isTrigger, pair.toA, Moment::Exit);
        TellPair(pair.b, pair.a, pair.isTrigger, pair.toB, Moment::Exit);
    }
    // Exits have all been told by now. A pair that touches in two steps and parts in the third
    // hears Enter, Stay and Exit, one in each step.
    for (const Pair& pair : pairs) {
        const bool wasTouching = std::any_of(before.begin(), before.end(), [&](const Pair& old) {
            return old.Same(pair) && old.isTrigger == pair.isTrigger;
        });
        const Moment moment = wasTouching ? Moment::Stay : Moment::Enter;
        TellPair(pair.a, pair.b, pair.isTrigger, pair.toA, moment);
        TellPair(pair.b, pair.a, pair.isTrigger, pair.toB, moment);
    }
}

} // namespace Engine
