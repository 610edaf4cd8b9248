#include "kit/base/runtime/frame/GlobalUpdate.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit::EngineUtils {
namespace {

class Slot {
public:
    explicit Slot(std::string_view name) : m_name(name) {}

    bool Install(UpdateRegister funcs)
    {
        const bool complete = funcs.add != nullptr && funcs.remove != nullptr;
        m_funcs = complete ? funcs : UpdateRegister();
        ULogFile::sharedInstance().Log(complete ? "Enable {0}." : "Disable {0}.", m_name);
        return complete;
    }

    bool Add(const Delegate<>& func, int32_t orderId) const { return m_funcs.add && m_funcs.add(func, orderId); }
    bool Remove(const Delegate<>& func, int32_t orderId) const
    {
        return m_funcs.remove && m_funcs.remove(func, orderId);
    }

private:
    std::string_view m_name;
    UpdateRegister m_funcs;
};

struct Slots {
    Slot preUpdate{"GlobalPreUpdateRegister"};
    Slot update{"GlobalUpdateRegister"};
    Slot lateUpdate{"GlobalLateUpdateRegister"};
};

} // namespace

bool RegisterGlobalPreUpdate(const Delegate<>& func, int32_t orderId)
{
    return Service<Slots>().preUpdate.Add(func, orderId);
}

bool RegisterGlobalUpdate(const Delegate<>& func, int32_t orderId)
{
    return Service<Slots>().update.Add(func, orderId);
}

bool RegisterGlobalLateUpdate(const Delegate<>& func, int32_t orderId)
{
    return Service<Slots>().lateUpdate.Add(func, orderId);
}

bool UnregisterGlobalPreUpdate(const Delegate<>& func, int32_t orderId)
{
    return Service<Slots>().preUpdate.Remove(func, orderId);
}

bool UnregisterGlobalUpdate(const Delegate<>& func, int32_t orderId)
{
    return Service<Slots>().update.Remove(func, orderId);
}

bool UnregisterGlobalLateUpdate(const Delegate<>& func, int32_t orderId)
{
    return Service<Slots>().lateUpdate.Remove(func, orderId);
}

bool SetGlobalPreUpdateRegister(UpdateRegister funcs)
{
    return Service<Slots>().preUpdate.Install(funcs);
}

bool SetGlobalUpdateRegister(UpdateRegister funcs)
{
    return Service<Slots>().update.Install(funcs);
}

bool SetGlobalLateUpdateRegister(UpdateRegister funcs)
{
    return Service<Slots>().lateUpdate.Install(funcs);
}

} // namespace OrvenKit::EngineUtils
