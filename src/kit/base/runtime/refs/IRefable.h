#pragma once

#include "engine/core/Ref.h"
#include "kit/base/values/ID.h"

#include <memory>

namespace OrvenKit {

class IRefable;

/// What is left of an `IRefable` for its handles to ask, after the object itself may be gone.
class RefAnchor {
public:
    explicit RefAnchor(const IRefable& target);

    /// Whether the object still exists, as an engine object too if it is one, and still carries that id.
    bool Carries(ID64 id) const;

private:
    friend class IRefable;

    const IRefable* m_target;
    Engine::Ref<Engine::Object> m_engineObject;
};

/// An object with an identity for each of its uses. A pooled one takes a fresh id when it is handed out, and reports
/// `ID64::Zero` while it is not in use. Others keep it as a `HandleRef`.
class IRefable {
public:
    virtual ~IRefable();

    virtual ID64 GetRefID() const = 0;

    /// Made on first use, and then kept for all uses of the object.
    std::shared_ptr<const RefAnchor> refAnchor() const;

protected:
    IRefable() = default;
    /// A copy is another object: handles do not follow it.
    IRefable(const IRefable&) {}
    IRefable& operator=(const IRefable&) { return *this; }

private:
    mutable std::shared_ptr<RefAnchor> m_anchor;
};

} // namespace OrvenKit
