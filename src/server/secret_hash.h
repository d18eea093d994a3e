// What the board keeps of an install's secret: its SHA-256 (OpenSSL's EVP),
// as 64 lowercase hex digits. The secret itself is never stored.
#pragma once

#include <string>
#include <string_view>

namespace server {

class SecretHash {
public:
    // The SHA-256 of `text` in lowercase hex; "" if OpenSSL fails.
    static std::string Of(std::string_view text);
    // Compares two hashes in time independent of where they differ.
    static bool Same(std::string_view a, std::string_view b);
};

}  // namespace server
