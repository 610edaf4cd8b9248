#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

enum class ListenerId : uint64_t { None };

namespace Detail {

/// The part of an event that does not depend on its arguments. It outlives an event that is destroyed in mid-raise.
class ListenerList {
public:
    struct Listener {
        virtual ~Listener() = default;
        virtual bool isLive() const { return !isRemoved && (!owner.isSet() || owner); }

        ListenerId id = ListenerId::None;
        Ref<Object> owner;
        bool isRemoved = false;
    };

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

    ListenerId Add(std::unique_ptr<Listener> listener, Ref<Object> owner);
    void RemoveIf(const std::function<bool(const Listener&)>& matches);
    bool isEmpty() const;
    size_t liveCount() const;

    /// Counts the gaps that a raise keeps in place.
    size_t size() const { return m_listeners.size(); }
    bool isRaising() const { return m_raiseDepth > 0; }

private:
    void Compact();

    std::vector<std::unique_ptr<Listener>> m_listeners;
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

protected:
    ListenerId AddListener(std::unique_ptr<Detail::ListenerList::Listener> listener, Ref<Object> owner);

    std::shared_ptr<Detail::ListenerList> m_list;
};

/// A notification of the engine, for the main thread. Listeners run in the order they were added, each in a Guard. One
/// that is added during a raise waits for the next, one that is removed is skipped, and any may destroy the event.
template <class... Args>
class Event : public EventBase {
public:
    using Callback = std::function<void(Args...)>;

    /// Listens until it is removed.
    ListenerId Add(Callback callback) { return Add(nullptr, std::move(callback)); }

    /// Listens until it is removed or `owner` is destroyed.
    ListenerId Add(Ref<Object> owner, Callback callback)
    {
        auto listener = std::make_unique<Listener>();
        listener->callback = std::move(callback);
        return AddListener(std::move(listener), owner);
    }

    /// `button->onClick.Add(this, &ChestWindow::Claim)`.
    template <class Owner, class Class, class... Parameters>
    ListenerId Add(Owner* owner, void (Class::*method)(Parameters...))
    {
        return Add(Ref<Owner>(owner), [owner, method](Args... args) { (owner->*method)(args...); });
    }

    /// Listens for as long as the result is kept: for listeners that are not engine objects.
    Subscription Subscribe(Callback callback)
    {
        const ListenerId id = Add(std::move(callback));
        return {m_list, id};
    }

    void Raise(Args... args) const
    {
        if (!m_list) {
            return;
        }
        const Detail::ListenerList::Raising raising(m_list);
        for (size_t i = 0; i < raising.count(); ++i) {
            if (auto* listener = static_cast<Listener*>(raising.At(i))) {
                Guard([&] { listener->callback(args...); });
            }
        }
    }

private:
    struct Listener : Detail::ListenerList::Listener {
        Callback callback;
    };
};

} // namespace Engine
