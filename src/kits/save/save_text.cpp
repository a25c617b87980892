#include "kits/save/save_text.h"

#include <openssl/evp.h>

#include <bit>

#include "kits/save/save_error.h"

namespace cinder {
namespace {

bool IsContinuation(char c) { return (c & 0xC0) == 0x80; }

/// Rules out overlong forms, surrogates and values past the last code point.
bool IsCodePoint(std::string_view sequence) {
    if (sequence.size() == 1) return true;
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t value = sequence[0] & (0x7F >> sequence.size());
    for (char c : sequence.substr(1)) value = value << 6 | (c & 0x3F);
    return value >= kSmallest[sequence.size()] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

unsigned char* Unsigned(char* bytes) { return reinterpret_cast<unsigned char*>(bytes); }
const unsigned char* Unsigned(const char* bytes) { return reinterpret_cast<const unsigned char*>(bytes); }

}  // namespace

std::vector<std::string_view> SplitAtAny(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    for (size_t cut; (cut = text.find_first_of(separators)) != std::string_view::npos; text.remove_prefix(cut + 1))
        pieces.push_back(text.substr(0, cut));
    pieces.push_back(text);
    return pieces;
}

size_t Utf8SequenceSize(char first) {
    const int ones = std::countl_one(static_cast<unsigned char>(first));
    if (ones == 0) return 1;
    return ones == 1 || ones > 4 ? 0 : ones;
}

std::string CleanUtf8(std::string_view text, std::string_view replacement) {
    std::string clean;
    clean.reserve(text.size());
    while (!text.empty()) {
        const size_t wanted = Utf8SequenceSize(text[0]);
        size_t size = 1;
        while (size < wanted && size < text.size() && IsContinuation(text[size])) ++size;
        const std::string_view sequence = text.substr(0, size);
        clean += size == wanted && IsCodePoint(sequence) ? sequence : replacement;
        text.remove_prefix(size);
    }
    return clean;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Unsigned(text.data()), Unsigned(bytes.data()), static_cast<int>(bytes.size())));
    return text;
}

std::string DecodeBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    const int size = EVP_DecodeBlock(Unsigned(bytes.data()), Unsigned(text.data()), static_cast<int>(text.size()));
    const int padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    if (size >= padding) bytes.resize(size - padding);
    // The decoder lets stray padding through; encoding again catches it.
    if (size < padding || EncodeBase64(bytes) != text) throw SaveInvalidDataException("The saved text is not Base64");
    return bytes;
}

}  // namespace cinder
