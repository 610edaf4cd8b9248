#pragma once

#include <memory>
#include <utility>

namespace OrvenKit {

/// The base of a pooled object that carries the state of one pending request and receives its completion. It is made
/// as `Shared`, usually by `DisposableObjectPool`.
template <class... Args>
class TActionWrapper : public std::enable_shared_from_this<TActionWrapper<Args...>> {
public:
    virtual ~TActionWrapper() = default;

    /// The callback to hand to the operation. It keeps this object alive, being as a rule its only holder.
    auto function()
    {
        return [self = this->shared_from_this()](Args... args) { self->Invoke(std::forward<Args>(args)...); };
    }

    void Invoke(Args... args) { OnInvoke(std::forward<Args>(args)...); }
    void Dispose() { OnDispose(); }

protected:
    virtual void OnInvoke(Args... args) = 0;
    /// Clears the request's state; the object is used again afterwards.
    virtual void OnDispose() = 0;
};

} // namespace OrvenKit
