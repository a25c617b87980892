/*
 * Reads the small languages inside SVG attributes (number lists, transforms and paths) and follows
 * curves as rows of points. The readers share one habit: each takes what it understands off the
 * front of a string_view, so the caller's view moves on and an empty view means the end. TracePath
 * does two jobs in one pass, rewriting the path and tracing it for the caller's bounds. Text that
 * does not parse throws SvgError.
 */
#include "platform/sprites/svg_geometry.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace cinder {
namespace {

constexpr int kCurveSamples = 24;

void SkipSeparators(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(" ,\t\r\n"), text.size()));
}

// Stops where the number can go no further, so "-3.5.5" yields -3.5 and leaves ".5" for the next
// call. The plus sign is removed first because from_chars does not accept one, and the finite
// check is there because it does accept "inf" and "nan".
float TakeNumber(std::string_view& text) {
    SkipSeparators(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        throw SvgError(fmt::format("expected a number at \"{}\"", text.substr(0, 20)));
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

/// An arc's flags are single digits that may run into the next number.
float TakeFlag(std::string_view& text) {
    SkipSeparators(text);
    // Only this one character is parsed: in "0110" the flags are 0 and 1, and the next number is
    // 10. At the end of the text the view is empty and TakeNumber throws.
    std::string_view digit = text.substr(0, 1);
    text.remove_prefix(digit.size());
    return TakeNumber(digit);
}

size_t ArgumentCount(char command) {
    constexpr std::string_view kCommands = "ZHVMLTSQCA";
    constexpr size_t kCounts[] = {0, 1, 1, 2, 2, 2, 4, 4, 6, 7};
    const size_t index = kCommands.find(command);
    // Also reached with command 0, which TracePath sets after Z, so a number straight after Z is
    // reported here.
    if (index == kCommands.npos) throw SvgError("a path has a stray number or an unknown command");
    return kCounts[index];
}

// Adds only the points between the ends. `from` is already in the outline as the pen, and
// TracePath adds `to` itself.
void TraceCubic(Vector2 from, Vector2 first, Vector2 second, Vector2 to, std::vector<Vector2>& outline) {
    for (int i = 1; i < kCurveSamples; ++i) {
        const float t = static_cast<float>(i) / kCurveSamples, u = 1 - t;
        outline.push_back(from * (u * u * u) + first * (3 * u * u * t) + second * (3 * u * t * t) + to * (t * t * t));
    }
}

/// Works in the space where the arc's ellipse is the unit circle.
void TraceArc(Vector2 from, Vector2 to, const std::array<float, 7>& arguments, std::vector<Vector2>& outline) {
    // With no points added here, TracePath's end point makes the arc a straight line.
    if (arguments[0] == 0 || arguments[1] == 0) return;
    const bool large = arguments[3] != 0, clockwise = arguments[4] != 0;
    const Affine fromCircle =
        Affine::Turn(-arguments[2]) * Affine::Scale(std::abs(arguments[0]), std::abs(arguments[1]));
    const Vector2 start = fromCircle.Inverse()(from), end = fromCircle.Inverse()(to);
    const Vector2 half = (end - start) * 0.5f;
    const float halfChord = std::hypot(half.x, half.y);
    if (halfChord == 0) return;
    // An ellipse too small to span the two ends is enlarged until it just does. This also keeps
    // the root below from going negative and the arcsine's argument within 1.
    const float radius = std::max(1.0f, halfChord);
    // The way from the chord's middle to the centre, in units of half the chord. For a half chord
    // of 0.6 and radius 1 it is 0.8 / 0.6, and the perpendicular of length 0.6 turns that into
    // 0.8. The sign picks one of the two possible centres.
    const float rise =
        std::sqrt(radius * radius - halfChord * halfChord) / halfChord * (large == clockwise ? -1.0f : 1.0f);
    const Vector2 centre = start + half + Vector2{-half.y, half.x} * rise;
    const float small = 2 * std::asin(halfChord / radius);
    const float sweep = (large ? 2 * kPi - small : small) * (clockwise ? 1.0f : -1.0f);
    const float first = std::atan2(start.y - centre.y, start.x - centre.x);
    for (int i = 1; i < 2 * kCurveSamples; ++i) {
        const float angle = first + sweep * static_cast<float>(i) / (2 * kCurveSamples);
        outline.push_back(fromCircle(centre + Vector2{std::cos(angle), std::sin(angle)} * radius));
    }
}

Affine TransformStep(std::string_view name, const std::vector<float>& n) {
    const auto slope = [](float degrees) { return std::tan(degrees * kPi / 180); };
    const bool oneOrTwo = n.size() == 1 || n.size() == 2;
    if (name == "translate" && oneOrTwo) return Affine::Move(n[0], n.size() == 2 ? n[1] : 0);
    // With a single number, front and back are the same, so "scale(2)" scales both ways.
    if (name == "scale" && oneOrTwo) return Affine::Scale(n.front(), n.back());
    if (name == "rotate" && n.size() == 1) return Affine::Turn(-n[0]);
    if (name == "rotate" && n.size() == 3)
        return Affine::Move(n[1], n[2]) * Affine::Turn(-n[0]) * Affine::Move(-n[1], -n[2]);
    if (name == "skewX" && n.size() == 1) return {1, 0, slope(n[0]), 1, 0, 0};
    if (name == "skewY" && n.size() == 1) return {1, slope(n[0]), 0, 1, 0, 0};
    if (name == "matrix" && n.size() == 6) return {n[0], n[1], n[2], n[3], n[4], n[5]};
    throw SvgError(fmt::format("no transform \"{}\" takes {} numbers", name, n.size()));
}

}  // namespace

std::vector<float> ParseSvgNumbers(std::string_view text) {
    std::vector<float> numbers;
    for (SkipSeparators(text); !text.empty(); SkipSeparators(text)) numbers.push_back(TakeNumber(text));
    return numbers;
}

// Steps multiply from left to right, so the last one acts on a point first: "translate(10)
// scale(2)" takes x = 1 to 12.
Affine ParseSvgTransform(std::string_view text) {
    Affine result;
    for (SkipSeparators(text); !text.empty(); SkipSeparators(text)) {
        const size_t open = text.find('('), close = text.find(')');
        if (close == text.npos || open > close) throw SvgError(fmt::format("bad transform \"{}\"", text));
        result = result * TransformStep(text.substr(0, open), ParseSvgNumbers(text.substr(open + 1, close - open - 1)));
        text.remove_prefix(close + 1);
    }
    return result;
}

// The 48 points include the four ends of the axes, so the extent of an ellipse that is not turned
// comes out right.
void TraceEllipse(Vector2 centre, Vector2 radii, std::vector<Vector2>& outline) {
    for (int i = 0; i < 2 * kCurveSamples; ++i) {
        const float angle = kPi * static_cast<float>(i) / kCurveSamples;
        outline.push_back(centre + Vector2{std::cos(angle) * radii.x, std::sin(angle) * radii.y});
    }
}

std::string TracePath(std::string_view path, std::vector<Vector2>& outline) {
    std::string spaced;
    Vector2 pen{}, start{};
    Vector2 handle{};  // the last control point, which S and T mirror
    char command = 0;
    for (SkipSeparators(path); !path.empty(); SkipSeparators(path)) {
        if (std::isalpha(static_cast<unsigned char>(path.front()))) {
            command = path.front();
            path.remove_prefix(1);
        }
        const char kind = static_cast<char>(std::toupper(command));
        if (spaced.empty() && kind != 'M') throw SvgError("a path must begin with M");
        std::array<float, 7> n{};
        // Writes the letter again for each set of numbers, so "M0 0 10 0" becomes "M0 0 L10 0 ".
        spaced += command;
        for (size_t i = 0; i < ArgumentCount(kind); ++i) {
            n[i] = kind == 'A' && (i == 3 || i == 4) ? TakeFlag(path) : TakeNumber(path);
            spaced += fmt::format("{:g} ", n[i]);
        }

        // A capital letter counts from the origin and a small one from the pen.
        const Vector2 origin = command == kind ? Vector2{} : pen;
        const auto point = [&](size_t i) { return origin + Vector2{n[i], n[i + 1]}; };
        const Vector2 to = kind == 'Z'   ? start
                           : kind == 'H' ? Vector2{origin.x + n[0], pen.y}
                           : kind == 'V' ? Vector2{pen.x, origin.y + n[0]}
                                         : point(ArgumentCount(kind) - 2);
        // Must be worked out before `handle` changes. With the pen at (10, 0) and the handle at
        // (8, 4) it is (12, -4). After a command without control points the handle is the pen
        // itself, and so is its mirror image.
        const Vector2 mirrored = pen * 2 - handle;
        handle = to;
        if (kind == 'C' || kind == 'S') {
            handle = point(kind == 'C' ? 2 : 0);
            TraceCubic(pen, kind == 'C' ? point(0) : mirrored, handle, to, outline);
        } else if (kind == 'Q' || kind == 'T') {
            handle = kind == 'Q' ? point(0) : mirrored;
            // A quadratic curve is the cubic whose control points lie two thirds of the way from
            // each end to its handle.
            TraceCubic(pen, pen + (handle - pen) * (2.0f / 3), to + (handle - to) * (2.0f / 3), to, outline);
        } else if (kind == 'A') {
            TraceArc(pen, to, n, outline);
        } else if (kind == 'M') {
            start = to;
            // Further pairs after a move are lines, and stay relative if the move was.
            command = command == 'M' ? 'L' : 'l';
        } else if (kind == 'Z') {
            command = 0;
        }
        outline.push_back(pen = to);
    }
    return spaced;
}

}  // namespace cinder
