/*
 * Declares how assets and components become bytes and objects again, as pairs of overloads chosen
 * by the object's type. Encode writes to a SaveWriter, and the matching Decode must take the same
 * parts in the same order from a SaveReader. Templates can therefore call one name for different
 * types.
 */
#pragma once

#include "kits/save/saved_assets.h"

namespace cinder {

// Naming these is enough for the references below; code that uses the objects still needs their
// full headers.
class SaveReader;
class SaveWriter;
class GameObject;
class BoxCollider;
class CapsuleCollider;
class SphereCollider;
class MeshCollider;
class PolygonCollider2D;

/// Objects are saved by value. Decode fills an existing one.
namespace save_layout {

void Encode(SaveWriter& out, const saved::Texture2D& texture);
void Decode(SaveReader& in, saved::Texture2D& texture);
void Encode(SaveWriter& out, const saved::Mesh& mesh);
void Decode(SaveReader& in, saved::Mesh& mesh);
void Encode(SaveWriter& out, const saved::Material& material);
void Decode(SaveReader& in, saved::Material& material);
void Encode(SaveWriter& out, const saved::Sprite& sprite);
void Decode(SaveReader& in, saved::Sprite& sprite);
void Encode(SaveWriter& out, const saved::Gradient& gradient);
void Decode(SaveReader& in, saved::Gradient& gradient);
// A sound has no Decode overload: its reader makes the clip itself, and so can answer with null.
void Encode(SaveWriter& out, const saved::AudioClip& clip);
/// Null if the stored properties stop short of the samples.
std::shared_ptr<saved::AudioClip> DecodeAudioClip(SaveReader& in);

void Encode(SaveWriter& out, const GameObject& transform);
void Decode(SaveReader& in, GameObject& transform);
void Encode(SaveWriter& out, const BoxCollider& box);
void Decode(SaveReader& in, BoxCollider& box);
void Encode(SaveWriter& out, const CapsuleCollider& capsule);
void Decode(SaveReader& in, CapsuleCollider& capsule);
void Encode(SaveWriter& out, const SphereCollider& sphere);
void Decode(SaveReader& in, SphereCollider& sphere);
void Encode(SaveWriter& out, const MeshCollider& collider);
void Decode(SaveReader& in, MeshCollider& collider);
void Encode(SaveWriter& out, const PolygonCollider2D& polygon);
void Decode(SaveReader& in, PolygonCollider2D& polygon);

}  // namespace save_layout
}  // namespace cinder
