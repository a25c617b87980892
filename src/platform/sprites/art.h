#pragma once

#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/name.h"
#include "platform/engine/service.h"
#include "platform/sprites/picture.h"
#include "platform/sprites/svg.h"

namespace cinder {

struct Node;

/// A drawing that is ready to be shown.
struct Drawing {
    Picture picture;
    Box bounds;    ///< Without the picture's clear margin.
    float border;  ///< The corners that slicing keeps.
};

/// The drawings of `content/art`, compiled when first shown. Bad ones are reported once and show nothing.
class Art final : public Service, private SvgNames {
public:
    /// Reports the name if nothing defines it.
    bool Check(SpriteName name);
    const Drawing* Find(SpriteName name);
    /// Compiles a node that holds SVG, a drawing's map or a drawing's name. Null for `none` and on failure.
    std::unique_ptr<Drawing> Compile(const Node& node, const Recolors& colors);

    /// The drawings that have been shown so far.
    std::vector<SpriteName> Loaded() const { return loaded; }
    /// Has the host free the drawing's textures; they are made again if it is shown again.
    void Unload(SpriteName name);
    /// The pictures unloaded since the last call.
    std::vector<std::uint64_t> TakeUnloaded();
    /// Unloads every drawing that no sprite or particle system of the scene shows, hidden ones included.
    void UnloadUnused();

private:
    const SvgSource* FindSource(std::string_view name) override;
    SvgSource ReadSource(const Node& node);

    std::map<std::string, SvgSource, std::less<>> sources;
    std::unordered_map<std::uint64_t, std::unique_ptr<Drawing>> drawings;
    std::unordered_set<std::uint64_t> checked;
    std::vector<SpriteName> loaded;
    std::vector<std::uint64_t> unloaded;
    /// Unloaded drawings, listed again as loaded when next looked up.
    std::unordered_set<std::uint64_t> dropped;
};

Recolors ReadRecolors(const Node& node);

/// Blends between values that are spread evenly over t in [0, 1].
float SampleEvenly(std::span<const float> values, float t, float ifEmpty);

}  // namespace cinder
