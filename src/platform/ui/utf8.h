// UTF-8 helpers for the text widgets.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i);
// Number of code points in `s`.
std::size_t Utf8Length(std::string_view s);

}  // namespace platform
