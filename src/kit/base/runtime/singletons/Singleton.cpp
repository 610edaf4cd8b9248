/*
 * Carries a plain singleton through creation, destruction and reset, with two flags that decide
 * whether `Create` may still make one.
 */
#include "kit/base/runtime/singletons/Singleton.h"

#include "engine/core/Application.h"
#include "engine/core/types/Type.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <utility>

namespace OrvenKit {
namespace {

struct Registrations : std::map<std::string, std::string> {};

} // namespace

void SingletonSlot::Create(const std::type_info& type, Factory factory)
{
    if (m_destroyed && !Application::profile().isPlaying) {
        m_created = false;
        m_destroyed = false;
    }
    // Raised before the factory runs, so a constructor that asks for its own class gets null
    // instead of recursing, and one that throws is not retried.
    if (m_destroyed || std::exchange(m_created, true)) {
        return;
    }
    Service<Registrations>()[Types::ReadableName(type)] = UDebug::enabled() ? UDebug::GetCallStack(2) : "";
    Utils::PCall([&] {
        m_instance = m_memory.emplace_back(factory()).get();
        m_instance->OnInitialize();
    });
}

void SingletonSlot::Destroy(const std::type_info& type)
{
    // Marked even without an instance, which bars a later creation while playing.
    if (!std::exchange(m_destroyed, true) && m_instance != nullptr) {
        Service<Registrations>().erase(Types::ReadableName(type));
        Utils::PCall([this] { m_instance->OnUninitialize(); });
        m_instance = nullptr;
    }
}

void SingletonSlot::Reset()
{
    m_instance = nullptr;
    // Blocks `Create` while destructors run in `clear`.
    m_created = true;
    m_destroyed = false;
    m_memory.clear();
    m_created = false;
}

const std::map<std::string, std::string>& SingletonReg::entries()
{
    return Service<Registrations>();
}

} // namespace OrvenKit
