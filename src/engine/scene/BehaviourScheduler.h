#pragma once

#include "engine/core/Event.h"

#include <vector>

namespace Engine {

class Behaviour;
struct TypeFacts;

/// Makes the per-frame and application callbacks of behaviours, in execution order. A service of the frame loop.
class BehaviourScheduler {
public:
    BehaviourScheduler();

    /// Takes in a behaviour that has just been enabled, and returns the ticket that keeps its entries valid. It joins
    /// at the start of the next pass.
    uint64_t Enlist(Behaviour& behaviour);

    /// Room for one more behaviour of a type with these facts, asked for as it is attached to its object and taken as
    /// the next pass begins: the newcomers' lists have room, by powers of two, for every behaviour there is, and each
    /// callback's list for every behaviour that has that callback, so that a window that opens in the middle of a
    /// fight, whose behaviours were made hidden long before, enables them all without a list growing. `ForgetOne` as
    /// it ends.
    void MakeRoomForOneMore(const TypeFacts& facts);
    void ForgetOne(const TypeFacts& facts);

    void RunFixedStep();
    void RunFrame();
    void RunLateFrame();

private:
    struct Entry {
        Behaviour* current() const;

        Ref<Behaviour> behaviour;
        uint64_t ticket;
        int32_t order;
    };

    /// Gives the lists the room that the behaviours made since the last pass asked for, before any list is walked.
    void TakeRoom();
    /// Gives newcomers their first-frame callback and their places in the lists.
    void AdmitNewcomers();
    void Run(std::vector<Entry>& list, void (Behaviour::*callback)());

    template <class... Args>
    void Relay(Event<Args...>& event, void (Behaviour::*callback)(Args...));

    std::vector<Entry> m_newcomers;
    std::vector<Entry> m_admitting;
    std::vector<Entry> m_fixedStep;
    std::vector<Entry> m_frame;
    std::vector<Entry> m_lateFrame;
    std::vector<Subscription> m_relays;
    uint64_t m_lastTicket = 0;
    /// The behaviours there are, and those with each callback.
    size_t m_behaviours = 0;
    size_t m_withFixedStep = 0;
    size_t m_withFrame = 0;
    size_t m_withLateFrame = 0;
};

} // namespace Engine
