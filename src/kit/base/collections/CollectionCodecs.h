#pragma once

#include "engine/core/types/Codec.h"
#include "kit/base/collections/EngineSerializedDictionary.h"
#include "kit/base/collections/List.h"

// Include this where ENGINE_REGISTER lists a field of one of the kit's containers.

template <class T>
struct Engine::Codec<OrvenKit::List<T>> : ListCodec<OrvenKit::List<T>, T> {};

/// Stored as the map {keyData, valueData} of two lists. The shorter list sets the count; of equal keys the last wins.
template <class TKey, class TValue>
struct Engine::Codec<OrvenKit::EngineSerializedDictionary<TKey, TValue>> {
    using Entries = OrvenKit::EngineSerializedDictionary<TKey, TValue>;
    static constexpr Shape kShape{};

    static Value Write(const Entries& entries)
    {
        return Value::Map{{"keyData", ToValue(entries.Keys())}, {"valueData", ToValue(entries.Values())}};
    }

    static void Read(const Value& value, Entries& result)
    {
        Rebuild(result, FromValue<OrvenKit::List<TKey>>(value["keyData"]),
                FromValue<OrvenKit::List<TValue>>(value["valueData"]));
    }

    static void Remap(Entries& entries, const CloneMap& map)
    {
        auto keys = entries.Keys();
        auto values = entries.Values();
        RemapReferences(keys, map);
        RemapReferences(values, map);
        Rebuild(entries, keys, values);
    }

private:
    static void Rebuild(Entries& entries, const OrvenKit::List<TKey>& keys, const OrvenKit::List<TValue>& values)
    {
        entries.Clear();
        for (int32_t i = 0; i < keys.Count() && i < values.Count(); ++i) {
            entries.Set(keys[i], values[i]);
        }
    }
};
