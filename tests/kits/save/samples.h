#pragma once

#include <vector>

#include "kits/save/save_value.h"
#include "platform/engine/game_object.h"

namespace cinder {

std::shared_ptr<saved::Texture2D> SampleTexture();
std::shared_ptr<saved::Mesh> SampleMesh();

struct Sample {
    std::type_index declaredType;
    std::any value;
    std::string hexBody;  ///< Written by hand; empty where it holds a PNG.
};

/// One value for every handler but the scene's.
std::vector<Sample> Samples();
/// A whole entry, written by the handler of the declared type.
std::string SampleEntry(const Sample& sample, const SaveSettings& settings = SaveSettings::InMemory());

}  // namespace cinder
