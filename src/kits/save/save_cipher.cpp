/*
 * Seals and opens whole values with AES-256 in GCM or OCB mode, under a key derived from a
 * password. Encipher draws a random preamble and Decipher finds it again at the front of the
 * sealed text, so both give CipherPass the same salt and IV. A pass serves one value: the
 * constructor readies the OpenSSL context, then Run takes the input through it. The tag is set
 * before Run when opening and fetched after Run when sealing.
 */
#include "kits/save/save_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "kits/save/save_error.h"

namespace cinder {
namespace {

constexpr size_t kSaltSize = 16;
constexpr size_t kIvSize = 12;
constexpr size_t kPreambleSize = kSaltSize + kIvSize;
constexpr size_t kTagSize = 16;
constexpr size_t kKeySize = 32;
/// A few milliseconds: a save has to fit into a frame.
constexpr int kStretchRounds = 10'000;

void Check(int result) {
    if (result != 1) throw SaveException("The cipher failed");
}

/// One pass of AES over one value, in either direction.
class CipherPass {
public:
    // OpenSSL takes these values as its direction flag, 0 to decrypt and 1 to encrypt, so their
    // order matters.
    enum Direction { Open, Seal };

    // Reads just the first 28 bytes of the preamble and does not check its size, so Decipher can
    // hand over the whole sealed text.
    CipherPass(Direction direction, std::string_view preamble, std::string_view password, SaveEncryptionType type) {
        const auto* salt = reinterpret_cast<const unsigned char*>(preamble.data());
        unsigned char key[kKeySize];
        Check(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, kSaltSize, kStretchRounds,
                                EVP_sha256(), kKeySize, key));
        const EVP_CIPHER* cipher = type == SaveEncryptionType::Gcm ? EVP_aes_256_gcm() : EVP_aes_256_ocb();
        // The IV follows the salt. Its 12 bytes are the default length of both modes, so no length
        // is set.
        Check(EVP_CipherInit_ex(context.get(), cipher, nullptr, key, salt + kSaltSize, direction));
    }

    std::string Run(std::string_view input) {
        std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
        auto* out = reinterpret_cast<unsigned char*>(output.data());
        int size = 0;
        int rest = 0;
        Check(EVP_CipherUpdate(context.get(), out, &size, reinterpret_cast<const unsigned char*>(input.data()),
                               static_cast<int>(input.size())));
        // When opening, this call compares the tag. A mismatch throws, so text that failed the
        // check never reaches the caller.
        if (EVP_CipherFinal_ex(context.get(), out + size, &rest) != 1)
            throw SaveInvalidDataException("The password is wrong, or the encrypted value is damaged");
        output.resize(size + rest);
        return output;
    }

    // Must come before Run, whose final step checks against this tag.
    void ExpectTag(std::string tag) {
        Check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_TAG, kTagSize, tag.data()));
    }

    // Holds a tag only after Run has finished sealing.
    std::string Tag() {
        std::string tag(kTagSize, '\0');
        Check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_GET_TAG, kTagSize, tag.data()));
        return tag;
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

}  // namespace

std::string Encipher(std::string_view plain, std::string_view password, SaveEncryptionType type) {
    RequireEncryptionPassword(password);
    std::string sealed = SecureRandomBytes(kPreambleSize);
    CipherPass pass(CipherPass::Seal, sealed, password, type);
    sealed += pass.Run(plain);
    return sealed + pass.Tag();
}

std::string Decipher(std::string_view sealed, std::string_view password, SaveEncryptionType type) {
    RequireEncryptionPassword(password);
    // An empty value seals to 28 + 16 = 44 bytes. With fewer, the unsigned subtractions below
    // would wrap around.
    if (sealed.size() < kPreambleSize + kTagSize) throw SaveEndOfDataException();
    CipherPass pass(CipherPass::Open, sealed, password, type);
    pass.ExpectTag(std::string(sealed.substr(sealed.size() - kTagSize)));
    return pass.Run(sealed.substr(kPreambleSize, sealed.size() - kPreambleSize - kTagSize));
}

// There is no built-in password to fall back on: one built into the program would protect nothing.
void RequireEncryptionPassword(std::string_view password) {
    if (password.empty()) throw SaveException("Encryption needs a password, and none is set");
}

std::string SecureRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    Check(RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)));
    return bytes;
}

}  // namespace cinder
