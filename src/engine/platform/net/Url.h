#pragma once

#include "engine/core/Bytes.h"

#include <string>
#include <string_view>

namespace Engine::Url {

/// Writes every byte but letters, digits and "-._~" as a %XX escape.
std::string Escape(std::string_view text);
/// Reads %XX escapes; a malformed one stays as it is.
std::string Unescape(std::string_view text);

/// Whether it begins "file://" or "jar:file://".
bool IsLocal(std::string_view url);
/// Reads a plain path, "file://PATH" or "jar:file://ARCHIVE!/ENTRY". Throws when it cannot.
void ReadLocal(std::string_view url, const ByteSink& sink);
Bytes ReadLocal(std::string_view url);

} // namespace Engine::Url
