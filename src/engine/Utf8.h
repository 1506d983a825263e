#pragma once
// UTF-8 text as code points. Malformed or truncated sequences become U+FFFD, one
// per bad byte, so measuring and drawing never fail on outside text.
#include <string>
#include <vector>

namespace engine {

std::vector<char32_t> DecodeUtf8(const std::string& s);

}  // namespace engine
