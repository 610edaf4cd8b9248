#pragma once

#include "engine/scene/Behaviour.h"

namespace GOUtility {

/// A behaviour that holds assets: it loads them as it is first enabled when `m_autoLoad` is set, loads them again at
/// the next enable after a disable, and lets them go when it is disabled with `m_unloadWhenDisabled` set, torn down,
/// or at the application's end. Each holder says what its assets are, and whether it loads them by default.
class GOU_AutoLoading : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AutoLoading, Engine::Behaviour);

public:
    virtual void Unload() = 0;

    bool m_autoLoad;
    bool m_unloadWhenDisabled = false;

protected:
    explicit GOU_AutoLoading(bool autoLoad) : m_autoLoad(autoLoad) {}

    /// What an enable with `m_autoLoad` set loads.
    virtual void AutoLoad() = 0;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnTeardown() override { Unload(); }
    void OnAppQuit() override { Unload(); }

private:
    bool m_autoLoadPerformed = false;
};

} // namespace GOUtility
