#pragma once

#include "engine/core/ByteSource.h"
#include "engine/core/Bytes.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace Engine {

/// Reads a stored object's payload again. Empty when it can no longer be read, which has been logged.
using ReadPayload = std::function<Bytes()>;

/// A stored object on its way into memory.
struct AssetSource {
    ByteView payload;

    /// A map, in which references have become the objects they name.
    const Value& fields;

    /// For an object that would rather read its payload again when it needs it than keep a copy meanwhile: makes what
    /// reads it from its bundle while that is open, or else from what the bundle kept for it as it closed. Null where
    /// there is no bundle to read from.
    std::function<ReadPayload()> readLater{};

    /// For a payload that its bundle keeps in blocks, in place of `payload`, which is then empty: reads the parts
    /// asked for, and outlives the bundle.
    std::shared_ptr<ByteSource> blocks{};
};

/// Makes the object, or throws with the reason why it cannot. The caller gives it its name.
using AssetDecoder = Ref<Object> (*)(const AssetSource& source);

/// An asset type needs a decoder only when its registered fields are not all there is to it: a picture, a sound, a
/// font. Any other is made by the type registry, has its fields written, and hears OnFieldsLoaded.
namespace AssetDecoders {

struct Entry {
    const Type& type;
    AssetDecoder decode;
    bool readsBlocks = false; ///< It takes a payload kept in blocks as `AssetSource::blocks`, not whole.
};

/// To be called while the program loads: `const bool kIsRegistered = AssetDecoders::Register(TypeOf<Tune>(), Decode);`.
bool Register(const Type& type, AssetDecoder decode, bool readsBlocks = false);

/// By the type's full name; null when it has no decoder.
const Entry* Find(std::string_view typeName);

} // namespace AssetDecoders

} // namespace Engine
