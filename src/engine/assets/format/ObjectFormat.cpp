/*
 * Resolves a stored type name by asking the asset decoders before the type registry, so a
 * decoder's type wins when both know the name.
 */
#include "engine/assets/format/ObjectFormat.h"

#include "engine/assets/AssetDecoder.h"

#include <fmt/format.h>

namespace Engine::ObjectFormat {

const Type& StoredType(std::string_view name)
{
    if (const AssetDecoders::Entry* decoder = AssetDecoders::Find(name)) {
        return decoder->type;
    }
    if (const Type* type = Types::Find(name)) {
        return *type;
    }
    throw ValueError(fmt::format("there is no registered type '{}', or more than one", name));
}

} // namespace Engine::ObjectFormat
