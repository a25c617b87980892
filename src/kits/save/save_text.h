#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cinder {

/// Always at least one piece; empty pieces are kept.
std::vector<std::string_view> SplitAtAny(std::string_view text, std::string_view separators);

/// How many bytes a UTF-8 sequence with this first byte has; 0 if none starts with it.
size_t Utf8SequenceSize(char first);
/// The text with every sequence that is not UTF-8 swapped for `replacement`.
std::string CleanUtf8(std::string_view text, std::string_view replacement);

std::string EncodeBase64(std::string_view bytes);
/// Raises SaveInvalidDataException for text that is not Base64.
std::string DecodeBase64(std::string_view text);

}  // namespace cinder
