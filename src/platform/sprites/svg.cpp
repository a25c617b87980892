/*
 * Turns a drawing's text into plain SVG elements and the box they fill. CompileSvg makes one
 * Compiler, whose AddDrawing reads tag after tag and keeps a stack of inherited styles. A shape
 * goes to AddShape, which writes it out and widens the bounds; a `use` goes to AddCopies, which
 * calls AddDrawing again for the drawing it names. Colour names are looked up through `scopes`,
 * which grows and shrinks with that recursion. Tag names, attributes and paints are views into the
 * source text, so a source has to stay put until its drawing is done.
 */
#include "platform/sprites/svg.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/content/palette.h"
#include "platform/sprites/words.h"

namespace cinder {
namespace {

constexpr size_t kMaxNesting = 16;
constexpr int kMaxShapes = 20000;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Text of nothing but spaces comes out empty: the first search is capped at the size, and the
// second gives npos, which plus one is zero.
std::string_view Trim(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(kSpaces), text.size()));
    return text.substr(0, text.find_last_not_of(kSpaces) + 1);
}

// One tag. `<g>` only opens, `</g>` only closes, and `<rect/>` does both, so AddDrawing pushes and
// pops it in one turn.
struct Element {
    std::string_view name;
    std::map<std::string_view, std::string_view> attributes;
    bool opens = true, closes = false;

    /// Attributes are taken out as they are read, so that what remains can be reported.
    std::optional<std::string_view> Take(std::string_view key) {
        auto node = attributes.extract(key);
        return node ? std::optional(node.mapped()) : std::nullopt;
    }

    float TakeNumber(std::string_view key, float otherwise = 0) {
        const auto text = Take(key);
        if (!text) return otherwise;
        const std::vector<float> numbers = ParseSvgNumbers(*text);
        if (numbers.size() != 1) throw SvgError(fmt::format("{} must be one number", key));
        return numbers[0];
    }

    void ExpectNoMore() const {
        if (!attributes.empty())
            throw SvgError(fmt::format("<{}> has no attribute \"{}\"", name, attributes.begin()->first));
    }
};

// Cuts the next tag off the front of `text`, and returns nothing once only spaces and complete
// comments are left. Text between tags is an error, since a tag has to start right there.
std::optional<Element> TakeElement(std::string_view& text) {
    for (text = Trim(text); text.starts_with("<!--") && text.find("-->") != text.npos;)
        text = Trim(text.substr(text.find("-->") + 3));
    if (text.empty()) return std::nullopt;
    const size_t end = text.find('>');
    const auto malformed = [start = text] {
        return SvgError(fmt::format("malformed SVG at: {}", start.substr(0, 50)));
    };
    if (!text.starts_with('<') || end == text.npos) throw malformed();
    std::string_view tag = text.substr(1, end - 1);
    text.remove_prefix(end + 1);

    Element element;
    element.opens = !tag.starts_with('/');
    element.closes = !element.opens || tag.ends_with('/');
    if (element.closes) tag = tag.substr(element.opens ? 0 : 1, tag.size() - 1);
    element.name = tag.substr(0, tag.find_first_of(kSpaces));
    for (tag = Trim(tag.substr(element.name.size())); !tag.empty();) {
        const size_t open = tag.find_first_of("\"'");
        if (open == tag.npos || open == 0 || tag[open - 1] != '=') throw malformed();
        const size_t close = tag.find(tag[open], open + 1);
        if (close == tag.npos) throw malformed();
        element.attributes[tag.substr(0, open - 1)] = tag.substr(open + 1, close - open - 1);
        tag = Trim(tag.substr(close + 1));
    }
    return element;
}

// Gives nothing for text that is not "#rgb" or "#rrggbb", so that Resolve can go on to look it up
// as a name. In "#f80" a channel has 4 bits and `full` is 15, so green is 8 / 15.
std::optional<Color> ParseHex(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 4 && text.size() != 7)) return std::nullopt;
    unsigned value = 0;
    if (std::from_chars(text.data() + 1, text.data() + text.size(), value, 16).ptr != text.data() + text.size())
        return std::nullopt;
    const unsigned bits = text.size() == 4 ? 4 : 8, full = (1u << bits) - 1;
    const auto channel = [&](unsigned index) {
        return static_cast<float>(value >> (index * bits) & full) / static_cast<float>(full);
    };
    return Color{channel(2), channel(1), channel(0), 1};
}

std::string Hex(Color color) {
    const auto byte = [](float channel) { return std::lround(std::clamp(channel, 0.0f, 1.0f) * 255); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(color.r), byte(color.g), byte(color.b));
}

/// What a shape inherits from the groups around it.
struct Style {
    Affine transform;
    std::string_view fill = "none", stroke = "ink";
    float strokeWidth = 0, opacity = 1;
    std::string passedOn;  ///< attributes that need no translation

    // Called on a copy of the parent's style, so what a tag leaves out stays inherited. Transform
    // and opacity combine with the parent's (0.5 inside 0.5 gives 0.25), while fill, stroke and
    // stroke width replace it.
    void Apply(Element& element) {
        if (const auto text = element.Take("transform")) transform = transform * ParseSvgTransform(*text);
        fill = element.Take("fill").value_or(fill);
        // Has to follow the fill, which it depends on: a glow that names no stroke gets none, or
        // the inherited outline would ring its faded edge.
        stroke = element.Take("stroke").value_or(fill.starts_with("glow(") ? "none" : stroke);
        strokeWidth = element.TakeNumber("stroke-width", strokeWidth);
        opacity *= element.TakeNumber("opacity", 1);
        for (const char* key : {"fill-opacity", "fill-rule", "stroke-opacity", "stroke-linecap", "stroke-linejoin",
                                "stroke-dasharray", "stroke-dashoffset", "stroke-miterlimit"})
            if (const auto value = element.Take(key)) passedOn += fmt::format(R"( {}="{}")", key, *value);
    }
};

class Compiler {
public:
    Compiler(const Recolors& colors, SvgNames& names) : names(names), scopes{&colors} {}

    // Adds the shapes of one drawing, which inherit `style` except for its stroke width. The scope
    // is popped only on the way out without an error, so a Compiler that has thrown must not be
    // used again.
    void AddDrawing(const SvgSource& source, Style style) {
        // Each `use` adds two scopes, its own colours and those of the drawing it names. The first
        // drawing arrives with 1 scope, so one sixteen uses deep arrives with 33 and is refused.
        if (scopes.size() > 2 * kMaxNesting) throw SvgError("a drawing uses itself");
        scopes.push_back(&source.colors);
        style.strokeWidth = source.outline;
        // The nameless bottom entry holds the drawing's base style and is never popped: a closing
        // tag that finds only this entry is an error.
        std::vector<std::pair<std::string_view, Style>> open{{"", style}};
        std::string_view text = source.shapes;
        while (std::optional<Element> element = TakeElement(text)) {
            if (element->opens) {
                open.emplace_back(element->name, open.back().second);
                if (element->name == "use") {
                    // The style goes in without the tag's attributes applied, because AddCopies
                    // needs the outer transform apart from the tag's own.
                    AddCopies(*element, open.back().second);
                } else {
                    open.back().second.Apply(*element);
                    if (element->name != "g") AddShape(*element, open.back().second);
                }
                // Comes after the calls above have taken what they know, so a misspelt attribute
                // is still here to be reported.
                element->ExpectNoMore();
            }
            if (!element->closes) continue;
            if (open.size() == 1 || open.back().first != element->name)
                throw SvgError(fmt::format("</{}> closes nothing", element->name));
            open.pop_back();
        }
        if (open.size() > 1) throw SvgError(fmt::format("<{}> is never closed", open.back().first));
        scopes.pop_back();
    }

    // If no point was traced, `low` is still beyond `high` and the box is empty. A shape's own
    // `stroke-linejoin` or `stroke-linecap` overrides the round ones set on the group.
    PlainSvg Result() const {
        return {fmt::format(R"(<defs>{}</defs><g stroke-linejoin="round" stroke-linecap="round">{}</g>)", gradients,
                            shapes),
                low.x > high.x ? Box{} : Box{low.x, low.y, high.x - low.x, high.y - low.y}};
    }

private:
    // Draws the named drawing once or several times. Its text is still being read while nested
    // uses call FindSource again, so those calls must not move or drop it.
    void AddCopies(Element& element, Style style) {
        const std::string_view name = element.Take("href").value_or("");
        const SvgSource* source = names.FindSource(name.substr(name.starts_with('#') ? 1 : 0));
        if (!source) throw SvgError(fmt::format("no drawing is named \"{}\"", name));
        Recolors colors;
        const auto words = Split(element.Take("colors").value_or(""), " ,:;");
        for (size_t i = 0; i + 1 < words.size(); i += 2) colors.emplace(words[i], words[i + 1]);
        std::vector<float> step = ParseSvgNumbers(element.Take("step").value_or(""));
        step.resize(2);
        // Takes the inherited transform out, so that Apply leaves only the tag's own. The move
        // then goes between the two: with `x="10" step="5" transform="scale(2)"` the copies start
        // at 10, 15 and 20, each twice as large, and the steps are not doubled.
        const Affine outer = std::exchange(style.transform, {});
        style.Apply(element);
        const Affine own = style.transform;
        Vector2 place{element.TakeNumber("x"), element.TakeNumber("y")};
        scopes.push_back(&colors);
        const std::size_t outerShades = shades.size();
        // Shades add up from use to use. Cutting the string back to its old length after the loop
        // takes off just this tag's.
        shades += element.Take("shade").value_or("");
        // A repeat of 2.5 draws two copies and one of 0.5 draws none. Each copy counts as a shape
        // too, so a huge repeat of an empty drawing still ends at the limit.
        for (float left = element.TakeNumber("repeat", 1); left >= 1; --left) {
            CountShape();
            style.transform = outer * Affine::Move(place.x, place.y) * own;
            AddDrawing(*source, style);
            place = place + Vector2{step[0], step[1]};
        }
        shades.resize(outerShades);
        scopes.pop_back();
    }

    /// The rasteriser's radial gradients are always round, so an oval glow has to be a squashed circle.
    static void RoundOff(Element& ellipse, Style& style) {
        const Vector2 centre{ellipse.TakeNumber("cx"), ellipse.TakeNumber("cy")};
        const Vector2 radii{ellipse.TakeNumber("rx"), ellipse.TakeNumber("ry")};
        style.transform =
            style.transform * Affine::Move(centre.x, centre.y) * Affine::Scale(radii.x / 100, radii.y / 100);
        // The centre is not put back, because the transform now holds it. An ellipse with radii 50
        // and 20 becomes a circle of radius 100 scaled by 0.5 and 0.2.
        ellipse.attributes["rx"] = ellipse.attributes["ry"] = "100";
    }

    void AddShape(Element& element, Style style) {
        CountShape();
        const bool radial = style.fill.starts_with("glow(") || style.fill.starts_with("radial(");
        // Left alone when a stroke shows, because the scaling in RoundOff would squash the line's
        // width as well.
        if (element.name == "ellipse" && radial && (style.stroke == "none" || style.strokeWidth == 0))
            RoundOff(element, style);
        std::vector<Vector2> outline;
        const std::string geometry = TakeGeometry(element, outline);
        const Affine& m = style.transform;
        const float strokeWidth = style.stroke == "none" ? 0 : style.strokeWidth;
        shapes += fmt::format(
            R"svg(<{} {} transform="matrix({:f} {:f} {:f} {:f} {:f} {:f})" fill="{}" stroke="{}" stroke-width="{}" opacity="{:f}"{}/>)svg",
            element.name, geometry, m.a, m.b, m.c, m.d, m.x, m.y, Paint(style.fill),
            strokeWidth > 0 ? Paint(style.stroke) : "none", strokeWidth, style.opacity, style.passedOn);
        // Half the stroke lies outside the outline, and it grows with the transform. A width of 3
        // under a scale of 2 both ways gives 3 * (2 + 2) / 4 = 3, half of the 6 units drawn.
        const float reach = strokeWidth * (m.StretchX() + m.StretchY()) / 4;
        for (const Vector2 local : outline) {
            const Vector2 point = m(local);
            low = {std::min(low.x, point.x - reach), std::min(low.y, point.y - reach)};
            high = {std::max(high.x, point.x + reach), std::max(high.y, point.y + reach)};
        }
    }

    /// Returns the attributes that give the shape its form, and traces it.
    static std::string TakeGeometry(Element& element, std::vector<Vector2>& outline) {
        std::string text;
        const auto number = [&](std::string_view key, float otherwise = 0) {
            const float value = element.TakeNumber(key, otherwise);
            text += fmt::format(R"({}="{:f}" )", key, value);
            return value;
        };
        if (element.name == "path") {
            text = fmt::format(R"(d="{}")", TracePath(element.Take("d").value_or(""), outline));
        } else if (element.name == "rect") {
            const float x = number("x"), y = number("y"), right = x + number("width"), bottom = y + number("height");
            number("ry", number("rx"));
            outline = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
        } else if (element.name == "circle") {
            const float radius = number("r");
            TraceEllipse({number("cx"), number("cy")}, {radius, radius}, outline);
        } else if (element.name == "ellipse") {
            TraceEllipse({number("cx"), number("cy")}, {number("rx"), number("ry")}, outline);
        } else if (element.name == "line") {
            outline = {{number("x1"), number("y1")}, {number("x2"), number("y2")}};
        } else if (element.name == "polygon" || element.name == "polyline") {
            const std::vector<float> n = ParseSvgNumbers(element.Take("points").value_or(""));
            if (n.size() % 2 != 0) throw SvgError("points must come in pairs");
            for (size_t i = 0; i < n.size(); i += 2) outline.push_back({n[i], n[i + 1]});
            text = fmt::format(R"(points="{:f}")", fmt::join(n, " "));
        } else {
            throw SvgError(fmt::format("<{}> is not supported", element.name));
        }
        return text;
    }

    // Returns the value for a `fill` or `stroke`: "none", a hex colour, or a reference to a
    // gradient that it first appends to `gradients`. Each gradient paint gets a new id, even if
    // the same paint came before.
    std::string Paint(std::string_view paint) {
        if (paint == "none") return "none";
        if (!paint.ends_with(')')) return Hex(Shaded(Resolve(paint), shades));

        const std::vector<std::string_view> words = Split(paint, "(), ");
        if (words.size() < 2) throw SvgError(fmt::format("\"{}\" names no colour", paint));
        const std::string_view kind = words[0];
        std::vector<Color> stops = Stops({words.begin() + 1, words.end()});
        if (kind == "glow") {
            // A copy, since push_back may move the stops. "glow(#fff)" ends up as four white stops
            // at 0, 1/3, 2/3 and 1 with opacities 1, 0.5, 0.16 and 0.
            const Color rim = stops.back();
            for (const float alpha : {0.5f, 0.16f, 0.0f}) stops.push_back({rim.r, rim.g, rim.b, alpha});
        } else if (kind != "down" && kind != "across" && kind != "radial") {
            throw SvgError(fmt::format("no gradient is called \"{}\"", kind));
        }
        const bool linear = kind == "down" || kind == "across";
        const std::string_view tag = linear ? "linearGradient" : "radialGradient";
        gradients += fmt::format(R"(<{} id="g{}" {}>)", tag, ++gradientCount,
                                 !linear          ? R"(cx="50%" cy="50%" r="50%")"
                                 : kind == "down" ? R"(x1="0%" y1="0%" x2="0%" y2="100%")"
                                                  : R"(x1="0%" y1="0%" x2="100%" y2="0%")");
        // The divisor is kept at 1 or more, so a single stop lands at 0 instead of dividing by
        // zero.
        for (size_t i = 0; i < stops.size(); ++i)
            gradients += fmt::format(R"(<stop offset="{:f}" stop-color="{}" stop-opacity="{:f}"/>)",
                                     static_cast<float>(i) / std::max(static_cast<float>(stops.size()) - 1, 1.0f),
                                     Hex(Shaded(stops[i], shades)), stops[i].a);
        gradients += fmt::format("</{}>", tag);
        return fmt::format("url(#g{})", gradientCount);
    }

    /// A clear stop takes its neighbour's colour, so that the fade does not pass through black.
    std::vector<Color> Stops(const std::vector<std::string_view>& words) const {
        const auto first = std::ranges::find_if(words, [](std::string_view word) { return word != "none"; });
        Color color = Resolve(first == words.end() ? "none" : *first);
        std::vector<Color> stops;
        for (const std::string_view word : words) {
            // `color` still holds the stop before, or the first named colour if none came before:
            // "down(none, #f00, none)" gives red at alpha 0, 1 and 0.
            if (word == "none")
                color.a = 0;
            else
                color = Resolve(word);
            stops.push_back(color);
        }
        return stops;
    }

    /// The outermost scope that knows a name decides. Its answer may be replaced again further out, or be a role
    /// ("coat") that is looked up afresh; within one scope two palette colours can trade places.
    Color Resolve(std::string_view text, size_t scopeCount = kAllScopes, size_t depth = 0) const {
        const std::string_view name = Unshaded(text);
        // Two roles that name each other would go round for ever, but each hop adds one to
        // `depth`.
        if (depth > kMaxNesting) throw SvgError(fmt::format("colour \"{}\" is defined by itself", name));
        std::optional<Color> color = ParseHex(name);
        // The answer found in scope `i` is looked up only in the scopes further out. If scope 0
        // swaps red and blue, "red" leads to "blue" with no scopes left to search, so the
        // palette's blue stands and does not turn back into red.
        for (size_t i = 0; !color && i < std::min(scopeCount, scopes.size()); ++i)
            if (const auto found = scopes[i]->find(name); found != scopes[i]->end())
                color = Resolve(found->second, i, depth + 1);
        if (!color) color = FindPaletteColor(name);
        // A name unknown to both the outer scopes and the palette is taken for a role and starts
        // again from all scopes. It goes without its shade, which is added once below.
        if (!color && scopeCount != kAllScopes) color = Resolve(name, kAllScopes, depth + 1);
        if (!color) throw SvgError(fmt::format("no colour is named \"{}\"", name));
        return Shaded(*color, text.substr(name.size()));
    }

    void CountShape() {
        if (++shapeCount > kMaxShapes) throw SvgError("too many shapes");
    }

    static constexpr size_t kAllScopes = std::numeric_limits<size_t>::max();

    SvgNames& names;
    std::vector<const Recolors*> scopes;  ///< outermost first
    std::string shades;                   ///< asked for by the enclosing `use`s
    std::string gradients, shapes;
    int gradientCount = 0, shapeCount = 0;
    // Inside out at first, so that the first point sets both corners.
    Vector2 low{kInfinity, kInfinity}, high{-kInfinity, -kInfinity};
};

}  // namespace

// `colors` goes in as the first scope, which is why it wins. The bounds come from the shapes
// alone; the source's `box` and `border` are not read here.
PlainSvg CompileSvg(const SvgSource& source, const Recolors& colors, SvgNames& names) {
    Compiler compiler(colors, names);
    compiler.AddDrawing(source, {});
    return compiler.Result();
}

}  // namespace cinder
