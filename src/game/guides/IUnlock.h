#pragma once

#include "kit/base/values/SValue.h"

namespace TansyGame {

/// A lobby feature that can be locked and unlocked, or a presentation that is due at times. Every operation does
/// nothing by default, and `IsUnlock` answers false.
class IUnlock {
public:
    virtual ~IUnlock() = default;

    virtual void SetLockState(bool /*isUnlock*/) {}
    /// Opens its window or plays its animation.
    virtual void ShowUnlock() {}
    /// For a presentation: whether it is due.
    virtual bool IsUnlock() { return false; }
    virtual void OnButtonClick() {}
    virtual void Hide() {}
    /// Once a second while registered.
    virtual void TimeTick() {}
    /// Handed to the window that the next click opens.
    virtual void SetWindowPara(OrvenKit::SValue /*para*/) {}
};

} // namespace TansyGame
