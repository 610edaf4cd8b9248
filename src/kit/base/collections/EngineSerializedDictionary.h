#pragma once

#include "kit/base/collections/Dictionary.h"

namespace OrvenKit {

/// A dictionary that can be a registered field, and so is loaded with a template and copied with its object.
/// CollectionCodecs.h gives its stored form.
template <class TKey, class TValue>
class EngineSerializedDictionary : public Dictionary<TKey, TValue> {
public:
    using Dictionary<TKey, TValue>::Dictionary;
};

} // namespace OrvenKit
