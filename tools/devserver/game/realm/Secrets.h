#pragma once

#include "engine/core/Bytes.h"

#include <string>

/// Keys, signs, tokens and guest ids.
namespace DevServer::Secrets {

Engine::Bytes RandomBytes(size_t count);
std::string RandomText();

/// What is stored in place of a secret.
std::string Digest(std::string_view secret);

} // namespace DevServer::Secrets
