#pragma once

#include "engine/core/Event.h"

#include <vector>

namespace Engine {

class Behaviour;

/// Makes the per-frame and application callbacks of behaviours, in execution order. A service of the frame loop.
class BehaviourScheduler {
public:
    BehaviourScheduler();

    /// Takes in a behaviour that has just been enabled, and returns the ticket that keeps its entries valid. It joins
    /// at the start of the next pass.
    uint64_t Enlist(Behaviour& behaviour);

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
};

} // namespace Engine
