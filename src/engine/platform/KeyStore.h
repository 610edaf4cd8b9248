#pragma once

#include "engine/core/Bytes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Encrypts secrets for storage, under a key that only this user can read: `Service<KeyStore>()`.
///
/// The key is kept twice, so that the loss or damage of either file leaves the other: the key file holds the key's
/// bytes alone, and its copy the bytes and their digest, by which a damaged copy is known. Where the two disagree the
/// copy that checks holds; the other file is written again from the one that served.
class KeyStore {
public:
    /// Uses "secrets.key" in the application's data folder, and its copy in that folder's "backup" folder.
    KeyStore();
    /// The copy goes to the "backup" folder beside the key file.
    explicit KeyStore(std::filesystem::path keyFile);
    KeyStore(std::filesystem::path keyFile, std::filesystem::path copyFile);

    /// Whether a stored text came from Protect, as opposed to one that was stored in the clear.
    static bool IsProtected(std::string_view stored);

    /// Plain ASCII, different at each call. Makes the key at first use; throws when the key cannot be read or stored.
    std::string Protect(std::string_view secret);
    /// Nothing when the text was altered, or was not protected with this key.
    std::optional<std::string> Unprotect(std::string_view stored);

    const std::filesystem::path& copyFile() const { return m_copyFile; }

private:
    bool LoadKey();
    void CreateKey();
    /// The key that a file holds, if it holds one whole.
    std::optional<Bytes> ReadKey(const std::filesystem::path& file, bool isCopy) const;
    /// Writes the file that is missing or disagrees again from the key. A failure is only logged: the key serves.
    void Mend(const std::filesystem::path& file, bool isCopy) const;

    std::filesystem::path m_keyFile;
    std::filesystem::path m_copyFile;
    Bytes m_key;
};

} // namespace Engine
