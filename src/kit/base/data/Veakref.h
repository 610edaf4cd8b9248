#pragma once

#include "kit/base/data/DatasetValue.h"

/// References that their owner can revoke all at once, without knowing who holds them. The object lies in a pooled
/// cell and the references are handles to that cell, which stop resolving when it goes back to the pool. The cell
/// lasts until Delete or Realloc. Not for a Dataset, which the old cell would empty. Main thread only.
namespace OrvenKit::Veakref {

using Handle = HandleRef<DatasetValue>;

Handle AllocValue(const SValue& value);

template <class T>
Handle Alloc(const T& value)
{
    return AllocValue(SValue::Ctor(value));
}

/// Revokes every copy of the handle and empties it. False when it was revoked or empty already.
bool Delete(Handle& handle);

/// As Delete, and returns a fresh handle to the same object.
Handle Realloc(Handle& oldHandle);

} // namespace OrvenKit::Veakref
