/*
 * Turns the drawings of the catalog into pictures and remembers the results. `Find` compiles a
 * name on first use through `Compile`, which has `ReadSource` gather the shapes and settings,
 * following names through `FindSource`. Failures are logged and kept as null entries. Unloading
 * only reports a picture's id through `TakeUnloaded`; the compiled drawing stays here for its next
 * use.
 */
#include "platform/sprites/art.h"

#include <algorithm>

#include "platform/content/catalog.h"
#include "platform/engine/reader.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

/// Clear pixels around a drawing keep its edges smooth when it turns.
constexpr float kMargin = 1.5f;

Catalog& Drawings() { return Catalog::Of("art"); }

}  // namespace

Picture::Picture(Kind kind, std::string text, Box box, Font font)
    : kind(kind), source(std::move(text)), box(box), font(font) {
    // The id covers box, kind and font as well as the text, so the same shapes in another box
    // count as another picture. An array of floats alone has no padding bytes to disturb the hash.
    const float shape[] = {
        box.left, box.top, box.width, box.height, static_cast<float>(kind), static_cast<float>(font)};
    id = HashText(source) * 31 + HashText({reinterpret_cast<const char*>(shape), sizeof shape});
}

bool Art::Check(SpriteName name) {
    const bool known = Drawings().Has(name.Text());
    if (!known && name && checked.insert(name.Hash()).second) Log::Error("no drawing is named '", name, "'");
    return known;
}

const Drawing* Art::Find(SpriteName name) {
    const auto [entry, isNew] = drawings.try_emplace(name.Hash());
    // The entry stays null if the name is unknown or compiling fails, so neither is tried or
    // reported again.
    if (isNew && Check(name)) {
        try {
            entry->second = Compile(Drawings().Get(name.Text()), {});
            if (entry->second) loaded.push_back(name);
        } catch (const Error& error) {
            Log::Error(error.what());
        }
    } else if (entry->second && dropped.erase(name.Hash()) > 0) {
        loaded.push_back(name);
    }
    return entry->second.get();
}

void Art::Unload(SpriteName name) {
    // Only names with a compiled drawing enter `loaded`, so past this test the entry exists and is
    // not null.
    if (std::erase(loaded, name) == 0) return;
    unloaded.push_back(drawings.at(name.Hash())->picture.id);
    dropped.insert(name.Hash());
}

void Art::UnloadUnused() {
    std::unordered_set<std::uint64_t> shown;
    for (const Ref<Sprite>& sprite : FindAll<Sprite>(true)) shown.insert(sprite->GetSprite().Hash());
    for (const Ref<ParticleSystem>& system : FindAll<ParticleSystem>(true)) shown.insert(system->GetSprite().Hash());
    // `Loaded` returns a copy, which lets `Unload` erase from the list during the loop.
    for (SpriteName name : Loaded())
        if (!shown.contains(name.Hash())) Unload(name);
}

std::vector<std::uint64_t> Art::TakeUnloaded() { return std::move(unloaded); }

std::unique_ptr<Drawing> Art::Compile(const Node& node, const Recolors& colors) {
    if (node.IsEmpty() || (node.IsScalar() && node.text == "none")) return nullptr;
    try {
        const SvgSource source = ReadSource(node);
        PlainSvg plain = CompileSvg(source, colors, *this);
        const Box bounds = source.box.value_or(plain.bounds);
        if (bounds.width <= 0 || bounds.height <= 0) return nullptr;
        // Only measured bounds get the margin: a 10 by 10 drawing at the origin becomes a 13 by 13
        // picture from -1.5, -1.5. A given box is used as it is.
        Picture picture(Picture::Kind::Svg, std::move(plain.elements), source.box ? bounds : bounds.Grown(kMargin));
        return std::make_unique<Drawing>(Drawing{std::move(picture), bounds, source.border});
    } catch (const SvgError& error) {
        Log::Error(node.file, ":", node.line, ": ", node.key, ": ", error.what());
    } catch (const Error& error) {
        Log::Error(error.what());
    }
    return nullptr;
}

SvgSource Art::ReadSource(const Node& node) {
    // A map that extends a drawing of bare shapes has them as its text.
    SvgSource source{node.text};
    if (!node.text.empty() && node.text.find('<') == std::string::npos) {
        const SvgSource* named = FindSource(node.text);
        if (!named) node.Fail(Concat("no drawing is named '", node.text, "'"));
        // A copy, so that the fields below change this drawing and not the one it extends.
        source = *named;
    }
    if (node.IsScalar()) return source;

    Reader fields(node);
    fields.Field("svg", source.shapes);
    fields.Field("outline", source.outline);
    fields.Field("border", source.border);
    if (Rect box; fields.Field("box", box)) source.box = Box{box.x, box.y, box.width, box.height};
    if (const Node* colors = fields.Take("colors")) source.colors = ReadRecolors(*colors);
    fields.RefuseUnknownKeys();
    return source;
}

const SvgSource* Art::FindSource(std::string_view name) {
    if (const auto found = sources.find(name); found != sources.end()) return &found->second;
    const Node* node = Drawings().Find(name);
    if (!node) return nullptr;
    // The entry exists before it is read, so that a drawing which names itself is empty and not endless.
    const auto entry = sources.emplace(name, SvgSource{}).first;
    // Reading may come back here for other names and add entries; a map keeps `entry` valid
    // through that.
    try {
        entry->second = ReadSource(*node);
    } catch (const Error&) {
        // Without this, the next look-up would find the empty placeholder and take the failure for
        // a drawing.
        sources.erase(entry);
        throw;
    }
    return &entry->second;
}

Recolors ReadRecolors(const Node& node) {
    Recolors colors;
    for (const Node& entry : node.Map()) colors.emplace(entry.key, entry.Text());
    return colors;
}

float SampleEvenly(std::span<const float> values, float t, float ifEmpty) {
    if (values.empty()) return ifEmpty;
    // For values 0, 10, 20 and t 0.75, place is 1.5, so the result lies halfway from 10 to 20, at
    // 15. At t 1 the index is already the last, and the minimum below keeps its neighbour in
    // range.
    const float place = Clamp01(t) * static_cast<float>(values.size() - 1);
    const auto index = static_cast<std::size_t>(place);
    return Lerp(values[index], values[std::min(index + 1, values.size() - 1)], place - static_cast<float>(index));
}

}  // namespace cinder
