#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Draws an object, usually a camera, after a target and keeps it inside a rectangle.
class ClampedFollow final : public Script {
public:
    static void Describe(ScriptType<ClampedFollow>& type) {
        type.Field("moved", &ClampedFollow::moved);
        type.Field("target", &ClampedFollow::target);
        type.Field("followFactor", &ClampedFollow::followFactor);
        type.Field("bounds", &ClampedFollow::bounds);
        // Taken as it starts, so that a follow without its object fails there.
        type.On(msg::Start, [](ClampedFollow& self) { self.movedObject = &*self.moved; });
        type.On(msg::LateUpdate, &ClampedFollow::Follow);
    }

private:
    void Follow() {
        const Vector3 next = Lerp(movedObject->Position(), target->Position(), followFactor);
        movedObject->SetPosition({Min(Max(next.x, bounds.x), bounds.x + bounds.width),
                                  Min(Max(next.y, bounds.y), bounds.y + bounds.height), next.z});
    }

    Ref<GameObject> movedObject, moved, target;
    float followFactor = 0;  ///< The share of the remaining way that one step covers.
    Rect bounds;
};

/// Five numbers and a label for a scene to carry.
class FixedValueSet final : public Script {
public:
    static void Describe(ScriptType<FixedValueSet>& type) {
        type.Field("values", &FixedValueSet::values);
        type.Field("label", &FixedValueSet::label);
    }

private:
    std::vector<int> values{1, 2, 3, 4, 5};
    std::string label = "Lanterns";
};

}  // namespace

void RegisterSmallUtilities(ScriptRegistry& registry) { registry.Add<ClampedFollow, FixedValueSet>(); }

}  // namespace cinder
