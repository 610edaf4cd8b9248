#pragma once

#include "engine/core/Bytes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Encrypts secrets for storage, under a key that only this user can read: `Service<KeyStore>()`.
class KeyStore {
public:
    /// Uses "secrets.key" in the application's data folder.
    KeyStore();
    explicit KeyStore(std::filesystem::path keyFile) : m_keyFile(std::move(keyFile)) {}

    /// Whether a stored text came from Protect, as opposed to one that was stored in the clear.
    static bool IsProtected(std::string_view stored);

    /// Plain ASCII, different at each call. Makes the key at first use; throws when the key cannot be read or stored.
    std::string Protect(std::string_view secret);
    /// Nothing when the text was altered, or was not protected with this key.
    std::optional<std::string> Unprotect(std::string_view stored);

private:
    bool LoadKey();
    void CreateKey();

    std::filesystem::path m_keyFile;
    Bytes m_key;
};

} // namespace Engine
