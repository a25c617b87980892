/*
 * Tests keyed curves, from the single curve up to the tracks that write curves into an object's
 * members and the timeline that plays those tracks. Staged tests write curves as scene text, move
 * the sequence's clock and read the Dials script or the position back. To key a track by hand, the
 * tests attach it to an object or component, give it a value type and only then add keys, because
 * the type decides which curves exist. Adding keys to an attached track also plays it at once, so
 * the member changes without the sequence moving.
 */
#include <functional>

#include "kits/sequencer/sequence_fixture.h"
#include "kits/sequencer/timelines/property_timeline.h"

namespace cinder {
namespace {

// Has a field of each number type a curve is converted to, and a rectangle, which curves leave
// alone.
class Dials final : public Script {
public:
    static void Describe(ScriptType<Dials>& type) {
        type.Field("single", &Dials::single);
        type.Field("wide", &Dials::wide);
        type.Field("whole", &Dials::whole);
        type.Field("flag", &Dials::flag);
        type.Field("area", &Dials::area);
    }

    float single = 0;
    double wide = 0;
    int whole = 0;
    bool flag = false;
    // Starts at other than zero so that a stray write shows: the curve staged for it would put 4
    // into x at 2 s.
    Rect area{1, 2, 3, 4};
};

/// What adding the track is refused with; empty if it is taken.
std::string Refusal(PropertyTimeline& timeline, const PropertyTrack& track) {
    try {
        timeline.AddProperty(track);
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

class CurvesTest : public SequenceTest {
protected:
    CurvesTest() { UseScripts<Dials>(); }

    // Each call stages the actor anew, so a reference from an earlier call should not be used
    // after it. The position has three different numbers to tell the components apart.
    Dials& StageCurves(const std::string& curves) {
        Stage("Actor: {curves: {" + curves + "}}", "Dials: {}, position: [1, 2, 3]");
        return *actor->Get<Dials>();
    }
};

TEST_F(CurvesTest, WritesOnlyWithinTheKeysAndOnceOnLeavingThem) {
    constexpr float kUntouched = 4;
    // The keys are at 1 and 3. Halfway from 0 to 10 gives 5, and the move to 4 still writes the
    // last key's 10 once. In the second row going back from 4 to 0.5 writes the first key's 0.
    // With current as the first value the key takes the 4 it finds, so 2 s gives (4 + 10) / 2 = 7.
    const struct {
        const char* first;
        std::vector<std::pair<float, float>> expected;
    } cases[] = {{"0", {{0.5f, kUntouched}, {2, 5}, {4, 10}, {5, kUntouched}}},
                 {"0", {{0.5f, kUntouched}, {4, 10}, {0.5f, 0}}},
                 {"current", {{0.5f, kUntouched}, {2, 7}, {4, 10}, {0.5f, kUntouched}}}};
    for (const auto& test : cases) {
        Dials& dials = StageCurves(Concat("Dials.single: [[1, ", test.first, "], [3, 10]]"));
        for (const auto& [time, value] : test.expected) {
            dials.single = kUntouched;
            sequence->SetRunningTime(time);
            EXPECT_FLOAT_EQ(dials.single, value) << "from " << test.first << " at " << time;
        }
    }
}

TEST_F(CurvesTest, ConvertsToTheMembersTypeAndKeepsValuesAfterAStop) {
    Dials& dials = StageCurves(
        "Dials.wide: [[0, 0], [4, 1]], Dials.whole: [[0, 0], [4, -5.8]], Dials.flag: [[1, 1], [3.5, 0]],"
        "position.y: [[0, 0], [4, 8]]");
    PlayTo(2);
    // The nearest keys over all the curves: the flag's 3.5 comes before the others' 4, and its 1
    // after their 0.
    EXPECT_EQ(NextKeyTime(*sequence), 3.5f);
    EXPECT_EQ(PreviousKeyTime(*sequence), 1);
    sequence->Stop();
    EXPECT_EQ(dials.wide, 0.5);
    // Halfway to -5.8 is -2.9, and the conversion cuts the fraction off rather than rounding to
    // -3.
    EXPECT_EQ(dials.whole, -2);
    EXPECT_TRUE(dials.flag);
    EXPECT_TRUE(Near(actor->Position(), {1, 4, 3}));
}

TEST_F(CurvesTest, KeysValuesAndNoticesChanges) {
    StageCurves("");
    PropertyTrack track({.target = PropertyTrack::Member::Target::Position});
    track.Bind(*actor);
    track.SetValueType(Vector3());
    track.StoreBaseState();
    track.AddKeysFromCurrentValue(KeyTangentMode::Flat, 0);
    track.AddKeysForValue(Vector3{3, 2, 5}, KeyTangentMode::Flat, 2);
    EXPECT_TRUE(Near(actor->Position(), {3, 2, 5}));
    EXPECT_TRUE(Near(track.ValueAt(1).As<Vector3>(), {2, 2, 4}));
    // The position is still {3, 2, 5} while the curves give {2, 2, 4} at 1 s, so x and z differ
    // and y does not. From the last key on they agree.
    EXPECT_EQ(track.ChangedComponentsAt(1).size(), 2u);
    EXPECT_TRUE(track.ChangedComponentsAt(3).empty());
    track.RestoreBaseState();
    EXPECT_TRUE(Near(actor->Position(), {1, 2, 3}));

    // The track holds vectors, so the float key and the second type are each refused with a logged
    // error instead of an exception.
    track.AddKeysForValue(1.f, KeyTangentMode::Flat, 1);
    track.SetValueType(1.f);
    EXPECT_EQ(TakeErrors("type"), 2);
    const auto timeline = sequence->Timelines()[0].As<PropertyTimeline>();
    timeline->AddProperty(track);
    EXPECT_TRUE(timeline->ContainsProperty(track.GetMember(), track.Component()));
    EXPECT_EQ(Refusal(*timeline, track), "the property position has a track already");
}

TEST_F(CurvesTest, ReadsTheMembersNumbersAndRefusesWhatNoTrackAnimates) {
    Dials& dials = StageCurves("Dials.area.x: [[0, 0], [4, 8]], Dials.single: [[0, 0], [4, 8]]");
    PlayTo(2);
    EXPECT_EQ(dials.area.x, 1) << "a rectangle is not animated";
    EXPECT_EQ(dials.single, 4);

    dials.single = 2.5f;
    dials.whole = -7;
    dials.flag = true;
    const auto track = [&](std::string_view field) {
        PropertyTrack made(
            {.target = PropertyTrack::Member::Target::Field, .className = "Dials", .field = std::string(field)});
        made.Bind(*actor);
        return made;
    };
    PropertyTrack position({.target = PropertyTrack::Member::Target::Position});
    position.Bind(*actor);
    const struct {
        PropertyTrack track;
        int channel;
        float value;
    } readable[] = {{track("single"), 3, 2.5f}, {track("whole"), 0, -7}, {track("flag"), 0, 1}, {position, 1, 2}};
    // A single number is read whatever the channel, as 3 for the float shows, while channel 1 of
    // the position is its y.
    for (const auto& [read, channel, value] : readable) EXPECT_EQ(read.CurrentComponentValue(channel), value);
    EXPECT_EQ(Refusal(*sequence->Timelines()[0].As<PropertyTimeline>(), track("single")),
              "the field Dials.single has a track already");
    // Unlike the reads above, these have nothing to give: the position's channels end at 2, a
    // rectangle has no readable channel and the last field does not exist.
    EXPECT_THROW(position.CurrentComponentValue(3), Error);
    EXPECT_THROW(track("area").CurrentComponentValue(0), Error);
    EXPECT_THROW(track("gone").CurrentComponentValue(0), Error);

    PropertyTrack area = track("area");
    area.SetValueType(dials.area);
    EXPECT_EQ(area.ValueType(), Value::Kind::None);
    EXPECT_TRUE(std::ranges::none_of(area.curves, &std::optional<TrackCurve>::has_value));
    EXPECT_TRUE(area.ValueAt(0).IsNone());
    area.SetValueType(0.f);
    EXPECT_EQ(TakeErrors("already set"), 0) << "a type no track animates leaves the track unset";
    EXPECT_EQ(area.ValueType(), Value::Kind::Float);
    EXPECT_TRUE(area.curves[0].has_value());
    EXPECT_EQ(PropertyTrack::ValueTypeOf(Color()), Value::Kind::Color);

    PropertyTrack single = track("single");
    single.SetValueType(0.f);
    EXPECT_EQ(single.ValueType(), Value::Kind::Float);
    EXPECT_THROW(single.AddKeysForValue(Value(), KeyTangentMode::Flat, 1), Error);
    single.AddKeysForValue(6.f, KeyTangentMode::Flat, 1);
    dials.single = 9;
    single.SetFirstKeyFromCurrentValue(0);
    EXPECT_EQ(single.curves[0]->Keys()[0].value, 9);

    PropertyTrack flag = track("flag");
    flag.SetValueType(true);
    flag.AddKeyToCurve(*flag.curves[0], KeyTangentMode::Linear, {1, 0});
    EXPECT_FALSE(dials.flag) << "played at once";
    flag.AddKeyToCurve(*flag.curves[0], KeyTangentMode::Linear, {3, 1});
    // A straight line from 0 at 1 s to 1 at 3 s would give 0.95 here.
    EXPECT_EQ(flag.curves[0]->Evaluate(2.9f), 0) << "a flag steps";

    PropertyTrack whole = track("whole");
    whole.SetValueType(0);
    whole.AddKeysForValue(2000000, KeyTangentMode::Flat, 1);
    // One apart in two million, which a tolerance relative to the size of the number could take
    // for equal.
    dials.whole = 2000001;
    EXPECT_EQ(whole.ChangedComponentsAt(1).size(), 1u) << "whole numbers match exactly";
}

TEST(PropertyTrack, MapsEachKindItAnimatesToItsZeroAndBack) {
    using enum Value::Kind;
    for (const Value::Kind kind : {Bool, Int, Float, Vector2, Vector3, Quaternion, Color})
        EXPECT_EQ(PropertyTrack::ValueTypeOf(PropertyTrack::TypeOfValueType(kind)), kind);
    for (const Value::Kind kind : {None, Rect, Text, Object})
        EXPECT_TRUE(PropertyTrack::TypeOfValueType(kind).IsNone());
    // The enumerators brought in above hide the types of the same name in this function, hence the
    // cinder:: in front of them.
    EXPECT_EQ(PropertyTrack::TypeOfValueType(Quaternion).As<cinder::Quaternion>(), cinder::Quaternion());
    EXPECT_EQ(PropertyTrack::TypeOfValueType(Color).As<cinder::Color>(), kBlack);

    PropertyTrack track({.target = PropertyTrack::Member::Target::Position});
    track.CreateCurves();
    EXPECT_FALSE(track.curves[0].has_value()) << "no type, no curves";
    track.SetValueType(cinder::Vector2());
    track.curves[0]->AddKey(1, 5);
    track.CreateCurves();
    EXPECT_EQ(track.curves[0]->Keys().size(), 1u) << "a curve it has keeps its keys";
    EXPECT_TRUE(track.curves[1] && track.curves[1]->Keys().empty() && !track.curves[2]);
}

TEST_F(CurvesTest, EachCurveKeyedIsPlayedBeforeTheNext) {
    StageCurves("");
    PropertyTrack track({.target = PropertyTrack::Member::Target::Position});
    track.Bind(*actor);
    track.SetValueType(Vector3());
    // x is keyed and played first, which brings the track's time onto the key. y and z then no
    // longer come to it from before, so they write 8 and 9 while x keeps the actor's 1.
    track.SetUseCurrentValueForAllCurves(true);
    track.AddKeysForValue(Vector3{7, 8, 9}, KeyTangentMode::Flat, 0);
    // Only the first curve reaches its new key from before it, so only it takes the member's value.
    EXPECT_TRUE(Near(actor->Position(), {1, 8, 9}));
}

TEST_F(CurvesTest, ATrackPlayedBeforeItHasATypeKeepsItsTimeForTheFirstKey) {
    Dials& dials = StageCurves("");
    PropertyTrack track({.target = PropertyTrack::Member::Target::Field, .className = "Dials", .field = "single"});
    track.Bind(*actor);
    // With no type there is nothing to play, and the track does not count itself as having got to
    // 2 s. If it did, the key at 1 s would lie behind it and would hold 6, not the current 2.5.
    track.Process(2);
    track.SetValueType(0.f);
    track.SetUseCurrentValueForAllCurves(true);
    dials.single = 2.5f;
    track.AddKeysForValue(6.f, KeyTangentMode::Flat, 1);
    EXPECT_EQ(track.curves[0]->Keys()[0].value, 2.5f) << "reached from before the key";
    EXPECT_EQ(dials.single, 2.5f);
}

TEST_F(CurvesTest, AMemberThatIsNotThereIsLeftOutWhileTheOthersPlay) {
    // The actor has no Sprite and Dials has no field gone, so only the last of the three tracks
    // can write.
    Stage("Actor: {curves: {Sprite.fill: [[0, 1]], Dials.gone: [[0, 0], [4, 8]], Dials.single: [[0, 0], [4, 8]]}}",
          "Dials: {}");
    EXPECT_EQ(TakeErrors(""), 0);
    ASSERT_TRUE(actor);
    PlayTo(2);
    EXPECT_EQ(actor->Get<Dials>()->single, 4);
    EXPECT_EQ(TakeErrors(""), 0) << "the two that found nothing play unbound, writing nothing";

    std::vector<std::string> described;
    for (const PropertyTrack& track : sequence->Timelines()[0].As<PropertyTimeline>()->Properties()) {
        try {
            described.push_back(Concat(track.Describe(), " ", track.MemberName()));
        } catch (const Error&) {
            EXPECT_THROW(track.MemberName(), Error);
            described.push_back("missing");
        }
    }
    EXPECT_EQ(described, (std::vector<std::string>{"missing", "missing", "Dials.single single"}));
    PropertyTrack named({.target = PropertyTrack::Member::Target::Field, .field = "single"});
    named.SetComponent(actor->Get<Dials>());
    // Only the part after the last dot is kept, so a qualified name and a short one lead to the
    // same type.
    named.SetComponentTypeName("game.parts.Dials");
    EXPECT_EQ(named.ComponentTypeName(), "Dials");
    EXPECT_EQ(PropertyTrack::ShortTypeName("Dials"), "Dials");
    named.SetLinkedObject(actor);
    EXPECT_EQ(named.LinkedObject(), actor);
    PropertyTrack own({.target = PropertyTrack::Member::Target::Scale});
    EXPECT_THROW(own.Describe(), Error) << "with no object to find it on";
    own.Bind(*actor);
    EXPECT_EQ(own.Describe(), "scale");
}

TEST_F(CurvesTest, ATypelessTrackSaysSoEachTimeItPlaysAndARestoreBeforeAStoreWritesTheZero) {
    Dials& dials = StageCurves("");
    // Curves whose member is missing are typed but unbound: silent. Curves on a found member never typed say so.
    PropertyTrack unbound({.target = PropertyTrack::Member::Target::Field, .className = "Dials", .field = "gone"});
    unbound.curves[0].emplace().AddKey(0, 5);
    unbound.Bind(*actor);
    PropertyTrack typeless({.target = PropertyTrack::Member::Target::Field, .field = "single"});
    typeless.curves[0].emplace().AddKey(0, 5);
    typeless.SetComponent(actor->Get<Dials>());
    for (float time : {0.f, 1.f}) {
        unbound.Process(time);
        typeless.Process(time);
    }
    EXPECT_EQ(TakeErrors("before it has a type"), 2);
    EXPECT_EQ(dials.single, 0);

    // The type value only picks the kind: with no stored state a restore writes that kind's zero,
    // not the 2 or the true given here.
    const struct {
        PropertyTrack::Member member;
        Value type;
        std::function<bool()> zeroed;
    } restored[] = {
        {{.target = PropertyTrack::Member::Target::Field, .className = "Dials", .field = "single"},
         2.f,
         [&] { return dials.single == 0; }},
        {{.target = PropertyTrack::Member::Target::Field, .className = "Dials", .field = "flag"},
         true,
         [&] { return !dials.flag; }},
        {{.target = PropertyTrack::Member::Target::Position},
         Vector3(),
         [&] { return actor->Position() == Vector3(); }},
    };
    for (const auto& [member, type, zeroed] : restored) {
        dials.single = 3;
        dials.flag = true;
        actor->SetPosition({1, 2, 3});
        PropertyTrack track(member);
        track.Bind(*actor);
        track.SetValueType(type);
        track.RestoreBaseState();
        EXPECT_TRUE(zeroed()) << track.Describe();
    }
}

TEST_F(CurvesTest, ATracksMemberCanBeNamedAfterwards) {
    Dials& dials = StageCurves("");
    PropertyTrack track({.target = PropertyTrack::Member::Target::Position});
    track.SetComponent(actor->Get<Dials>());
    track.SetResolvedField("single");
    EXPECT_EQ(track.MemberName(), "single");
    track.SetValueType(0.f);
    track.AddKeysForValue(6.f, KeyTangentMode::Flat, 1);
    EXPECT_EQ(dials.single, 6);
    // A named property goes before a named field without erasing it, so emptying the property
    // brings single back. With both empty there is no name to give.
    track.SetResolvedProperty("scale");
    EXPECT_EQ(track.MemberName(), "scale");
    track.SetResolvedProperty("");
    EXPECT_EQ(track.MemberName(), "single") << "the field it kept";
    EXPECT_THROW(track.SetResolvedProperty("colour"), Error);
    track.SetResolvedField("");
    EXPECT_THROW(track.MemberName(), Error);
}

TEST_F(CurvesTest, TracksFollowTheirContainerToAnotherObject) {
    StageCurves("Dials.single: [[0, 0], [4, 8]]");
    const Ref<Dials> other = Child("Mark")->Add<Dials>();
    const auto container = sequence->TimelineContainers()[0];
    container->SetAffectedObject(Child("Mark"));
    // The tracks' components are looked up again on the new object; from then on playing writes to
    // Mark and leaves the actor's own dials at 0.
    container->RebindByPath();
    EXPECT_TRUE(container->Timelines()[0].As<PropertyTimeline>()->ContainsComponent(other));
    PlayTo(2);
    EXPECT_EQ(other->single, 4);
    EXPECT_EQ(actor->Get<Dials>()->single, 0);
}

TEST_F(CurvesTest, OnlyATrackThatFoundNothingIsBoundWhenMissingOnesAre) {
    StageCurves("Dials.single: [[0, 0], [4, 8]]");
    const Ref<Dials> own = actor->Get<Dials>(), other = Child("Mark")->Add<Dials>();
    const auto timeline = sequence->Timelines()[0].As<PropertyTimeline>();
    PropertyTrack& track = *timeline->FindProperty(timeline->Properties()[0].GetMember());
    // The first round has a component already, though not the actor's, and must keep it; the
    // second has none and gets the actor's.
    for (const Ref<Dials>& bound : {other, Ref<Dials>()}) {
        track.SetComponent(bound);
        timeline->BindMissingComponents();
        EXPECT_EQ(track.Component(), bound ? other : own);
    }
}

TEST(TrackCurve, KeepsItsKeysInOrder) {
    TrackCurve curve;
    EXPECT_EQ(curve.NextKeyTime(3), 10);
    curve.AddKey(3, 5);
    curve.AddKey(12, 0);
    // The result is the key's index in time order: 1 s goes in before 3 and 12.
    EXPECT_EQ(curve.AddKey(1, 2), 0u);
    curve.AddKey(3.0000005f, 6);
    EXPECT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.duration, 12);
    // Removing the key at 12 leaves 3 as the last, and the duration follows it down.
    curve.RemoveKey(2);
    EXPECT_NEAR(curve.duration, 3, 1e-5f);

    EXPECT_FALSE(curve.IsBroken(0));
    curve.SetTangents(1, KeyTangentMode::LinearOut);
    EXPECT_FALSE(curve.IsBroken(1)) << "the last key has no side to make linear";
    // The slope to the next key is (6 - 2) / (3 - 1) = 2. There is no earlier key, so the in side
    // stays 0; only the out side changes, and the key becomes broken.
    curve.SetTangents(0, KeyTangentMode::Linear);
    EXPECT_NEAR(curve.Keys()[0].outTangent, 2, 1e-5f);
    EXPECT_EQ(curve.Keys()[0].inTangent, 0);
    EXPECT_TRUE(curve.IsBroken(0));
    curve.AddKey(1, 3);
    EXPECT_TRUE(curve.IsBroken(0)) << "a replaced key keeps it";
    curve.AddKey(1, 2);
    curve.SetTangents(0, KeyTangentMode::ConstantOut);
    EXPECT_EQ(curve.Evaluate(2.9f), 2);
    // A negative time is held at 0, which puts this key ahead of the one at 1 and makes its index
    // 0.
    EXPECT_EQ(curve.SetKeyTime(1, -3), 0u);
    EXPECT_EQ(curve.FirstKeyTime(), 0);

    curve.SetKeyTime(1, 20);
    // Moving a key back does not shorten the curve. The removal below finds no key 7, yet the
    // duration is then measured again from the keys and comes to 4.
    curve.SetKeyTime(1, 4);
    EXPECT_EQ(curve.duration, 20);
    curve.RemoveKey(7);
    EXPECT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.duration, 4);

    // A key replaced at about its own time keeps the curve as long as the old one did.
    TrackCurve nearly;
    nearly.AddKey(2.0000005f, 7);
    nearly.AddKey(2, 5);
    ASSERT_EQ(nearly.Keys().size(), 1u);
    EXPECT_EQ(nearly.Keys()[0].time, 2);
    EXPECT_EQ(nearly.Keys()[0].value, 5);
    EXPECT_EQ(nearly.duration, 2.0000005f);
    nearly.AddKey(1, 0);
    EXPECT_EQ(nearly.duration, 2) << "taken from the keys as they stand";
    TrackCurve tiny;
    tiny.AddKey(0, 1);
    tiny.AddKey(1e-35f, 2);
    EXPECT_EQ(tiny.Keys().size(), 2u) << "far from zero by many of the smallest floats";
}

}  // namespace
}  // namespace cinder
