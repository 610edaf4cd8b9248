#include "engine/scene/BehaviourScheduler.h"

#include "engine/core/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scenes.h"

#include <algorithm>
#include <bit>

namespace Engine {

namespace {

int32_t OrderOf(Ref<Behaviour> behaviour)
{
    return behaviour->GetType().facts().executionOrder;
}

} // namespace

Behaviour* BehaviourScheduler::Entry::current() const
{
    Behaviour* target = behaviour.get();
    return target && target->m_ticket == ticket ? target : nullptr;
}

template <class... Args>
void BehaviourScheduler::Relay(Event<Args...>& event, void (Behaviour::*callback)(Args...))
{
    m_relays.push_back(event.Subscribe([callback](Args... args) {
        std::vector<Ref<Behaviour>> behaviours = Scenes::FindComponents<Behaviour>();
        std::ranges::stable_sort(behaviours, {}, OrderOf);
        for (const Ref<Behaviour> behaviour : behaviours) {
            if (behaviour && behaviour->isAwake()) {
                Guard([&] { (behaviour.get()->*callback)(args...); });
            }
        }
    }));
}

BehaviourScheduler::BehaviourScheduler()
{
    Relay(Application::onPause(), &Behaviour::OnAppPause);
    Relay(Application::onFocus(), &Behaviour::OnAppFocus);
    Relay(Application::onLowMemory(), &Behaviour::OnLowMemory);
    Relay(Application::onQuit(), &Behaviour::OnAppQuit);
}

uint64_t BehaviourScheduler::Enlist(Behaviour& behaviour)
{
    // Switching an object on and off many times between two passes must not grow the list.
    if (m_newcomers.size() == m_newcomers.capacity()) {
        std::erase_if(m_newcomers, [](const Entry& entry) { return !entry.current(); });
    }
    return m_newcomers.emplace_back(Entry{&behaviour, ++m_lastTicket, OrderOf(&behaviour)}).ticket;
}

void BehaviourScheduler::MakeRoomForOneMore(const TypeFacts& facts)
{
    // Counted now and taken as the next pass begins: a behaviour may be made inside a callback of a pass, whose list
    // must not move under its walk.
    ++m_behaviours;
    m_withFixedStep += facts.hasFixedStep ? 1 : 0;
    m_withFrame += facts.hasFrame ? 1 : 0;
    m_withLateFrame += facts.hasLateFrame ? 1 : 0;
}

void BehaviourScheduler::TakeRoom()
{
    const auto roomFor = [](size_t count, std::vector<Entry>& list) {
        if (count > list.capacity()) {
            list.reserve(std::bit_ceil(count));
        }
    };
    roomFor(m_behaviours, m_newcomers);
    roomFor(m_behaviours, m_admitting);
    roomFor(m_withFixedStep, m_fixedStep);
    roomFor(m_withFrame, m_frame);
    roomFor(m_withLateFrame, m_lateFrame);
}

void BehaviourScheduler::ForgetOne(const TypeFacts& facts)
{
    // The lists keep their room: a fight's windows and effects are made and let go of again and again.
    m_behaviours -= m_behaviours > 0 ? 1 : 0;
    m_withFixedStep -= facts.hasFixedStep && m_withFixedStep > 0 ? 1 : 0;
    m_withFrame -= facts.hasFrame && m_withFrame > 0 ? 1 : 0;
    m_withLateFrame -= facts.hasLateFrame && m_withLateFrame > 0 ? 1 : 0;
}

void BehaviourScheduler::RunFixedStep()
{
    Run(m_fixedStep, &Behaviour::OnFixedStep);
}

void BehaviourScheduler::RunFrame()
{
    Run(m_frame, &Behaviour::OnFrame);
}

void BehaviourScheduler::RunLateFrame()
{
    Run(m_lateFrame, &Behaviour::OnLateFrame);
}

void BehaviourScheduler::AdmitNewcomers()
{
    const auto join = [](bool hasCallback, std::vector<Entry>& list, const Entry& entry) {
        if (hasCallback) {
            list.insert(std::ranges::upper_bound(list, entry.order, {}, &Entry::order), entry);
        }
    };
    // A first-frame callback may enable further behaviours, which then start in this pass too.
    while (!m_newcomers.empty()) {
        m_admitting.swap(m_newcomers);
        std::ranges::sort(m_admitting, {}, [](const Entry& entry) { return std::pair(entry.order, entry.ticket); });
        for (const Entry& entry : m_admitting) {
            Behaviour* behaviour = entry.current();
            if (!behaviour) {
                continue;
            }
            if (!std::exchange(behaviour->m_hadFirstFrame, true)) {
                Guard([&] { behaviour->OnFirstFrame(); });
            }
            const TypeFacts& facts = behaviour->GetType().facts();
            join(facts.hasFixedStep, m_fixedStep, entry);
            join(facts.hasFrame, m_frame, entry);
            join(facts.hasLateFrame, m_lateFrame, entry);
        }
        m_admitting.clear();
    }
}

void BehaviourScheduler::Run(std::vector<Entry>& list, void (Behaviour::*callback)())
{
    TakeRoom();
    AdmitNewcomers();
    // The lists change only in AdmitNewcomers and below, so no callback can disturb this walk.
    bool hasGaps = false;
    for (const Entry& entry : list) {
        if (Behaviour* behaviour = entry.current()) {
            Guard([&] { (behaviour->*callback)(); });
        } else {
            hasGaps = true;
        }
    }
    if (hasGaps) {
        std::erase_if(list, [](const Entry& entry) { return !entry.current(); });
    }
}

} // namespace Engine
