#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

enum class ListenerId : uint64_t { None };

/// Whether a raise also calls the listeners that are added while it runs, after the others.
enum class Latecomers : uint8_t { Wait, Run };

namespace Detail {

/// Listeners lie in blocks of the listeners' pool (`ListenerBlocks`), which a fight makes room in as it begins, so that
/// a window that subscribes as it opens in the middle of a fight takes nothing from the heap; a pool without room, a
/// listener too large for its blocks or one added on another thread takes from the heap as before.
void* TakeListenerBlock(size_t size);
void GiveListenerBlock(void* block, size_t size) noexcept;

/// The part of an event that does not depend on its arguments. It outlives an event that is destroyed in mid-raise.
class ListenerList {
public:
    struct Listener {
        virtual ~Listener() = default;
        virtual bool isLive() const { return !isRemoved && (!owner.isSet() || owner); }
        /// Whether removing `callee` takes it: it was added as an equal delegate, or as the same method of the same
        /// target.
        virtual bool Is(const DelegateBase& /*callee*/) const { return false; }
        /// Whether it was added for `target`.
        virtual bool BelongsTo(const DelegateTarget& target) const;

        ListenerId id = ListenerId::None;
        Ref<Object> owner;
        bool isRemoved = false;
        /// What its block was taken with, to give it back.
        uint32_t blockSize = 0;
    };

    /// Destroys a listener made by `Make` and gives its block back.
    struct Release {
        void operator()(Listener* listener) const noexcept;
    };
    using Owned = std::unique_ptr<Listener, Release>;

    /// A listener of type T, made in a block of the listeners' pool.
    template <std::derived_from<Listener> T, class... Parameters>
    static Owned Make(Parameters&&... parameters)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block is aligned as `new` aligns");
        void* block = TakeListenerBlock(sizeof(T));
        T* listener = nullptr;
        try {
            listener = new (block) T(std::forward<Parameters>(parameters)...);
        } catch (...) {
            GiveListenerBlock(block, sizeof(T));
            throw;
        }
        listener->blockSize = static_cast<uint32_t>(sizeof(T));
        return Owned(listener);
    }

    /// Keeps removed listeners in place while any raise is under way.
    class Raising {
    public:
        Raising(std::shared_ptr<ListenerList> list, Latecomers latecomers);
        ~Raising();

        /// How far the raise goes: the listeners it started with, or also those added since.
        size_t reach() const;

        /// Null when that listener has gone.
        Listener* At(size_t index) const;

    private:
        std::shared_ptr<ListenerList> m_list;
        size_t m_count;
        Latecomers m_latecomers;
    };

    ListenerId Add(Owned listener, Ref<Object> owner);
    /// Room for that many listeners in all, so that as many can listen without the list growing.
    void Reserve(size_t count) { m_listeners.reserve(count); }
    void RemoveIf(const std::function<bool(const Listener&)>& matches);
    /// The first listener that is `callee`, or during a raise every one.
    void RemoveFirst(const DelegateBase& callee);
    size_t liveCount() const;

    /// Counts the gaps that a raise keeps in place.
    size_t size() const { return m_listeners.size(); }
    bool isRaising() const { return m_raiseDepth > 0; }

private:
    void Compact();

    std::vector<Owned> m_listeners;
    uint64_t m_lastId = 0;
    int32_t m_raiseDepth = 0;
    bool m_hasGaps = false;
};

} // namespace Detail

/// Removes its listener when it is destroyed or reset. It may outlive the event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::ListenerList> list, ListenerId id) : m_list(std::move(list)), m_id(id) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    void Reset();

private:
    std::weak_ptr<Detail::ListenerList> m_list;
    ListenerId m_id = ListenerId::None;
};

class EventGroup;

/// What every event has, whatever its arguments.
class EventBase {
public:
    EventBase() = default;
    explicit EventBase(Latecomers latecomers) : m_latecomers(latecomers) {}
    EventBase(EventBase&&) noexcept = default;
    EventBase& operator=(EventBase&&) noexcept = default;

    /// The listeners that a raise would call.
    int32_t count() const;
    explicit operator bool() const { return count() > 0; }

    void Remove(ListenerId id);
    /// Removes every listener added for `target`, lambdas included.
    void RemoveAll(const DelegateTarget& target);
    /// Removes every listener, so that a raise in progress calls no more.
    void Clear();
    /// Forgets every listener. A raise in progress still calls those it started with.
    void Reset() { m_list.reset(); }
    /// Room for that many more listeners than listen now, so that they can come in the middle of a fight without its
    /// list growing.
    void MakeRoomForMore(size_t count);

protected:
    explicit EventBase(EventGroup& group);

    ListenerId AddListener(Detail::ListenerList::Owned listener, Ref<Object> owner);
    Subscription SubscriptionTo(ListenerId id) const;
    void RemoveFirst(const DelegateBase& callee);

    std::shared_ptr<Detail::ListenerList> m_list;
    Latecomers m_latecomers = Latecomers::Wait;
};

/// Events that are cleared together and share a rule for latecomers: the game's signals, by feature. An event of a
/// group stays where it was made.
class EventGroup {
public:
    EventGroup(EventGroup* parent, Latecomers latecomers);
    EventGroup(const EventGroup&) = delete;
    EventGroup& operator=(const EventGroup&) = delete;

    /// Removes every listener of every event below. A raise in progress ends after the running listener.
    void Clear();

private:
    friend class EventBase;

    std::vector<EventGroup*> m_groups;
    std::vector<EventBase*> m_events;
    Latecomers m_latecomers;
};

namespace Detail {

template <class Target>
struct IsEngineOwner : std::false_type {};
template <class T>
struct IsEngineOwner<Ref<T>> : std::true_type {};
template <class T>
    requires requires(T* target) { target->objectId(); }
struct IsEngineOwner<T*> : std::true_type {};

template <class Target>
Ref<Object> EngineOwner(const Target& target)
{
    if constexpr (std::is_pointer_v<Target>) {
        using Plain = std::remove_const_t<std::remove_pointer_t<Target>>;
        if (target == nullptr) {
            ThrowNullReference(typeid(Target));
        }
        return Ref<Plain>(const_cast<Plain*>(target));
    } else {
        return target;
    }
}

} // namespace Detail

/// A notification, for the main thread. Listeners run in the order they were added, each in a Guard, which logs what
/// it throws. One that is removed during a raise is skipped; one that is added waits for the next raise, unless the
/// event was made with `Latecomers::Run`. A listener may raise the event again, and may destroy it: the raises in
/// progress go on over the listeners they started with.
///
/// A listener is a callable, a method of a target or a `Delegate`, and lasts until it is removed or its target is gone:
///
///     button->onClick.Add(this, &ChestWindow::Claim);    // Remove(this, &ChestWindow::Claim) takes it away
///     m_itemChange = Sig().Item.ItemChange.Subscribe(this, &BagWindow::Refresh);   // ends with the subscription
///     onBossDead.Raise(bossId);
///
/// A target is an engine object, an `EventTarget` or `Shared` with `weak_from_this`. A listener keeps its callable in
/// its own block of the listeners' pool, whatever it captures: a `std::function` around it took the heap for any
/// capture of more than two pointers, a method's among them.
template <class... Args>
class Event : public EventBase {
public:
    using Callee = Delegate<Args...>;

    Event() = default;
    explicit Event(Latecomers latecomers) : EventBase(latecomers) {}
    /// An event of `group`, cleared with it and following its rule for latecomers.
    explicit Event(EventGroup* group) : EventBase(*group) {}

    /// Listens until it is removed. A callable that tests false adds nothing.
    template <class Function>
        requires std::invocable<std::decay_t<Function>&, Args...> &&
                 (!std::derived_from<std::decay_t<Function>, DelegateBase>)
    ListenerId Add(Function&& callback)
    {
        return AddCallable<Heard>(nullptr, std::forward<Function>(callback));
    }

    /// Listens until it is removed or `target` is gone: `Add(this, &ChestWindow::Claim)` or `Add(this, lambda)`. A
    /// method added twice is called twice.
    template <class Target, class Function>
        requires(!std::is_same_v<Target, std::nullptr_t>)
    ListenerId Add(const Target& target, Function&& function)
    {
        using Plain = std::decay_t<Function>;
        if constexpr (std::is_member_function_pointer_v<Plain>) {
            return AddMethod(target, function);
        } else if constexpr (Detail::IsEngineOwner<Target>::value) {
            return AddCallable<Heard>(Detail::EngineOwner(target), std::forward<Function>(function));
        } else {
            return AddCallable<Watching>(nullptr, std::forward<Function>(function), DelegateTarget(target));
        }
    }

    /// A delegate, which an equal one removes. A delegate that tests false adds nothing.
    ListenerId Add(const Callee& callee)
    {
        if (!callee) {
            return ListenerId::None;
        }
        return AddListener(Detail::ListenerList::Make<DelegateListener>(callee), nullptr);
    }
    void operator+=(const Callee& callee) { Add(callee); }

    /// Listens for as long as the result lives: keep it as a member of the listener, and it ends with it, also when the
    /// listener is destroyed inside a raise. It removes only its own entry, and may outlive the event.
    template <class... Given>
    Subscription Subscribe(Given&&... given)
    {
        return SubscriptionTo(Add(std::forward<Given>(given)...));
    }

    Subscription Subscribe(const Callee& callee) { return SubscriptionTo(Add(callee)); }

    using EventBase::Remove;
    /// Removes the first equal listener; during a raise, every equal one.
    void Remove(const Callee& callee) { RemoveFirst(callee); }
    template <class Target, class Method, class Class>
    void Remove(const Target& target, Method Class::* method)
    {
        if (target) {
            Remove(Callee(target, method));
        }
    }
    void operator-=(const Callee& callee) { Remove(callee); }

    void Raise(Args... args) const
    {
        RaiseEach([&](const auto& call) { Guard([&] { call(args...); }); });
    }

    /// A raise that calls each listener through `each(call)`, for a caller with its own rule for what a listener
    /// throws. `each` must not touch the event, which a listener may destroy.
    template <class Each>
    void RaiseEach(Each&& each) const
    {
        if (!m_list) {
            return;
        }
        const Detail::ListenerList::Raising raising(m_list, m_latecomers);
        for (size_t i = 0; i < raising.reach(); ++i) {
            if (auto* listener = static_cast<Heard*>(raising.At(i))) {
                each([listener](Args... args) { listener->Call(std::forward<Args>(args)...); });
            }
        }
    }

private:
    /// A listener whose target, if any, is an engine object: its owner.
    struct Heard : Detail::ListenerList::Listener {
        virtual void Call(Args... args) = 0;

        static std::shared_ptr<const void> Hold() { return nullptr; }
        DelegateTarget target() const { return owner.isSet() ? DelegateTarget(owner) : DelegateTarget(); }
    };

    /// A listener whose target is watched: an `EventTarget`, or `Shared`, which is held while it runs.
    struct Watching : Heard {
        explicit Watching(DelegateTarget given) : watched(std::move(given)) {}
        bool isLive() const override { return !this->isRemoved && watched.isAlive(); }
        bool BelongsTo(const DelegateTarget& other) const override { return watched == other; }

        std::shared_ptr<const void> Hold() const { return watched.Hold(); }
        const DelegateTarget& target() const { return watched; }

        DelegateTarget watched;
    };

    template <class Base, class Function>
    struct CallableListener final : Base {
        template <class Given, class... BaseParameters>
        explicit CallableListener(Given&& given, BaseParameters&&... base)
            : Base(std::forward<BaseParameters>(base)...), callback(std::forward<Given>(given))
        {}
        void Call(Args... args) override
        {
            const auto held = Base::Hold();
            std::invoke(callback, std::forward<Args>(args)...);
        }

        Function callback;
    };

    template <class Base, class Class, class Method>
    struct MethodListener final : Base {
        template <class... BaseParameters>
        MethodListener(Class* self, Method Class::* method, BaseParameters&&... base)
            : Base(std::forward<BaseParameters>(base)...), self(self), method(method)
        {}
        void Call(Args... args) override
        {
            const auto held = Base::Hold();
            (self->*method)(std::forward<Args>(args)...);
        }
        bool Is(const DelegateBase& callee) const override { return callee.Calls(Base::target(), self, method); }

        Class* self;
        Method Class::* method;
    };

    struct DelegateListener final : Heard {
        explicit DelegateListener(const Callee& given) : callee(given) {}
        bool isLive() const override { return !this->isRemoved && callee; }
        bool Is(const DelegateBase& other) const override { return callee == other; }
        bool BelongsTo(const DelegateTarget& other) const override { return callee.target() == other; }
        void Call(Args... args) override { Callee::Call(callee, std::forward<Args>(args)...); }

        Callee callee;
    };

    template <class Base, class Function, class... BaseParameters>
    ListenerId AddCallable(Ref<Object> owner, Function&& function, BaseParameters&&... base)
    {
        using Plain = std::decay_t<Function>;
        if constexpr (requires { function.operator bool(); } || std::is_pointer_v<Plain>) {
            if (!function) {
                return ListenerId::None;
            }
        }
        using Held = CallableListener<Base, Plain>;
        return AddListener(
            Detail::ListenerList::Make<Held>(std::forward<Function>(function), std::forward<BaseParameters>(base)...),
            owner);
    }

    template <class Target, class Method, class Class>
    ListenerId AddMethod(const Target& target, Method Class::* method)
    {
        if constexpr (Detail::IsEngineOwner<Target>::value) {
            const Ref<Object> owner = Detail::EngineOwner(target);
            Class* self = const_cast<Class*>(static_cast<const Class*>(&*target));
            return AddListener(Detail::ListenerList::Make<MethodListener<Heard, Class, Method>>(self, method), owner);
        } else {
            DelegateTarget watched(target);
            Class* self = const_cast<Class*>(static_cast<const Class*>(&*target));
            return AddListener(
                Detail::ListenerList::Make<MethodListener<Watching, Class, Method>>(self, method, std::move(watched)),
                nullptr);
        }
    }
};

} // namespace Engine
