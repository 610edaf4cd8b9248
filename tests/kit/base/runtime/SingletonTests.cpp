/*
 * Checks singletons, the root object, the routines it runs, and handles that must go stale. Hooks
 * and routines append short marks to the shared string g_calls, and a test compares the whole
 * string, so a missing, repeated or reordered call shows up as different text. The Singletons
 * fixture empties that string before a test, which then drives the run itself through calls such
 * as Restart, Stop and RunFrames. The handle and ScopedRevert tests at the end use neither.
 */
#include "engine/core/Shared.h"
#include "engine/core/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/refs/SafeValue.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "support/kit/KitTest.h"

namespace OrvenKit {
namespace {

// Global because the singletons are built by their own Create, which leaves no constructor
// argument for passing in a test's local string.
std::string g_calls;

class Singletons : public Testing::KitTest {
protected:
    Singletons() { g_calls.clear(); }
};

class Shop final : public Singleton<Shop> {
public:
    ~Shop() override { g_calls += "freed "; }

protected:
    void OnInitialize() override
    {
        // The mark is "init" only if the instance is already reachable while its own hook runs. It
        // is written before the throw, so the trace shows the call even though the hook fails.
        g_calls += &sharedInstance() == this ? "init " : "other ";
        throw std::runtime_error("no stock");
    }

    void OnUninitialize() override { g_calls += "uninit "; }
};

struct Unmakeable final : Singleton<Unmakeable> {
    Unmakeable() { throw std::runtime_error("no parts"); }
};

// The character makes each instantiation a type of its own, with its own instance and its own
// letter in the trace.
template <char Name>
class Keeper final : public BehaviourSingleton<Keeper<Name>> {
    ENGINE_TYPE(Keeper, BehaviourSingleton<Keeper>);

protected:
    // Reading the instance here must neither recurse nor make a second one.
    void OnInitialize() override { g_calls += {Keeper::sharedInstance().get() == this ? '+' : '?', Name}; }
    void OnUninitialize() override { g_calls += {'-', Name}; }
};

using A = Keeper<'a'>;
using B = Keeper<'b'>;
using C = Keeper<'c'>;

TEST_F(Singletons, PlainOneLivesOncePerRun)
{
    Shop::sharedInstance();
    Shop::sharedInstance();
    EXPECT_EQ(log.Take("no stock"), 1);
    EXPECT_EQ(SingletonReg::entries().size(), 1U);

    // Destroy runs the uninit hook but not yet the destructor: "freed" turns up only after
    // Restart. Until then Create gives null and sharedInstance throws, so a plain singleton can't
    // come back within the same run.
    Shop::Destroy();
    EXPECT_EQ(Shop::Create(), nullptr);
    EXPECT_THROW(Shop::sharedInstance(), NullReference);
    EXPECT_EQ(g_calls, "init uninit ");

    Restart();
    EXPECT_NE(Shop::Create(), nullptr);
    EXPECT_EQ(g_calls, "init uninit freed init ");
    log.Take("no stock");
}

TEST_F(Singletons, FailedConstructorIsLoggedOnce)
{
    EXPECT_EQ(Unmakeable::Create(), nullptr);
    EXPECT_EQ(Unmakeable::Create(), nullptr);
    EXPECT_EQ(log.Take("no parts"), 1);
}

TEST_F(Singletons, ComponentIsMadeUnderTheRootAndOutlivesScenes)
{
    EXPECT_FALSE(A::TryGet());
    const Ref<A> instance = A::sharedInstance();
    EXPECT_EQ(instance->transform()->path(), "[ProgramRoot]/[" + Engine::TypeOf<A>().name() + "]");
    EXPECT_TRUE(instance->manually());

    Scenes::Load("next", "", SceneLoadMode::Single);
    EXPECT_EQ(A::sharedInstance(), instance);
    A::Destroy();
    EXPECT_FALSE(A::valid());
    // Unlike the plain singleton, a destroyed component is made anew on the next access, hence the
    // second "+a" in the trace.
    EXPECT_TRUE(A::sharedInstance());
    EXPECT_EQ(g_calls, "+a-a+a");
    EXPECT_EQ(log.Count("ProgramRoot Startup!"), 1);
    EXPECT_EQ(log.Count("ProgramRoot Startup!\n"), 0) << "a start carries no call stack";
}

TEST_F(Singletons, DuplicateComponentIsDestroyedWithoutItsHooks)
{
    const Ref<A> first = SceneObject::Create("first")->AddComponent<A>();
    const Ref<SceneObject> second = SceneObject::Create("second");
    // Only the duplicate component goes. Its scene object survives and the first instance stays
    // registered; that one was added by hand, so manually() is false, while sharedInstance gave
    // true above.
    EXPECT_FALSE(second->AddComponent<A>());
    EXPECT_TRUE(second && A::sharedInstance() == first && !first->manually());
    EXPECT_EQ(g_calls, "+a");
    EXPECT_EQ(log.Take("BehaviourSingleton destroy"), 1);
}

TEST_F(Singletons, QuitDeletesNewestFirstAndMakesNoMore)
{
    A::Create();
    // B is gone before the quit, so its "-b" comes early and DeleteAll is left with C and then A.
    DestroyNow(B::Create()->sceneObject());
    C::Create();
    const Ref<Transform> grandchild =
        SceneObject::Create("active", SceneObject::Create("child", Root::root())->transform())->transform();
    const Ref<SceneObject> inactive = SceneObject::Create("inactive", Root::root());
    inactive->SetActive(false);
    Application::onQuit().Add([&] {
        // When the handler runs, the active object has already lost its parent, while the inactive
        // one still hangs under the root.
        EXPECT_TRUE(!grandchild->parent() && inactive->transform()->parent());
        BehaviourSingletonSaver::DeleteAll();
        EXPECT_FALSE(A::sharedInstance());
        DestroyNow(Root::node());
        EXPECT_FALSE(Root::root());
    });
    Stop();
    EXPECT_EQ(g_calls, "+a+b-b+c-c-a");
}

TEST_F(Singletons, RootAdoptsAnObjectOfItsNameAndComesBackWhenDestroyed)
{
    const Ref<SceneObject> existing = SceneObject::Create("[ProgramRoot]");
    EXPECT_EQ(Root::node(), existing);
    Root::Initialize();
    EXPECT_EQ(log.Take("Can not create [ProgramRoot]!"), 1);
    DestroyNow(existing);
    EXPECT_TRUE(Root::coro());
}

TEST_F(Singletons, RootFindsTheFirstOfItsOwnChildrenByName)
{
    const Ref<SceneObject> first = SceneObject::Create("host", Root::root());
    SceneObject::Create("host", Root::root());
    const Ref<SceneObject> other = SceneObject::Create("other", Root::root());
    SceneObject::Create("deep", other->transform());
    EXPECT_EQ(Root::Child("host"), first->transform());
    EXPECT_FALSE(Root::Child("deep"));
    EXPECT_FALSE(Root::Child("missing"));
}

Routine Note(char before, float seconds, char after)
{
    g_calls += before;
    co_await Timing::WaitForSeconds(seconds);
    g_calls += after;
}

TEST_F(Singletons, RootRoutinesRunBySegmentAndIgnoreTheTimeScale)
{
    Time::SetScale(0);
    const RoutineHandle late = Root::coro()->RunCoroutine(Note('l', 0, 'L'), Segment::LateUpdate);
    const RoutineHandle killed = Root::coro()->RunCoroutine(Note('k', 0, 'K'));
    Root::coro()->RunCoroutine(Note('u', 1, 'U'));
    EXPECT_FALSE(Root::coro()->RunCoroutine(Note('x', 0, 'X'), Segment{3}));
    RunFrames();
    EXPECT_TRUE(Root::coro()->KillCoroutine(killed));
    RunSeconds(0.9);
    // Update routines start first, in the order they were added, so k and u precede l although l
    // was started before them. K is missing because its routine was killed during the wait, and U
    // because 0.9 seconds is short of its one second; the next 0.2 bring it.
    EXPECT_EQ(g_calls, "kulL");
    EXPECT_FALSE(Root::coro()->KillCoroutine(late));
    RunSeconds(0.2);
    EXPECT_EQ(g_calls, "kulLU");
}

struct Pooled : IRefable {
    ID64 GetRefID() const override { return id; }

    ID64 id = 1;
};

class PooledComponent final : public Component, public Pooled {
    ENGINE_TYPE(PooledComponent, Component);
};

using Handles = Testing::EngineTest;

TEST_F(Handles, GoStaleOnReuseAndOnDestruction)
{
    Shared<Pooled> object = MakeShared<Pooled>();
    const HandleRef<Pooled> old = object;
    EXPECT_EQ(old.refvalue(), object.get());

    object->id = 2;
    const HandleRef<IRefable> fresh = MakeRef(object);
    EXPECT_TRUE(fresh && !old && old == nullptr && old.GetHashCode() == 0);
    // Going back to the old id does not revive a handle that has already been found stale.
    object->id = 1;
    EXPECT_THROW(old->GetRefID(), NullReference);
    // The id matches fresh again, so the check after the reset can fail only through the object's
    // destruction.
    object->id = 2;
    object.reset();
    EXPECT_FALSE(fresh);

    const Ref<PooledComponent> component = SceneObject::Create("holder")->AddComponent<PooledComponent>();
    const HandleRef<IRefable> toComponent = component;
    EXPECT_TRUE(toComponent);
    DestroyNow(component);
    EXPECT_FALSE(toComponent);
}

TEST(ScopedRevert, RestoresAnyValueButANullReference)
{
    int32_t number = 0;
    int32_t* pointer = nullptr;
    {
        const Utils::ScopedRevert<int32_t> changed(5, [&] { return number; }, [&](int32_t v) { number = v; });
        // Scopes end in reverse order. This one would have to put back a null pointer, which is
        // skipped, so pointer keeps the address of number; the int32_t scope then restores number
        // from 5 to 0.
        const Utils::ScopedRevert<int32_t*> pointed(&number, [&] { return pointer; }, [&](int32_t* v) { pointer = v; });
        EXPECT_EQ(*pointer, 5);
    }
    EXPECT_EQ(number, 0);
    EXPECT_EQ(pointer, &number);
}

} // namespace
} // namespace OrvenKit
