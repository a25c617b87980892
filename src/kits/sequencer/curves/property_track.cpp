/*
 * Plays up to four curves, one per channel, onto a single member of an object or script. Bind or
 * SetComponent finds the target, and typeSample, set once by SetValueType or taken from the member
 * in Bind, fixes the kind and the number of channels. Process then samples the curves over the
 * member's present value and writes the result back, using previousTime to tell when the keyed
 * range is entered, left or jumped over. Keys can be added only once the type is known, and each
 * added key is played at once.
 */
#include "kits/sequencer/curves/property_track.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/script_type.h"
#include "platform/engine/track_property.h"

namespace cinder {
namespace {

using Target = PropertyTrack::Member::Target;

/// Between true and false, the last key that was either decides.
bool BoolAt(const TrackCurve& curve, float time) {
    // A value of at least 1 or at most 0 settles the matter. Otherwise the keys are walked in time
    // order and the latest clear one up to now wins: with 0 at time 1 and 1 at time 2, a value of
    // 0.5 at time 1.5 gives false.
    if (const float value = curve.Evaluate(time); value >= 1 || value <= 0) return value >= 1;
    bool result = false;
    for (const Keyframe& key : curve.Keys())
        if (key.time <= time && (key.value >= 1 || key.value <= 0)) result = key.value >= 1;
    return result;
}

// The order must match the values of Target, which is cast to an index here and back again in
// SetResolvedProperty.
constexpr std::string_view kOwnMembers[] = {"position", "rotation", "scale", "active"};

// Field has no name in the table, so callers rule it out first.
std::string_view OwnMemberName(Target target) { return kOwnMembers[static_cast<int>(target)]; }

}  // namespace

std::string PropertyTrack::Label() const {
    return member.target == Target::Field ? Concat(member.className, '.', member.field)
                                          : std::string(OwnMemberName(member.target));
}

// The object's own properties need no further name, so only a script field with an empty name
// counts as unnamed.
bool PropertyTrack::NamesMember() const { return member.target != Target::Field || !member.field.empty(); }

std::string_view PropertyTrack::MemberName() const {
    constexpr std::string_view kEnabled = "enabled";
    // "enabled" is accepted on any bound script without a look among the fields of its class. An
    // own property needs only the object.
    const bool found = member.target == Target::Field
                           ? component && (member.field == kEnabled || component->Class().FindField(member.field))
                           : static_cast<bool>(object);
    if (!found) throw Error(Concat("the track finds no member ", Label()));
    return member.target == Target::Field ? std::string_view(member.field) : OwnMemberName(member.target);
}

std::string PropertyTrack::Describe() const {
    const std::string_view name = MemberName();
    if (member.target != Target::Field) return std::string(name);
    // Without a stored class name the bound script supplies it, where Label would put nothing
    // before the dot.
    return Concat(member.className.empty() ? component->ClassName() : member.className, '.', name);
}

void PropertyTrack::Bind(GameObject& affected) {
    object = affected.FindChild(member.path);
    // A script already on this object is kept, so a choice made through SetComponent among several
    // of one class survives. If the path finds no object, the old script is let go.
    if (member.target == Target::Field && (!component || component->Object() != object))
        component = object ? object->GetByClassName(member.className) : nullptr;
    // Written curves take the type of what they find; a member of no kind a track animates keeps none.
    if (typeSample.IsNone() && std::ranges::any_of(curves, &std::optional<TrackCurve>::has_value)) {
        // A missing member gives none and changes nothing, so the curves wait for a later Bind.
        // Only a member that is there but of an unsupported kind discards them.
        const Value current = CurrentValue();
        if (ValueTypeOf(current) != Value::Kind::None)
            typeSample = current;
        else if (!current.IsNone())
            curves = {};
    }
}

// Null lets go of the script but keeps the object and class name, by which Bind can look for a
// script again. Otherwise the object follows the script, even if the path names another.
void PropertyTrack::SetComponent(Ref<Script> script) {
    component = script;
    if (!script) return;
    object = script->Object();
    member.className = ShortTypeName(script->ClassName());
}

// An empty name clears the field but leaves the target as it is, so an own property stays
// selected.
void PropertyTrack::SetResolvedField(std::string_view name) {
    member.field = name;
    if (!name.empty()) member.target = Target::Field;
}

void PropertyTrack::SetResolvedProperty(std::string_view name) {
    if (name.empty()) {
        member.target = Target::Field;
        return;
    }
    const auto own = std::ranges::find(kOwnMembers, name);
    if (own == std::end(kOwnMembers)) throw Error(Concat("an object has no property ", name, " to animate"));
    // The position in the table is the target: "scale" is found at index 2. An unknown name has
    // thrown by now, with the target unchanged.
    member.target = static_cast<Target>(own - std::begin(kOwnMembers));
}

// The name taken from the script is stored, so Label and a later Bind use it as well.
std::string_view PropertyTrack::ComponentTypeName() {
    if (member.className.empty() && component) member.className = component->ClassName();
    return member.className;
}

Value PropertyTrack::CurrentValue() const {
    if (member.target == Target::Field) return component ? component->GetField(member.field) : Value();
    return object ? ReadProperty(*object, member) : Value();
}

float PropertyTrack::CurrentComponentValue(int channel) const {
    const Value value = CurrentValue();
    // Tested first because ValueTypeOf also gives None for a missing value, and the two cases need
    // different messages.
    if (value.IsNone()) throw Error(Concat(Label(), " has no value to read"));
    if (ValueTypeOf(value) == Value::Kind::None) throw Error(Concat(Label(), " is of a type no track animates"));
    // A single number ignores the channel asked for, even one out of range.
    if (value.ChannelCount() == 1) return value.Channel(0);
    if (channel < 0 || channel >= value.ChannelCount()) throw Error(Concat(Label(), " has no channel ", channel));
    return value.Channel(channel);
}

Value PropertyTrack::TypeOfValueType(Value::Kind kind) {
    using enum Value::Kind;
    // The type of each literal picks the kind: 0.f makes a Float, and a plain 0 there would make
    // an Int. The cinder:: prefix is needed because the enumerators hide the types of the same
    // name.
    switch (kind) {
        case Bool: return false;
        case Int: return 0;
        case Float: return 0.f;
        case Vector2: return cinder::Vector2();
        case Vector3: return cinder::Vector3();
        case Quaternion: return cinder::Quaternion();
        case Color: return cinder::Color();
        default: return {};
    }
}

Value::Kind PropertyTrack::ValueTypeOf(const Value& value) {
    using enum Value::Kind;
    switch (value.Type()) {
        case Bool:
        case Int:
        case Float:
        case Vector2:
        case Vector3:
        case Quaternion:
        case Color: return value.Type();
        default: return None;
    }
}

// Both an empty value and an unbound target are passed over silently, so callers can write
// whatever Sample returns.
void PropertyTrack::Write(const Value& value) const {
    if (value.IsNone()) return;
    if (member.target == Target::Field) {
        if (component) component->SetField(member.field, value);
    } else if (object) {
        WriteProperty(*object, member, value);
    }
}

void PropertyTrack::SetValueType(const Value& sample) {
    if (!typeSample.IsNone()) return Log::Error("the type of ", Label(), " is already set");
    // A type no track animates leaves the track unset, so a later call can still give it one.
    if (ValueTypeOf(sample) == Value::Kind::None) return;
    // Set before CreateCurves, which reads the kind and channel count from it.
    typeSample = sample;
    CreateCurves();
}

// A three-channel sample with a curve only in channel 1 gains empty ones in channels 0 and 2.
void PropertyTrack::CreateCurves() {
    if (ValueTypeOf(typeSample) == Value::Kind::None) return;
    // New curves go beside those it has: a channel keeps the curve and keys it already has.
    for (int channel = 0; channel < typeSample.ChannelCount(); ++channel)
        if (!curves[channel]) curves[channel].emplace();
}

void PropertyTrack::SetUseCurrentValueForAllCurves(bool use) {
    for (auto& curve : curves)
        if (curve) curve->useCurrentValueAtStart = use;
}

bool PropertyTrack::AnyCurveUsesCurrentValue() const {
    return std::ranges::any_of(curves, [](const auto& curve) { return curve && curve->useCurrentValueAtStart; });
}

void PropertyTrack::Process(float time) {
    // A track without curves or type keeps the time it had, so a first key still takes the member's value.
    if (std::ranges::none_of(curves, [](const auto& curve) { return curve.has_value(); })) return;
    // Stored curves take their type from the member once found; until then they play unbound, writing nothing.
    const bool storedUnbound = typeSample.IsNone() && NamesMember() && CurrentValue().IsNone();
    if (typeSample.IsNone() && !storedUnbound) return Log::Error(Label(), " is played before it has a type");
    // From here on the time counts as played, even while unbound. The initial -1 lets a first call
    // at time 0 reach a key at 0.
    const float previous = std::exchange(previousTime, time);
    float first = INFINITY, last = 0;
    // An unbound track does not know its channel count, so it looks at all the slots.
    const int channels = storedUnbound ? static_cast<int>(curves.size()) : typeSample.ChannelCount();
    for (int channel = 0; channel < channels; ++channel) {
        auto& curve = curves[channel];
        if (!curve) continue;
        first = Min(first, curve->FirstKeyTime());
        last = Max(last, curve->LastKeyTime());
        // True only when time moves forward onto or over the first key. With that key at 1, going
        // from 0.9 to 1.1 counts and going on to 1.2 does not, so the starting value is taken once
        // per pass.
        const bool reached = previous < curve->FirstKeyTime() && curve->FirstKeyTime() <= time;
        // A curve with no key, or a member that is gone, has nothing to take: reaching for it would crash.
        if (curve->useCurrentValueAtStart && reached && !curve->Keys().empty() && !CurrentValue().IsNone())
            SetFirstKeyFromCurrentValue(channel);
    }
    // Nothing is written while both times lie on the same side of the range. With keys from 1 to
    // 3, going from 2.9 to 3.5 writes once more, and from 3.5 to 4 does not.
    if (Max(previous, time) < first || Min(previous, time) > last) return;
    // A rewind from beyond the end to before the start. Curves that begin from the member's value
    // must not overwrite it then, or the next pass would begin from the old first key.
    const bool jumpedBack = time < first && previous > last;
    if (!(jumpedBack && AnyCurveUsesCurrentValue())) Write(Sample(time));
}

Value PropertyTrack::Sample(float time) const {
    if (ValueTypeOf(typeSample) == Value::Kind::None) return {};
    if (typeSample.Type() == Value::Kind::Bool && curves[0]) return BoolAt(*curves[0], time);
    // Starting from the member's value keeps channels without a curve: (1, 2, 3) with only channel
    // 1 animated to 5 gives (1, 5, 3). If the member is missing or of another type, the sample
    // fills in.
    const Value current = CurrentValue();
    Value value = current.Type() == typeSample.Type() ? current : typeSample;
    for (int channel = 0; channel < value.ChannelCount(); ++channel)
        if (curves[channel]) value.SetChannel(channel, curves[channel]->Evaluate(time));
    return value;
}

Value PropertyTrack::ValueAt(float time) const {
    // An Int track gives its curve's number as a Float here, so 2.5 stays 2.5.
    return typeSample.Type() == Value::Kind::Int && curves[0] ? Value(curves[0]->Evaluate(time)) : Sample(time);
}

void PropertyTrack::AddKeysForValue(const Value& value, KeyTangentMode mode, float time, Channels selection) {
    if (selection.none()) return;
    if (typeSample.IsNone()) return Log::Error(Label(), " has no type yet");
    if (value.IsNone()) throw Error(Concat(Label(), " is given no value to key"));
    if (ValueTypeOf(value) != ValueType()) return Log::Error(Label(), " is of another type");
    for (int channel = 0; channel < value.ChannelCount(); ++channel) {
        // The selection applies only to values of several channels; a single number is keyed
        // whenever anything is selected.
        if (value.ChannelCount() > 1 && !selection[channel]) continue;
        TrackCurve& curve = curves[channel] ? *curves[channel] : curves[channel].emplace();
        // The numbers come from the value passed in and not from the member, which each added key
        // may overwrite by playing the track.
        AddKeyToCurve(curve, mode, {time, value.Channel(channel)});
    }
}

void PropertyTrack::AddKeyToCurve(TrackCurve& curve, KeyTangentMode mode, Keyframe key) {
    // A flag has nothing between its two states, so its curve must hold each key until the next.
    if (ValueType() == Value::Kind::Bool) mode = KeyTangentMode::Constant;
    // AddKey returns where the key landed in time order. Only the key's time and value are used;
    // its slopes come from the mode.
    curve.SetTangents(curve.AddKey(key.time, key.value), mode);
    // After each curve, so the member shows the new key at once.
    Process(key.time);
}

void PropertyTrack::StoreBaseState() {
    if (ValueTypeOf(typeSample) != Value::Kind::None) baseValue = CurrentValue();
}

void PropertyTrack::RestoreBaseState() const {
    // With neither a stored value nor a type this comes to none, which Write ignores.
    Write(baseValue.IsNone() ? TypeOfValueType(ValueTypeOf(typeSample)) : baseValue);
}

void PropertyTrack::SetFirstKeyFromCurrentValue(int channel) {
    // Only the value of the first key changes, not its time. A channel without a curve throws.
    curves.at(channel).value().SetKeyValue(0, CurrentComponentValue(channel));
}

std::vector<PropertyTrack::ChangedComponent> PropertyTrack::ChangedComponentsAt(float time) const {
    const auto covers = [time](const auto& curve) {
        return curve && curve->FirstKeyTime() <= time && time <= curve->LastKeyTime();
    };
    std::vector<ChangedComponent> changed;
    // Outside the range of every curve the member is free to differ, so nothing is reported.
    if (std::ranges::none_of(curves, covers)) return changed;
    const Value current = CurrentValue();
    const Value expected =
        current.Type() == Value::Kind::Bool && curves[0] ? curves[0]->Evaluate(time) >= 1 : Sample(time);
    // Whole numbers and flags match exactly: near a million, numbers 1 apart would be taken as equal.
    const bool whole = current.Type() == Value::Kind::Int || current.Type() == Value::Kind::Bool;
    // A channel without a curve matches itself, as Sample filled it from the member. The number
    // reported is the member's, not the curve's.
    for (int channel = 0; channel < Min(current.ChannelCount(), expected.ChannelCount()); ++channel)
        if (whole ? current.As<int>() != expected.As<int>()
                  : !Approximately(current.Channel(channel), expected.Channel(channel)))
            changed.push_back({channel, time, current.Channel(channel)});
    return changed;
}

}  // namespace cinder
