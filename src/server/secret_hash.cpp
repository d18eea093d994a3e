/*
 * Hashes text in one OpenSSL call and spells the digest as hex, and compares such strings in
 * constant time.
 */
#include "server/secret_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace server {

std::string SecretHash::Of(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char k_Hex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x4f gives "4f".
        hex += k_Hex[digest[i] >> 4];
        hex += k_Hex[digest[i] & 15];
    }
    return hex;
}

bool SecretHash::Same(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads a.size() bytes of both, so the lengths must match first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
