#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "kits/sequencer/curves/track_curve.h"
#include "platform/engine/animation.h"

namespace cinder {

/// Animates one property of an object or of one of its scripts, with a curve per channel.
class PropertyTrack {
public:
    /// Which property; its channel and curve are not used.
    using Member = TrackSet::Track;
    using Channels = std::bitset<4>;

    struct ChangedComponent {
        int channel;
        float time, value;
    };

    explicit PropertyTrack(Member member) : member(std::move(member)) {}

    const Member& GetMember() const { return member; }
    /// The field, or the object's own property, that it animates. Throws while that cannot be found.
    std::string_view MemberName() const;
    /// "Sprite.color", or "position" for the object's own. Throws while the member cannot be found.
    std::string Describe() const;
    /// What `Describe` says, found or not.
    std::string Label() const;
    /// Finds the member under the affected object, unless it is bound there already.
    void Bind(GameObject& affected);
    /// Binds to one of several scripts of a class.
    void SetComponent(Ref<Script> script);
    Ref<Script> Component() const { return component; }
    /// The class of script it finds its member on: given, or else its script's.
    std::string_view ComponentTypeName();
    void SetComponentTypeName(std::string_view name) { member.className = ShortTypeName(name); }
    /// Names the script field it animates; empty names none.
    void SetResolvedField(std::string_view name);
    /// Names the object's own property ("position", "rotation", "scale" or "active") it animates; empty names none,
    /// leaving the field. Throws for any other name.
    void SetResolvedProperty(std::string_view name);
    /// What follows the last '.'.
    static std::string_view ShortTypeName(std::string_view name) { return name.substr(name.rfind('.') + 1); }
    /// Carried for whoever sets it; the track does not read it.
    Ref<GameObject> LinkedObject() const { return linkedObject; }
    void SetLinkedObject(Ref<GameObject> value) { linkedObject = value; }
    /// Has found what it writes: its script, or for a member of the object itself, the object.
    bool IsBound() const {
        return member.target == Member::Target::Field ? static_cast<bool>(component) : static_cast<bool>(object);
    }
    /// None while the member is missing.
    Value CurrentValue() const;
    /// One number of the member's value; a flag gives 1 or 0. Throws while the member is missing, when it is of a
    /// kind no track animates, or when a vector has no such channel.
    float CurrentComponentValue(int channel) const;

    /// The kinds a track animates: a number, a flag, a vector, a rotation or a colour. Any other, a rectangle
    /// included, is none, and gets no curves.
    static Value::Kind ValueTypeOf(const Value& value);
    /// A zero of a kind a track animates (an identity rotation, an opaque black); none for any other kind.
    static Value TypeOfValueType(Value::Kind kind);
    /// None until it is set, or taken from the member first found. A stored track names no type: while its member is
    /// missing it counts as typed and unbound.
    Value::Kind ValueType() const { return typeSample.Type(); }
    /// Once only: makes an empty curve for each channel of the sample. A sample of no kind a track animates leaves
    /// the type unset and makes no curves.
    void SetValueType(const Value& sample);
    /// Adds an empty curve for each channel of its type that has none.
    void CreateCurves();
    void SetUseCurrentValueForAllCurves(bool use);
    bool AnyCurveUsesCurrentValue() const;

    /// Writes the member within the keyed range, and once on leaving it or jumping over it.
    void Process(float time);
    /// What the curves say, without writing it. Whole numbers are not cut.
    Value ValueAt(float time) const;

    /// Throws for no value, as while the member is missing.
    void AddKeysForValue(const Value& value, KeyTangentMode mode, float time, Channels selection = Channels().set());
    void AddKeysFromCurrentValue(KeyTangentMode mode, float time) { AddKeysForValue(CurrentValue(), mode, time); }
    /// Keys a flag's curve to step, whatever the mode, and plays the key's time so the member shows it at once.
    void AddKeyToCurve(TrackCurve& curve, KeyTangentMode mode, Keyframe key);
    /// The curve's first key takes the member's number. Throws while the curve has no key.
    void SetFirstKeyFromCurrentValue(int channel);
    /// The channels in which the member differs from the curves.
    std::vector<ChangedComponent> ChangedComponentsAt(float time) const;
    /// Keeps the member's value while the track has a type it animates.
    void StoreBaseState();
    /// Writes what was stored; before any store, the type's zero (an identity rotation, an opaque black).
    void RestoreBaseState() const;

    /// A channel without a curve is left alone.
    std::array<std::optional<TrackCurve>, 4> curves;

private:
    /// A field or an own property is named, found or not.
    bool NamesMember() const;
    Value Sample(float time) const;
    void Write(const Value& value) const;

    Member member;
    Ref<GameObject> object;
    Ref<Script> component;
    Ref<GameObject> linkedObject;
    Value typeSample, baseValue;
    float previousTime = -1;
};

}  // namespace cinder
