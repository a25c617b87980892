#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace cinder {

/// Ends the current callback or routine. The engine logs it and goes on.
class Error : public std::exception {
public:
    explicit Error(std::string text) : text(std::move(text)) {}
    const char* what() const noexcept override { return text.c_str(); }

private:
    std::string text;
};

std::string NumberText(double number);

/// Joins texts, numbers and names: `Concat("Level ", 3)`.
template <class... Pieces>
std::string Concat(const Pieces&... pieces) {
    std::string text;
    [[maybe_unused]] auto append = [&text]<class T>(const T& piece) {
        if constexpr (std::is_same_v<T, char>)
            text += piece;
        else if constexpr (std::is_integral_v<T>)
            text += std::to_string(piece);
        else if constexpr (std::is_floating_point_v<T>)
            text += NumberText(piece);
        else if constexpr (requires { piece.Text(); })
            text += piece.Text();
        else
            text += piece;
    };
    (append(pieces), ...);
    return text;
}

enum class LogLevel { Info, Warning, Error };

/// Every error fails a test or playthrough, unless the test expects it.
namespace Log {
void Write(LogLevel level, std::string_view text);
template <class... Pieces>
void Info(const Pieces&... pieces) {
    Write(LogLevel::Info, Concat(pieces...));
}
template <class... Pieces>
void Warning(const Pieces&... pieces) {
    Write(LogLevel::Warning, Concat(pieces...));
}
template <class... Pieces>
void Error(const Pieces&... pieces) {
    Write(LogLevel::Error, Concat(pieces...));
}
}  // namespace Log

}  // namespace cinder
