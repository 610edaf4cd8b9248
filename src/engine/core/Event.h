#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <concepts>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

enum class ListenerId : uint64_t { None };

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
        explicit Raising(std::shared_ptr<ListenerList> list);
        ~Raising();

        size_t count() const { return m_count; }

        /// Null when that listener has gone.
        Listener* At(size_t index) const;

    private:
        std::shared_ptr<ListenerList> m_list;
        size_t m_count;
    };

    ListenerId Add(Owned listener, Ref<Object> owner);
    /// Room for that many listeners in all, so that as many can listen without the list growing.
    void Reserve(size_t count) { m_listeners.reserve(count); }
    void RemoveIf(const std::function<bool(const Listener&)>& matches);
    bool isEmpty() const;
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

class EventBase {
public:
    EventBase() = default;
    EventBase(EventBase&&) noexcept = default;
    ~EventBase() { Clear(); }

    void Remove(ListenerId id);
    void RemoveAll(Ref<Object> owner);
    void Clear();
    bool isEmpty() const { return !m_list || m_list->isEmpty(); }
    /// Room for that many more listeners than listen now, so that they can come in the middle of a fight without its
    /// list growing.
    void MakeRoomForMore(size_t count);

protected:
    ListenerId AddListener(Detail::ListenerList::Owned listener, Ref<Object> owner);

    std::shared_ptr<Detail::ListenerList> m_list;
};

/// A notification of the engine, for the main thread. Listeners run in the order they were added, each in a Guard. One
/// that is added during a raise waits for the next, one that is removed is skipped, and any may destroy the event.
///
/// A listener keeps its callable in its own block, whatever it captures: a `std::function` around it took the heap
/// for any capture of more than two pointers, a method's among them.
template <class... Args>
class Event : public EventBase {
public:
    using Callback = std::function<void(Args...)>;

    /// Listens until it is removed.
    template <class Function>
        requires std::invocable<std::decay_t<Function>&, Args...>
    ListenerId Add(Function&& callback)
    {
        return Add(nullptr, std::forward<Function>(callback));
    }

    /// Listens until it is removed or `owner` is destroyed.
    template <class Function>
        requires std::invocable<std::decay_t<Function>&, Args...>
    ListenerId Add(Ref<Object> owner, Function&& callback)
    {
        using Held = Listener<std::decay_t<Function>>;
        return AddListener(Detail::ListenerList::Make<Held>(std::forward<Function>(callback)), owner);
    }

    /// `button->onClick.Add(this, &ChestWindow::Claim)`.
    template <class Owner, class Class, class... Parameters>
    ListenerId Add(Owner* owner, void (Class::*method)(Parameters...))
    {
        return Add(Ref<Owner>(owner), [owner, method](Args... args) { (owner->*method)(args...); });
    }

    /// Listens for as long as the result is kept: for listeners that are not engine objects.
    template <class Function>
        requires std::invocable<std::decay_t<Function>&, Args...>
    Subscription Subscribe(Function&& callback)
    {
        const ListenerId id = Add(std::forward<Function>(callback));
        return {m_list, id};
    }

    void Raise(Args... args) const
    {
        if (!m_list) {
            return;
        }
        const Detail::ListenerList::Raising raising(m_list);
        for (size_t i = 0; i < raising.count(); ++i) {
            if (auto* listener = static_cast<Callee*>(raising.At(i))) {
                Guard([&] { listener->Call(args...); });
            }
        }
    }

private:
    struct Callee : Detail::ListenerList::Listener {
        virtual void Call(Args... args) = 0;
    };

    template <class Function>
    struct Listener final : Callee {
        template <class Given>
        explicit Listener(Given&& given) : callback(std::forward<Given>(given))
        {}
        void Call(Args... args) override { std::invoke(callback, std::forward<Args>(args)...); }

        Function callback;
    };
};

} // namespace Engine
