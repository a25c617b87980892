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
    if (const float value = curve.Evaluate(time); value >= 1 || value <= 0) return value >= 1;
    bool result = false;
    for (const Keyframe& key : curve.Keys())
        if (key.time <= time && (key.value >= 1 || key.value <= 0)) result = key.value >= 1;
    return result;
}

std::string_view OwnMemberName(Target target) {
    constexpr std::string_view kOwn[] = {"position", "rotation", "scale", "active"};
    return kOwn[static_cast<int>(target)];
}

}  // namespace

std::string PropertyTrack::Label() const {
    return member.target == Target::Field ? Concat(member.className, '.', member.field)
                                          : std::string(OwnMemberName(member.target));
}

std::string_view PropertyTrack::MemberName() const {
    constexpr std::string_view kEnabled = "enabled";
    const bool found = member.target == Target::Field
                           ? component && (member.field == kEnabled || component->Class().FindField(member.field))
                           : static_cast<bool>(object);
    if (!found) throw Error(Concat("the track finds no member ", Label()));
    return member.target == Target::Field ? std::string_view(member.field) : OwnMemberName(member.target);
}

std::string PropertyTrack::Describe() const {
    const std::string_view name = MemberName();
    if (member.target != Target::Field) return std::string(name);
    return Concat(member.className.empty() ? component->ClassName() : member.className, '.', name);
}

void PropertyTrack::Bind(GameObject& affected) {
    object = affected.FindChild(member.path);
    if (member.target == Target::Field && (!component || component->Object() != object))
        component = object ? object->GetByClassName(member.className) : nullptr;
    // Written curves take the type of what they find.
    if (typeSample.IsNone() && std::ranges::any_of(curves, &std::optional<TrackCurve>::has_value))
        typeSample = CurrentValue();
}

void PropertyTrack::SetComponent(Ref<Script> script) {
    component = script;
    if (!script) return;
    object = script->Object();
    member.className = ShortTypeName(script->ClassName());
}

std::string_view PropertyTrack::ComponentTypeName() {
    if (member.className.empty() && component) member.className = component->ClassName();
    return member.className;
}

Value PropertyTrack::CurrentValue() const {
    if (member.target == Target::Field) return component ? component->GetField(member.field) : Value();
    return object ? ReadProperty(*object, member) : Value();
}

void PropertyTrack::Write(const Value& value) const {
    if (value.IsNone()) return;
    if (component)
        component->SetField(member.field, value);
    else if (object && member.target != Target::Field)
        WriteProperty(*object, member, value);
}

void PropertyTrack::SetValueType(const Value& sample) {
    if (!typeSample.IsNone()) return Log::Error("the type of ", Label(), " is already set");
    typeSample = sample;
    for (int channel = 0; channel < sample.ChannelCount(); ++channel) curves[channel].emplace();
}

void PropertyTrack::SetUseCurrentValueForAllCurves(bool use) {
    for (auto& curve : curves)
        if (curve) curve->useCurrentValueAtStart = use;
}

bool PropertyTrack::AnyCurveUsesCurrentValue() const {
    return std::ranges::any_of(curves, [](const auto& curve) { return curve && curve->useCurrentValueAtStart; });
}

void PropertyTrack::Process(float time) {
    const float previous = std::exchange(previousTime, time);
    float first = INFINITY, last = 0;
    for (int channel = 0; channel < typeSample.ChannelCount(); ++channel) {
        auto& curve = curves[channel];
        if (!curve) continue;
        first = Min(first, curve->FirstKeyTime());
        last = Max(last, curve->LastKeyTime());
        const bool reached = previous < curve->FirstKeyTime() && curve->FirstKeyTime() <= time;
        // A curve with no key, or a member that is gone, has nothing to take: reaching for it would crash.
        if (curve->useCurrentValueAtStart && reached && !curve->Keys().empty() && !CurrentValue().IsNone())
            curve->SetKeyValue(0, CurrentValue().Channel(channel));
    }
    if (Max(previous, time) < first || Min(previous, time) > last) return;
    const bool jumpedBack = time < first && previous > last;
    if (!(jumpedBack && AnyCurveUsesCurrentValue())) Write(Sample(time));
}

Value PropertyTrack::Sample(float time) const {
    if (typeSample.Type() == Value::Kind::Bool && curves[0]) return BoolAt(*curves[0], time);
    const Value current = CurrentValue();
    Value value = current.Type() == typeSample.Type() ? current : typeSample;
    for (int channel = 0; channel < value.ChannelCount(); ++channel)
        if (curves[channel]) value.SetChannel(channel, curves[channel]->Evaluate(time));
    return value;
}

Value PropertyTrack::ValueAt(float time) const {
    return typeSample.Type() == Value::Kind::Int && curves[0] ? Value(curves[0]->Evaluate(time)) : Sample(time);
}

void PropertyTrack::AddKeysForValue(const Value& value, KeyTangentMode mode, float time, Channels selection) {
    if (selection.none()) return;
    if (typeSample.IsNone()) return Log::Error(Label(), " has no type yet");
    if (value.Type() != typeSample.Type()) return Log::Error(Label(), " is of another type");
    if (value.Type() == Value::Kind::Bool) mode = KeyTangentMode::Constant;
    for (int channel = 0; channel < value.ChannelCount(); ++channel) {
        if (value.ChannelCount() > 1 && !selection[channel]) continue;
        TrackCurve& curve = curves[channel] ? *curves[channel] : curves[channel].emplace();
        curve.SetTangents(curve.AddKey(time, value.Channel(channel)), mode);
        // After each curve, so the member shows the new key at once.
        Process(time);
    }
}

std::vector<PropertyTrack::ChangedComponent> PropertyTrack::ChangedComponentsAt(float time) const {
    const auto covers = [time](const auto& curve) {
        return curve && curve->FirstKeyTime() <= time && time <= curve->LastKeyTime();
    };
    std::vector<ChangedComponent> changed;
    if (std::ranges::none_of(curves, covers)) return changed;
    const Value current = CurrentValue();
    const Value expected =
        current.Type() == Value::Kind::Bool && curves[0] ? curves[0]->Evaluate(time) >= 1 : Sample(time);
    for (int channel = 0; channel < Min(current.ChannelCount(), expected.ChannelCount()); ++channel)
        if (!Approximately(current.Channel(channel), expected.Channel(channel)))
            changed.push_back({channel, time, current.Channel(channel)});
    return changed;
}

}  // namespace cinder
