#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/base/collections/CollectionErrors.h"
#include "kit/base/collections/List.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace OrvenKit {

template <class T>
class FastPriorityQueue;

/// The base of what a `FastPriorityQueue<T>` holds; `T` is the derived class. Any thread may call it.
template <class T>
class FastPriorityQueueNode {
public:
    /// Smaller leaves first.
    int32_t Priority() const { return m_priority; }
    /// For a queued node, follow this with `UpdateTaskPriority`.
    void SetPriority(int32_t priority) { m_priority = priority; }
    /// Breaks ties between equal priorities.
    int32_t InsertionIndex() const { return m_insertionIndex; }
    /// The place in the heap, from 1; -1 outside a queue.
    int32_t QueueIndex() const { return m_queueIndex; }

    FastPriorityQueue<T>* Owner() const { return m_owner; }
    /// For a user that shares the queue between threads: set after `Enqueue`, clear before `Dequeue`.
    void SetOwner(FastPriorityQueue<T>* owner) { m_owner = owner; }

    /// Moves the node to where its priority belongs in its owner, under the owner's lock.
    void UpdateTaskPriority()
    {
        if (FastPriorityQueue<T>* owner = m_owner) {
            const std::scoped_lock lock(owner->mutex());
            owner->UpdatePriority(static_cast<T&>(*this), m_priority);
        }
    }

private:
    friend class FastPriorityQueue<T>;

    std::atomic<int32_t> m_priority = 0;
    std::atomic<int32_t> m_insertionIndex = 0;
    std::atomic<int32_t> m_queueIndex = -1;
    std::atomic<FastPriorityQueue<T>*> m_owner = nullptr;
};

/// A binary heap whose nodes know their place, so that removing or re-ranking any of them takes no search. Equal
/// priorities leave in the order they came. Threads that share one hold its `mutex()` around every call.
template <class T>
class FastPriorityQueue {
public:
    explicit FastPriorityQueue(int32_t maxNodes, bool growAble = true) : m_nodes(maxNodes), m_growAble(growAble) {}
    ~FastPriorityQueue()
    {
        for (const Shared<T>& node : m_nodes) {
            node->m_queueIndex = -1;
            node->m_owner = nullptr;
        }
    }

    int32_t Count() const { return m_nodes.Count(); }
    int32_t MaxSize() const { return m_nodes.Capacity(); }
    void Resize(int32_t maxNodes) { m_nodes.SetCapacity(maxNodes); }
    std::recursive_mutex& mutex() { return m_mutex; }

    /// A node that is in a queue already is ignored. Throws when the queue is full and may not grow.
    void Enqueue(const Shared<T>& node, int32_t priority)
    {
        if (node->m_queueIndex >= 0) {
            return;
        }
        if (Count() == MaxSize() && !m_growAble) {
            CollectionErrors::BadOperation("The priority queue is full.");
        }
        m_nodes.Add(node);
        node->m_priority = priority;
        node->m_queueIndex = Count();
        node->m_insertionIndex = m_nextInsertionIndex++;
        Settle(Count());
    }

    /// Null when the queue is empty.
    Shared<T> First() const { return Count() > 0 ? At(1) : nullptr; }
    /// Throws when the queue is empty.
    Shared<T> Dequeue()
    {
        Shared<T> first = At(1);
        Remove(*first);
        return first;
    }

    /// A node that is not in this queue is ignored.
    void Remove(T& node)
    {
        if (!Holds(node)) {
            return;
        }
        const int32_t place = node.m_queueIndex;
        Swap(place, Count());
        const Shared<T> removed = m_nodes.PopBack();
        removed->m_queueIndex = -1;
        if (place <= Count()) {
            Settle(place);
        }
    }

    /// False, and no change, when the node is not in this queue.
    bool UpdatePriority(T& node, int32_t priority)
    {
        if (!Holds(node)) {
            return false;
        }
        node.m_priority = priority;
        Settle(node.m_queueIndex);
        return true;
    }

    /// In heap order, not in the order of leaving.
    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

private:
    const Shared<T>& At(int32_t place) const { return m_nodes[place - 1]; }

    bool Holds(const T& node) const
    {
        const int32_t place = node.m_queueIndex;
        return place >= 1 && place <= Count() && At(place).get() == &node;
    }

    bool HasHigherPriority(int32_t higher, int32_t lower) const
    {
        const auto rank = [](const T& node) { return std::pair(node.Priority(), node.InsertionIndex()); };
        return rank(*At(higher)) < rank(*At(lower));
    }

    void Swap(int32_t a, int32_t b)
    {
        std::swap(m_nodes[a - 1], m_nodes[b - 1]);
        At(a)->m_queueIndex = a;
        At(b)->m_queueIndex = b;
    }

    /// Lets the node at `place` rise or sink until the heap is in order.
    void Settle(int32_t place)
    {
        for (; place > 1 && HasHigherPriority(place, place / 2); place /= 2) {
            Swap(place, place / 2);
        }
        for (int32_t child = place * 2; child <= Count(); child = place * 2) {
            if (child < Count() && HasHigherPriority(child + 1, child)) {
                ++child;
            }
            if (!HasHigherPriority(child, place)) {
                break;
            }
            Swap(std::exchange(place, child), child);
        }
    }

    List<Shared<T>> m_nodes;
    int32_t m_nextInsertionIndex = 0;
    bool m_growAble;
    std::recursive_mutex m_mutex;
};

} // namespace OrvenKit
