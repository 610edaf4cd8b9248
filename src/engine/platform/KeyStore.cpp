/*
 * Encrypts secrets into texts that can be stored, and opens them again, with one random key kept
 * in a file and in a second copy with a digest. `Protect` and `Unprotect` both get the key through
 * `LoadKey`, which reads the two files once, mends whichever is missing or differs, and then keeps
 * the key in memory. Only `Protect` creates a key when neither file gives one. Damaged files are
 * set aside, not overwritten.
 */
#include "engine/platform/KeyStore.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

// A protected text is the prefix, then the Base64 of nonce, tag and AES-256-GCM cipher text.
constexpr std::string_view kKeyStorePrefix = "protected1:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
/// The copy of the key: its bytes, then their digest.
constexpr size_t kCopySize = kKeySize + std::tuple_size_v<Md5::Digest>;

// OpenSSL takes these numbers as its direction argument, so they must stay 0 and 1.
enum Direction { kDecrypt = 0, kEncrypt = 1 };

Bytes RandomBytes(size_t count)
{
    Bytes bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("The system has no secure random numbers");
    }
    return bytes;
}

/// Turns the text of a nonce, tag and text in place. Encrypting fills the tag in; decrypting checks it.
bool Crypt(Direction direction, ByteView key, Bytes& message)
{
    // The message must have at least 28 bytes, nonce and tag, before the text; both callers see to
    // that. GCM keeps the length, so the text can be turned where it lies.
    uint8_t* nonce = message.data();
    uint8_t* tag = nonce + kNonceSize;
    uint8_t* text = tag + kTagSize;
    int length = static_cast<int>(message.size() - kNonceSize - kTagSize);

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* cipher = owner.get();
    // The order is fixed by GCM: decrypting needs the tag set before the final call, which checks
    // it, and encrypting has a tag only after that call. When a decryption fails, the buffer
    // already holds unchecked text and must be dropped.
    return cipher && EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, key.data(), nonce, direction) == 1 &&
           EVP_CipherUpdate(cipher, text, &length, text, length) == 1 &&
           (direction == kEncrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1) &&
           EVP_CipherFinal_ex(cipher, text + length, &length) == 1 &&
           (direction == kDecrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1);
}

Bytes CopyOf(ByteView key)
{
    Bytes copy(key.begin(), key.end());
    const Md5::Digest digest = Md5::Of(key);
    copy.insert(copy.end(), digest.begin(), digest.end());
    return copy;
}

} // namespace

KeyStore::KeyStore() : KeyStore(std::filesystem::path(Application::info().dataDir) / "secrets.key") {}

// For "data/secrets.key" the copy is "data/backup/secrets.key".
KeyStore::KeyStore(std::filesystem::path keyFile)
    : KeyStore(keyFile, keyFile.parent_path() / "backup" / keyFile.filename())
{}

KeyStore::KeyStore(std::filesystem::path keyFile, std::filesystem::path copyFile)
    : m_keyFile(std::move(keyFile)), m_copyFile(std::move(copyFile))
{}

bool KeyStore::IsProtected(std::string_view stored)
{
    return stored.starts_with(kKeyStorePrefix);
}

std::string KeyStore::Protect(std::string_view secret)
{
    if (!LoadKey()) {
        CreateKey();
    }
    // A new nonce for each call, since GCM must not meet one twice under the same key; the same
    // secret therefore gives a different text each time. A secret of 5 bytes makes a message of 12
    // + 16 + 5 = 33 bytes before Base64.
    Bytes message = RandomBytes(kNonceSize);
    message.resize(kNonceSize + kTagSize);
    message.insert(message.end(), secret.begin(), secret.end());
    if (!Crypt(kEncrypt, m_key, message)) {
        throw std::runtime_error("Cannot encrypt a secret");
    }
    return std::string(kKeyStorePrefix) + Base64::Encode(message);
}

std::optional<std::string> KeyStore::Unprotect(std::string_view stored)
{
    std::optional<Bytes> message =
        IsProtected(stored) ? Base64::Decode(stored.substr(kKeyStorePrefix.size())) : std::nullopt;
    // The size is checked before `Crypt` computes its pointers and length. A wrong key or an
    // altered text fails the tag check and gives nothing, as a text without the prefix does.
    if (!message || message->size() < kNonceSize + kTagSize || !LoadKey() || !Crypt(kDecrypt, m_key, *message)) {
        return std::nullopt;
    }
    return std::string(AsText(*message).substr(kNonceSize + kTagSize));
}

// Gives the 32 bytes of the key from either kind of file. A missing file is no damage and gives
// nothing quietly; one that is unreadable, of the wrong size or, for the copy, at odds with its
// digest is renamed first.
std::optional<Bytes> KeyStore::ReadKey(const std::filesystem::path& file, bool isCopy) const
{
    if (!Files::Exists(file)) {
        return std::nullopt;
    }
    std::optional<Bytes> bytes = Files::TryRead(file);
    // The size comes first, because `first(kKeySize)` needs that many bytes. The digest is checked
    // by building the copy anew from its key and comparing all 48 bytes.
    const bool isWhole = bytes && bytes->size() == (isCopy ? kCopySize : kKeySize) &&
                         (!isCopy || std::ranges::equal(CopyOf(ByteView(*bytes).first(kKeySize)), *bytes));
    if (!isWhole) {
        Files::SetAside(file);
        return std::nullopt;
    }
    bytes->resize(kKeySize);
    return bytes;
}

bool KeyStore::LoadKey()
{
    if (!m_key.empty()) {
        return true;
    }
    const std::optional<Bytes> key = ReadKey(m_keyFile, false);
    const std::optional<Bytes> copy = ReadKey(m_copyFile, true);
    // The copy can be checked and the key file cannot, so the copy holds where they disagree.
    if (copy) {
        m_key = *copy;
    } else if (key) {
        m_key = *key;
    } else {
        return false;
    }
    // An empty optional differs from any key, so a missing file is mended just as one that
    // disagrees. With a good copy and no key file, this writes the key file and the next test does
    // nothing.
    if (key != m_key) {
        Mend(m_keyFile, false);
    }
    if (copy != m_key) {
        Mend(m_copyFile, true);
    }
    return true;
}

// Needs `m_key` to be set. A failed write is only logged, since the key in memory still serves.
void KeyStore::Mend(const std::filesystem::path& file, bool isCopy) const
{
    try {
        Files::WriteAtomically(file, isCopy ? CopyOf(m_key) : m_key, FileAccess::OwnerOnly);
        Log::Warning(file.string() + " was missing or damaged, and has been written again");
    } catch (const std::exception& error) {
        Log::Warning(std::string("A copy of the key cannot be written: ") + error.what());
    }
}

void KeyStore::CreateKey()
{
    Bytes key = RandomBytes(kKeySize);
    // The copy first: should the key file's write fail, the copy alone serves, and the key file is mended from it.
    Files::WriteAtomically(m_copyFile, CopyOf(key), FileAccess::OwnerOnly);
    Files::WriteAtomically(m_keyFile, key, FileAccess::OwnerOnly);
    // Set last: if a write throws, `m_key` stays empty and the next `LoadKey` goes by what is on
    // the disk.
    m_key = std::move(key);
}

} // namespace Engine
