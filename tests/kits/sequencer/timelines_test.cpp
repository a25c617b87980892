/*
 * Checks the path, easing, rotation and noise arithmetic on its own, then path, camera cut and
 * animator timelines inside a staged sequence. A staged test describes its timelines in YAML,
 * moves the sequence to a time and reads the result from the objects in the scene. PlayTo and
 * SetRunningTime move only the sequence, while Step and Wait run whole frames, so a test picks one
 * or the other by whether the rest of the game should advance. Stage destroys the set before it
 * and replaces the shared set, actor and sequence, so references taken earlier must be fetched
 * again. Many tests end with Stop, which has to give objects back as they were recorded.
 */
#include "host/canvas.h"
#include "kits/sequencer/hierarchy.h"
#include "kits/sequencer/sequence_fixture.h"
#include "kits/sequencer/timelines/animator_timeline.h"
#include "kits/sequencer/timelines/camera_cut_timeline.h"
#include "kits/sequencer/timelines/object_path_timeline.h"
#include "platform/audio/audio_source.h"

namespace cinder {
namespace {

// The number of nodes picks the kind of path: two make a line, three a quadratic curve with its
// control in the middle, four a cubic curve, and five or more a spline whose first and last nodes
// only shape it. In the cubic case the first two nodes are the ends and the last two the controls,
// so halfway y is (3 * 10 + 3 * 10) / 8 = 7.5.
TEST(ObjectPath, EachKindPassesThroughItsPoints) {
    const struct {
        std::vector<Vector3> nodes;
        bool closed;
        // A share of the path's length. On an open path it is clamped, so 1.5 gives the end; on a
        // closed one it wraps, so 1.25 is 0.25 and -0.1 is 0.9. For the nodes 0, 9 and 10, half
        // the length is at x = 5, while the curve's own parameter 0.5 would give 0.5 * 9 + 0.25 *
        // 10 = 7. The last case has no length at all and must still yield its point.
        float fraction;
        Vector3 expected;
    } cases[] = {{{{}, {10}}, false, 0.25f, {2.5f}},
                 {{{}, {10}}, false, 1.5f, {10}},
                 {{{}, {10}}, true, 1.25f, {2.5f}},  // Closed, it is measured again only when set again.
                 {{{}, {10}}, true, -0.1f, {9}},
                 {{{}, {5, 10}, {10}}, false, 0.5f, {5, 5}},
                 {{{}, {9}, {10}}, false, 0.5f, {5}},  // By length, not by parameter.
                 {{{}, {10}, {0, 10}, {10, 10}}, false, 0.5f, {5, 7.5f}},
                 {{{-1}, {}, {1, 1}, {2}, {3}}, false, 0, {}},
                 {{{-1}, {}, {1, 1}, {2}, {3}}, false, 0.5f, {1, 1}},
                 {{{-1}, {}, {1, 1}, {2}, {3}}, false, 1, {2}},
                 {{{-1}, {}, {1, 1}, {2}, {3}}, true, 1, {}},
                 {{{3}, {3}, {3}}, false, 0.5f, {3}}};
    for (const auto& test : cases) {
        ObjectPath path;
        path.SetNodes(test.nodes);
        if (test.closed) path.Close();
        EXPECT_TRUE(Near(path.Evaluate(test.fraction), test.expected, 0.02f)) << "case " << &test - cases;
    }
}

TEST(ObjectPath, AClosedLineEndsAtItsStart) {
    ObjectPath path;
    path.SetNodes({{2}, {10}});
    EXPECT_TRUE(Near(path.LastNodePosition(), {10}));
    path.Close();
    EXPECT_TRUE(Near(path.LastNodePosition(), {2}));
    // A second Close is refused, but the path stays closed.
    EXPECT_THROW(path.Close(), Error);
    EXPECT_TRUE(path.IsClosed());
}

TEST(ObjectPath, ClosingOrReversingMovesNothingUntilTheNodesAreSetAgain) {
    ObjectPath line;
    line.SetNodes({{}, {10}});
    // Closing appends the start as a third node but keeps the old measurements. Three quarters of
    // the open line is 7.5; three quarters of the way out and back would be 5.
    line.Close();
    EXPECT_EQ(line.Nodes().size(), 3u);
    EXPECT_TRUE(Near(line.Evaluate(0.75f), {7.5f}));
    EXPECT_TRUE(Near(line.InterpolateRaw(0.75f), {7.5f}));

    ObjectPath curve;  // Quick at its start, slow at its end.
    curve.SetNodes({{}, {9}, {10}});
    curve.Reverse();
    EXPECT_TRUE(curve.IsReversed());
    // Half the old length falls at parameter 0.325, found on the curve before it was reversed. The
    // reversed curve at 0.325 is the old one at 0.675, which is x = 18 * 0.675 - 8 * 0.675² or
    // about 8.507.
    EXPECT_TRUE(Near(curve.Evaluate(0.5f), {8.507f}, 0.02f)) << "by the old lengths";
    curve.SetNodes(curve.Nodes());
    EXPECT_TRUE(Near(curve.Evaluate(0.5f), {5}, 0.02f));

    ObjectPath spline;
    spline.SetNodes({{-1}, {}, {1, 1}, {2}, {3}});
    const float length = spline.Length();
    spline.Close();
    const float root2 = std::sqrt(2.f);
    // Closing replaces both shaping nodes and puts the start in again before the last. The new
    // first node lies from the start towards (2, 0), as far as the first leg is long, √2. The new
    // last one lies towards (1, 1), as far as the closing leg is long, 2.
    const std::vector<Vector3> loop{{root2}, {}, {1, 1}, {2}, {}, {root2, root2}};
    ASSERT_EQ(spline.Nodes().size(), loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) EXPECT_TRUE(Near(spline.Nodes()[i], loop[i])) << i;
    EXPECT_EQ(spline.Length(), length);
    spline.SetNodes(spline.Nodes());
    EXPECT_GT(spline.Length(), length);

    ObjectPath empty;
    // Close throws for want of nodes, yet the path counts as closed afterwards, so a caller that
    // catches the error must not take the flag as unchanged.
    EXPECT_THROW(empty.Close(), Error);
    EXPECT_TRUE(empty.IsClosed());
    EXPECT_THROW(empty.SetNodes({{1}}), Error);
}

TEST(ObjectPath, MeasuresQuadraticCurvesEvenInALine) {
    // With the control at the midpoint the curve's quadratic term vanishes, and with it at 8 the
    // points are still in one line. The textbook formula for the length divides by zero or takes
    // the logarithm of zero in such cases, so both need an answer of their own.
    EXPECT_FLOAT_EQ(QuadraticArcLength({}, {5}, {10}), 10);
    EXPECT_FLOAT_EQ(QuadraticArcLength({}, {8}, {10}), 10);
    EXPECT_NEAR(QuadraticArcLength({}, {5, 10}, {10}), 14.7894f, 1e-3f);
}

TEST(PathEasing, FollowsItsEquations) {
    using enum PathEasing::Family;
    using enum PathEasing::Form;
    const struct {
        PathEasing easing;
        // InOut and OutIn put one form in each half. Quad OutIn at 0.25 is half of Quad Out at
        // 0.5, so 0.5 * 0.75 = 0.375. Back goes below zero on its way, so a result may not be
        // assumed to lie between 0 and 1.
        float atAQuarter;
    } cases[] = {{{Linear, OutIn}, 0.25f},      {{Quad, In}, 0.0625f},     {{Cubic, Out}, 0.578125f},
                 {{Quart, InOut}, 0.03125f},    {{Quad, OutIn}, 0.375f},   {{Back, InOut}, -0.09968f},
                 {{Elastic, InOut}, 0.011969f}, {{Bounce, Out}, 0.472656f}};
    for (const auto& [easing, expected] : cases) {
        EXPECT_NEAR(easing.Apply(0.25f), expected, 1e-4f);
        EXPECT_NEAR(easing.Apply(0), 0, 1e-5f);
        EXPECT_NEAR(easing.Apply(1), 1, 1e-5f);
    }
}

using TimelinesTest = SequenceTest;

TEST_F(TimelinesTest, APathCarriesAndTurnsItsObjectAndAStopPutsItBack) {
    // The path starts at 2 s and runs 8 units along z. At 3 s a quarter of its 4 s has passed,
    // giving z = 2; Quad In at 4 s gives 0.5² * 8, also 2. From (0, 0, 4) the Mark at (4, 0, 0)
    // lies at a yaw of 135. Before the start the object stays where it was, and a path that ends
    // as it starts goes straight to its end.
    const struct {
        const char* fields;
        float time;
        Vector3 position;
        float yaw;
    } cases[] = {{"endTime: 6, orientation: Keep", 1, {1, 1, 1}, 10},
                 {"endTime: 6, orientation: Keep", 3, {0, 0, 2}, 10},
                 {"endTime: 6, orientation: Keep, easing: [Quad, In]", 4, {0, 0, 2}, 10},
                 {"endTime: 6, orientation: LookAtTarget, lookAtTarget: Mark", 4, {0, 0, 4}, 135},
                 {"endTime: 2, orientation: Keep", 2, {0, 0, 8}, 10}};
    for (const auto& test : cases) {
        Stage(Concat("Actor: {path: {nodes: [[0, 0, 0], [0, 0, 8]], startTime: 2, ", test.fields, "}}"),
              "position: [1, 1, 1], rotation: [0, 10, 0]");
        sequence->Stop();
        PlayTo(test.time);
        EXPECT_TRUE(Near(actor->Position(), test.position)) << test.fields;
        EXPECT_NEAR(actor->EulerAngles().y, test.yaw, 0.01f) << test.fields;
        sequence->Stop();
        EXPECT_TRUE(Near(actor->Position(), {1, 1, 1}));
        // The actor is moved by hand after the stop, and a further Stop still restores the pose
        // recorded earlier.
        actor->SetPosition({5, 5, 5});
        actor->SetRotation({});
        sequence->Stop();
        EXPECT_TRUE(Near(actor->Position(), {1, 1, 1})) << "stopped again";
        EXPECT_NEAR(actor->EulerAngles().y, 10, 0.01f) << "stopped again";
    }
}

TEST_F(TimelinesTest, AnObjectComesRoundToItsDirectionOfTravel) {
    Stage("Actor: {path: {nodes: [[0, 0, 0], [9, 0, 0]], endTime: 10}}");
    sequence->Play();
    Step(3);
    // The turn towards travel is smoothed, so a few frames in it has barely begun. Travel along x
    // is a yaw of 90.
    EXPECT_LT(actor->EulerAngles().y, 30);
    Wait(5);
    EXPECT_NEAR(actor->EulerAngles().y, 90, 0.1f);
    // Played backwards, the object faces the way it now moves, which is 90 + 180 = 270.
    sequence->SetPlaybackRate(-1);
    Wait(3);
    EXPECT_NEAR(actor->EulerAngles().y, 270, 0.1f);
}

TEST_F(TimelinesTest, ASmoothedRotationSetByOnePartRestartsFromWhereItHasGot) {
    SmoothedRotation rotation(Quaternion{});
    rotation.SetTarget(Quaternion::Euler(0, 90, 0));
    Step(6);  // half its 0.2 s
    const Quaternion halfway = rotation.Value();
    EXPECT_NEAR(halfway.EulerAngles().y, 45, 1);
    const Quaternion aim = Quaternion::Euler(0, 90, 0);
    // The component getters answer with the target, not with the rotation reached so far.
    EXPECT_EQ((std::tuple{rotation.X(), rotation.Y(), rotation.Z(), rotation.W()}),
              (std::tuple{aim.x, aim.y, aim.z, aim.w}));
    // Changing one component starts a new turn, whose first value is the 45 degrees already
    // reached.
    rotation.SetY(0);
    EXPECT_EQ((std::tuple{rotation.X(), rotation.Y(), rotation.Z(), rotation.W()}),
              (std::tuple{aim.x, 0.f, aim.z, aim.w}));
    EXPECT_NEAR(rotation.Value().EulerAngles().y, 45, 1) << "from where it had got, not from its old start";

    SmoothedRotation straight(Quaternion{});
    straight.useSphericalInterpolation = false;
    straight.SetTarget(Quaternion::Euler(0, 170, 0));
    Step(3);  // a quarter
    // Blending components from 0 to 170 degrees at a quarter gives y = 0.249 and w = 0.772, a turn
    // of 2 * atan(0.249 / 0.772) = 35.8 degrees. An even turn would be at 170 / 4 = 42.5.
    EXPECT_NEAR(straight.Value().EulerAngles().y, 35.8f, 0.5f) << "blended straight, not the 42.5 of an even turn";
}

TEST_F(TimelinesTest, NoiseRampsInAndRepeatsWithItsSeed) {
    const auto swayAt = [this](float time, int seed) {
        Stage(Concat("Actor: {path: {orientation: Keep, noiseMode: Both, noiseSeed: ", seed, "}}"));
        PlayTo(time);
        // Noise is on for both position and rotation, but with orientation Keep the rotation is
        // left untouched.
        EXPECT_EQ(actor->Rotation(), Quaternion());
        return actor->Position();
    };
    const Vector3 full = Scale(PathNoise(1).Sample(0.38f, 0.5f), kOne * 0.4f);
    // Without this check a sample near zero would let the next comparison pass with no noise at
    // all.
    EXPECT_GT(full.Length(), 0.001f);
    // Half a second in, the noise has ramped up to half its full offset.
    EXPECT_TRUE(Near(swayAt(0.5f, 1), full / 2, 1e-6f));
    EXPECT_NE(swayAt(3, 1), swayAt(3, 2));
}

TEST_F(TimelinesTest, ANoiseKindSwitchedOffKeepsItsLastOffsetUntilTheModeIsNone) {
    // Plays the first second with both kinds of noise, then changes the mode on the live timeline
    // and plays one more second.
    const auto poseAt = [this](const char* later) {
        Stage(
            "Actor: {path: {nodes: [[0, 0, 0], [10, 0, 0]], endTime: 4, orientation: LookAhead, noiseMode: Both, "
            "noiseSeed: 3}}");
        PlayTo(1);
        ObjectPathTimeline& timeline = *sequence->Timelines()[0].As<ObjectPathTimeline>();
        ReadField(timeline, "noiseMode", ParseYaml(later, "test"));
        PlayTo(2);
        return std::pair{actor->Position(), actor->Rotation()};
    };
    const auto turnBetween = [](Quaternion a, Quaternion b) {
        // The angle between two rotations in degrees. The absolute value is needed because q and
        // -q are the same rotation, and the minimum keeps rounding above 1 from making acos return
        // NaN.
        return 2 * std::acos(std::min(1.f, std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w))) * 57.2958f;
    };
    const auto [shiftedOnly, keptTilt] = poseAt("Position");
    const auto [none, plain] = poseAt("None");
    // The control: the same path with one mode from the start, so any difference comes from the
    // first second of the other run.
    const auto plainAt = [this](const char* mode) {
        Stage(Concat("Actor: {path: {nodes: [[0, 0, 0], [10, 0, 0]], endTime: 4, orientation: LookAhead, noiseMode: ",
                     mode, ", noiseSeed: 3}}"));
        PlayTo(2);
        return std::pair{actor->Position(), actor->Rotation()};
    };
    const auto [shiftedFromStart, untilted] = plainAt("Position");
    // The position offset depends on the time and the seed, not on the mode used before.
    EXPECT_TRUE(Near(shiftedOnly, shiftedFromStart, 1e-5f));
    EXPECT_GT(turnBetween(keptTilt, untilted), 0.01f) << "the tilt of the first second stays on";
    const auto [still, straight] = plainAt("None");
    EXPECT_TRUE(Near(none, still, 1e-5f)) << "mode None clears both offsets";
    EXPECT_LT(turnBetween(plain, straight), 1e-3f);
}

TEST_F(TimelinesTest, NodesAreInsertedByIndexAndRemovedByPosition) {
    Stage("Actor: {path: {nodes: [[1, 0, 0], [2, 0, 0]], endTime: 4, orientation: LookAtTarget}}");
    ObjectPathTimeline& timeline = *sequence->Timelines()[0].As<ObjectPathTimeline>();
    EXPECT_THROW(timeline.InsertNodeBefore({9}, 0), Error);
    // The node goes one place before the index given, so index 0 has no place and throws. The list
    // runs 1 2, then 3 1 2, then 3 1 4 2 after the insertion behind index 1, and 3 1 4 after the
    // removal. Removing a position that no node has, like 9, does nothing.
    timeline.InsertNodeBefore({3}, 1);
    timeline.InsertNodeAfter({4}, 1);
    timeline.RemoveNode({2});
    timeline.RemoveNode({9});
    EXPECT_EQ(timeline.Nodes(), (std::vector<Vector3>{{3}, {1}, {4}}));
    EXPECT_EQ(timeline.FirstNode(), Vector3{3});
    EXPECT_EQ(timeline.LastNode(), Vector3{4});
    // A target set by hand is found again by its path.
    timeline.SetLookAtTarget(Child("Mark"));
    timeline.SetLookAtTarget(nullptr);
    timeline.ResolveObjects();
    PlayTo(1);
    EXPECT_NEAR(actor->EulerAngles().y, 90, 0.5f);
}

TEST_F(TimelinesTest, APathTargetFoundByNameKeepsItsWholePathAndOneNotFoundIsNamedWithThePath) {
    settings.printLog = true;
    Relaunch();
    Stage("Actor: {path: {lookAtTargetPath: Mark}}");
    const auto timeline = sequence->Timelines()[0];
    // The timeline was given only a name; once the object is found, the field holds its full path
    // from the root.
    EXPECT_EQ(timeline->GetField("lookAtTargetPath").As<std::string>(), TransformPath(*Child("Mark")));
    testing::internal::CaptureStderr();
    Stage("Actor: {path: {lookAtTargetPath: Nobody}}");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ObjectPathTimeline cannot find Nobody"), std::string::npos);
}

TEST_F(TimelinesTest, CutsChooseTheCameraInEitherDirection) {
    // The cuts are listed out of order on purpose. Of the two at 8 s, the one listed first, Blue,
    // is the one seen.
    Stage(
        "/Cameras: {cuts: [{at: 4, camera: Red, dissolve: 2}, {at: 1, camera: Blue}, {at: 8, camera: Blue}, {at: 8, "
        "camera: Red}]}");
    const auto seen = [this] {
        Step();
        const Pixel pixel = Canvas().Screenshot().At(0, 0);
        return Vector3{pixel.r / 255.f, 0, pixel.b / 255.f};
    };
    constexpr Vector3 kRed{1, 0, 0}, kBlue{0, 0, 1};
    // The times jump both ways, so each picture must follow from the time alone. Before the first
    // cut no camera draws, hence black. At 4.5 s the 2 s dissolve from Blue to Red is a quarter
    // done, giving 0.25 red and 0.75 blue.
    const std::pair<float, Vector3> cases[] = {{0.5f, {}}, {1, kBlue}, {4.5f, {0.25f, 0, 0.75f}},
                                               {6, kRed},  {9, kBlue}, {7, kRed},
                                               {2, kBlue}, {0, {}},    {9, kBlue}};
    for (const auto& [time, color] : cases) {
        sequence->SetRunningTime(time);
        EXPECT_TRUE(Near(seen(), color, 0.01f)) << "at " << time;
    }
    EXPECT_TRUE(Child("Blue")->Get<AudioSource>()->IsEnabled());
    EXPECT_FALSE(Child("Red")->Get<AudioSource>()->IsEnabled());
    sequence->Stop();
    // Stop gives back the cameras as the stage set them, Red on and Blue off, whatever cut was
    // last live.
    EXPECT_TRUE(Near(seen(), kRed));
    EXPECT_FALSE(Child("Blue")->Get<Camera>()->IsEnabled());
}

TEST_F(TimelinesTest, ACutWithNoCameraToDissolveFromKeepsTheDissolveItHadAndSwitchesItsListener) {
    Stage("/Cameras: {cuts: [{at: 0, camera: Blue, dissolve: 1, note: the yard}]}");
    const Ref<Camera> red = Child("Red")->Get<Camera>(), blue = Child("Blue")->Get<Camera>();
    // A copy of the cut, driven by hand from here on, so the timeline's own cut takes no part.
    CameraCutKey cut = sequence->Timelines()[0].As<CameraCutTimeline>()->Cuts()[0];
    EXPECT_EQ(cut.cutNote, "the yard");
    EXPECT_EQ(cut.Listener(), Child("Blue")->Get<AudioSource>());
    cut.Activate(red);
    EXPECT_TRUE(cut.Listener()->IsEnabled());
    cut.ProcessTransition(0.5f);
    cut.Deactivate();
    EXPECT_FALSE(red->IsEnabled() || blue->IsEnabled()) << "as the dissolve set them";
    // With no camera to come from, the cut switches at once, but it keeps the earlier dissolve
    // from Red. The next ProcessTransition therefore turns Blue off again, and Stop goes back to
    // Red.
    cut.Activate(nullptr);
    EXPECT_TRUE(blue->IsEnabled()) << "a hard cut";
    cut.ProcessTransition(0.25f);
    EXPECT_FALSE(blue->IsEnabled()) << "the dissolve it had runs on";
    cut.Stop();
    EXPECT_TRUE(red->IsEnabled()) << "and is reverted";
    EXPECT_FALSE(blue->IsEnabled() || cut.Listener()->IsEnabled());

    ActiveFlagHelper flags;
    flags.Toggle(actor);
    flags.Toggle(actor);
    EXPECT_TRUE(flags.IsActiveFlag(actor));
    // Setting the flag acts on the object itself, not just on the helper's record of it.
    flags.SetActiveFlag(actor, false);
    EXPECT_FALSE(actor->IsActiveSelf());
    EXPECT_THROW(flags.Toggle(nullptr), Error);
}

TEST_F(TimelinesTest, CutsLeaveExcludedCamerasAloneAndAllOfThemWhileThereAreNoCuts) {
    Stage("/Cameras: {cuts: {excludedLayers: [5], cuts: []}}", "layer: 5, Camera: {}");
    EnsureCameraCutTimeline(*sequence);
    sequence->ClearCache();
    ASSERT_EQ(sequence->Timelines().size(), 1u);
    PlayTo(1);
    // Without cuts the timeline touches no camera, so Red and the actor's own both stay on.
    EXPECT_EQ(Camera::Enabled().size(), 2u);
    CameraCutKey cut;
    cut.fireTime = 45;
    const auto timeline = sequence->Timelines()[0].As<CameraCutTimeline>();
    // AddCut takes effect at once, with no further step: the time is still before the first cut,
    // so Red goes off and only the camera on the excluded layer 5 stays on. The time of 45 is kept
    // although the sequence lasts 10 s, unlike in SetCutTime.
    timeline->AddCut(cut);
    EXPECT_EQ(timeline->Cuts()[0].fireTime, 45);
    EXPECT_EQ(Camera::Enabled(), std::vector{actor->Get<Camera>()});
}

TEST_F(TimelinesTest, ACutInATimelineIsMovedWithinTheSequenceAndInOrder) {
    Stage("/Cameras: {cuts: [{at: 1, camera: Blue}, {at: 4, camera: Red}]}");
    const auto timeline = sequence->Timelines()[0].As<CameraCutTimeline>();
    const auto times = [&] {
        std::vector<float> list;
        for (const CameraCutKey& cut : timeline->Cuts()) list.push_back(cut.fireTime);
        return list;
    };
    // The time is clamped to the 10 s of the sequence and the list sorted again, so Blue moves
    // from index 0 to 1. An index held from before the call may now mean another cut, which is why
    // the next call uses 1.
    timeline->SetCutTime(0, 45);
    EXPECT_EQ(times(), (std::vector<float>{4, 10}));
    timeline->SetCutTime(1, -3);
    EXPECT_EQ(times(), (std::vector<float>{0, 4}));
    EXPECT_EQ(timeline->Cuts()[0].camera, Child("Blue")->Get<Camera>());
    PlayTo(2);
    EXPECT_TRUE(Child("Blue")->Get<Camera>()->IsEnabled());
}

TEST_F(TimelinesTest, CutsAreSpannedAndComparedByTimeAndTheLiveCutCanBeReadAndSet) {
    Stage(
        "/Cameras: {cuts: [{at: 1, camera: Blue}, {at: 4, camera: Red}, {at: 4, camera: Blue}, {at: 8, camera: Red}]}");
    const auto timeline = sequence->Timelines()[0].As<CameraCutTimeline>();
    constexpr int kNone = CameraCutTimeline::kNone;
    // The span goes by time and comes out in list order, whichever end is given first. Cuts 1 and
    // 2 share 4 s, so naming either brings in both. kNone and an index past the end, such as 9,
    // count as cut 0.
    const std::tuple<int, int, std::vector<int>> spans[] = {
        {0, 3, {0, 1, 2, 3}},     {3, 1, {1, 2, 3}},   {2, 2, {1, 2}}, {kNone, 1, {0, 1, 2}},
        {3, kNone, {0, 1, 2, 3}}, {kNone, kNone, {0}}, {9, 0, {0}}};
    for (const auto& [from, to, span] : spans) EXPECT_EQ(timeline->CutsBetween(from, to), span) << from << " to " << to;

    const CameraCutKey& early = timeline->Cuts()[0];
    const CameraCutKey& late = timeline->Cuts()[3];
    EXPECT_EQ(CameraCutTimeline::CompareCutsByTime(nullptr, nullptr), std::weak_ordering::equivalent);
    // A null cut sorts before any real one, and two nulls are equal.
    EXPECT_EQ(CameraCutTimeline::CompareCutsByTime(nullptr, &early), std::weak_ordering::less);
    EXPECT_EQ(CameraCutTimeline::CompareCutsByTime(&late, nullptr), std::weak_ordering::greater);
    EXPECT_EQ(CameraCutTimeline::CompareCutsByTime(&late, &early), std::weak_ordering::greater);
    EXPECT_EQ(CameraCutTimeline::CompareCutsByTime(&timeline->Cuts()[1], &timeline->Cuts()[2]),
              std::weak_ordering::equivalent);

    PlayTo(5);
    // Of the two cuts at 4 s, the first in the list is the live one.
    EXPECT_EQ(timeline->CurrentCut(), 1);
    EXPECT_TRUE(Child("Red")->Get<Camera>()->IsEnabled());
    // Set back to the first cut, the next step cuts forward from it again.
    timeline->SetCurrentCut(0);
    EXPECT_EQ(timeline->CurrentCut(), 0);
    // Switched off by hand, so that finding it on again proves that SetTime really made the cut.
    Child("Red")->Get<Camera>()->SetEnabled(false);
    timeline->SetTime(5);
    EXPECT_EQ(timeline->CurrentCut(), 1);
    EXPECT_TRUE(Child("Red")->Get<Camera>()->IsEnabled());
    EXPECT_FALSE(Child("Blue")->Get<Camera>()->IsEnabled());
    // An index with no cut behind it leaves no cut live.
    timeline->SetCurrentCut(7);
    EXPECT_EQ(timeline->CurrentCut(), kNone);
}

TEST_F(TimelinesTest, ACameraCutTimelineIsAddedOnceAndWarnsOnlyWithoutAMainCamera) {
    settings.printLog = true;
    Relaunch();
    Make("{tag: MainCameraTag}");  // older than any camera, and none itself
    for (const bool tagged : {false, true}) {
        Stage("Actor: {events: []}", tagged ? "tag: MainCameraTag, Camera: {}" : "");
        testing::internal::CaptureStderr();
        EnsureCameraCutTimeline(*sequence);
        sequence->ClearCache();
        // The second call must find the timeline added by the first and not add another.
        EnsureCameraCutTimeline(*sequence);
        sequence->ClearCache();
        const bool warned = testing::internal::GetCapturedStderr().find("no main camera") != std::string::npos;
        EXPECT_EQ(warned, !tagged);
        std::vector<Ref<TimelineContainer>> forCuts;
        for (const auto& timeline : sequence->Timelines())
            if (timeline.As<CameraCutTimeline>()) forCuts.push_back(timeline->Container());
        ASSERT_EQ(forCuts.size(), 1u) << tagged;
        // Index -1 places the container ahead of the others, and it belongs to no object.
        EXPECT_EQ(forCuts[0]->index, -1);
        EXPECT_FALSE(forCuts[0]->AffectedObject());
        EXPECT_EQ(sequence->SortedContainers().front(), forCuts[0]);
    }
}

/// `Rest` holds the hand at 1; `Reach` takes it from 10 to 20 in a second and carries the body 2 units a second.
std::string Puppet(const std::string& fields) {
    // The fields given are added inside the Animator map, which is still open at that point and is
    // closed after them.
    return "children: {Hand: {}}, Animation: {clips: {Rest: {wrap: loop, tracks: {'Hand:position.y': [[0, 1], [1, "
           "1]]}},"
           "Reach: {wrap: hold, tracks: {'Hand:position.y': [[0, 10], [1, 20]]}}}},"
           "Animator: {layers: [Rest], rootMotion: {Reach: [2, 1, 0]}, stabilizeFeet: true, " +
           fields + "}";
}

TEST_F(TimelinesTest, AnAnimatorIsPosedAlikeHoweverATimeIsReached) {
    // A pose lies one sampling step of 0.01 s past its sample.
    const struct {
        // Reach starts at 2 s. With a length of 2, one second in is halfway through the clip, 15,
        // and the extra 0.01 s makes 15.1. A fade of 2 s is then half done, so (1 + 15.1) / 2 =
        // 8.05. With no length given the state stays at its beginning, 10 plus 0.1.
        const char* fields;
        float time, hand;
    } cases[] = {{"length: 1", 1.5f, 1}, {"length: 2", 3, 15.1f}, {"length: 2, fade: 2", 3, 8.05f}, {"", 3, 10.1f}};
    for (const auto& test : cases) {
        Stage(Concat("Actor: {states: [{at: 2, for: 3, state: Reach, ", test.fields, "}]}"), Puppet(""));
        // The time is approached once from before the state and once from after its end, and both
        // must give the same pose.
        for (const float detour : {0.f, 6.f}) {
            sequence->SetRunningTime(detour);
            sequence->SetRunningTime(test.time);
            Step(5);
            EXPECT_NEAR(Child("Hand")->LocalPosition().y, test.hand, 0.12f) << test.fields << " after " << detour;
        }
        EXPECT_FALSE(actor->Get<RootMotionRelay>()) << "without root motion";
    }
}

TEST_F(TimelinesTest, AnAnimatorIsGivenBackAsItWas) {
    Stage("Actor: {states: [{at: 2, for: 3, state: Reach, length: 1}]}", Puppet("applyRootMotion: true"));
    Animator& animator = *actor->Get<Animator>();
    actor->Add<RootMotionRelay>();  // left from an earlier run
    sequence->Stop();
    PlayTo(3);
    EXPECT_EQ(actor->GetAll<RootMotionRelay>().size(), 1u) << "the one left is gone at once";
    // One second of Reach at 2 units a second. At 4 s the position is the same, as the state is
    // only 1 s long and then holds.
    EXPECT_TRUE(Near(actor->Position(), {2, 0, 0}, 0.03f));
    EXPECT_FALSE(animator.IsEnabled());
    // With time stopped, a frame passes without moving the animation, which shows that the relay
    // lasts beyond the step that made it.
    Time::SetScale(0);
    Step();
    EXPECT_EQ(actor->GetAll<RootMotionRelay>().size(), 1u);
    sequence->SetRunningTime(4);
    EXPECT_TRUE(Near(actor->Position(), {2, 0, 0}, 0.03f));
    sequence->Stop();
    EXPECT_FALSE(actor->Get<RootMotionRelay>()) << "gone at once";
    Step();
    EXPECT_TRUE(Near(actor->Position(), {}));
    EXPECT_EQ(Child("Hand")->LocalPosition().y, 1);
    EXPECT_TRUE(animator.IsEnabled());
}

TEST_F(TimelinesTest, AnAnimatorPutInWithFewerLayersGetsBackOnlyThoseItHas) {
    std::string twoLayers = Puppet("");
    // 14 is the length of the text being replaced, "layers: [Rest]", and must change along with
    // it.
    twoLayers.replace(twoLayers.find("layers: [Rest]"), 14, "layers: [Rest, Rest]");
    Stage("Actor: {states: [{at: 0, for: 5, state: Reach, length: 1}]}", twoLayers);
    PlayTo(0.5f);
    actor->Get<Animator>()->Remove();
    // Time stands still while the frame that carries out the removal passes, so playback stays at
    // 0.5 s.
    Time::SetScale(0);
    Step();
    actor->Add<Animator>();
    // Two layers were recorded but the new animator has fewer; restoring the missing one must not
    // throw, and layer 0 still gets its state back.
    EXPECT_NO_THROW(sequence->Stop());
    EXPECT_EQ(actor->Get<Animator>()->CurrentState(0).name, ClipName::From("Rest"));
}

TEST_F(TimelinesTest, AnAnimatorTimelineWhoseActorIsGoneIsReportedNotSkipped) {
    Stage("Actor: {states: [{at: 0, for: 1, state: Reach, length: 1}]}", Puppet(""));
    actor->Destroy();
    Step();
    EXPECT_ANY_THROW(sequence->Play());
}

TEST_F(TimelinesTest, AnAnimatorTimelineRefusesAClipItHoldsAndTheRemovalOfOneItLacks) {
    Stage("Actor: {states: [{at: 2, for: 3, state: Reach, length: 1}]}", Puppet(""));
    const auto timeline = sequence->Timelines()[0].As<AnimatorTimeline>();
    AnimatorStateClip reach;
    reach.SetStateName(ClipName::From("Reach"));
    reach.SetStartTime(2);
    reach.SetPlayDuration(3);
    reach.SetStateLength(1);
    // Clips are matched by their values, not by identity: a copy that differs only in its start is
    // one the timeline lacks, while an equal one counts as already held.
    AnimatorStateClip elsewhere = reach;
    elsewhere.SetStartTime(7);
    EXPECT_THROW(timeline->RemoveClip(elsewhere), Error);
    EXPECT_THROW(timeline->AddClip(reach), Error);
    EXPECT_EQ(timeline->Clips().size(), 1u);
    PlayTo(2.5f);
    EXPECT_NEAR(Child("Hand")->LocalPosition().y, 15, 0.2f);
    timeline->RemoveClip(reach);
    EXPECT_THROW(timeline->RemoveClip(reach), Error);
    EXPECT_TRUE(timeline->Clips().empty());
    // Clips may be changed during playback. Half a second into the new clip the hand is at 15,
    // just as it was in the old one.
    timeline->AddClip(elsewhere);
    PlayTo(7.5f);
    EXPECT_NEAR(Child("Hand")->LocalPosition().y, 15, 0.2f);
}

TEST_F(TimelinesTest, AnAnimatorStepsInWholeStepsAndPlaysOrFadesItsClipsInOrderOfStart) {
    // Each `Reach` played sets the hand by its state time: the last one played in a step is the one that shows.
    Stage("Actor: {states: [{at: 0.015, for: 1, state: Reach, length: 10}, {at: 0.005, for: 1, state: Rest}]}",
          Puppet(""));
    const auto timeline = sequence->Timelines()[0].As<AnimatorTimeline>();
    PlayTo(0.035f);
    // At 0.035, 0.02 into a state of 10 s, and then a last step of 0.005 s.
    EXPECT_NEAR(Child("Hand")->LocalPosition().y, 10.07f, 0.002f) << "the later start plays last";
    EXPECT_EQ(timeline->Clips()[0].StateName(), ClipName::From("Reach")) << "the list keeps its own order";

    AnimatorStateClip fading = timeline->Clips()[0];
    EXPECT_FALSE(timeline->Clips()[1].crossFade);
    fading.transitionDuration = 5;
    timeline->SetClips({fading});
    PlayTo(0.5f);
    // 0.485 s into the state gives 10.485, and the last partial step adds 0.05. Had the 5 s fade
    // been applied, the hand would still be near 2.
    EXPECT_NEAR(Child("Hand")->LocalPosition().y, 10.535f, 0.002f) << "a fade without the cross-fade flag is not faded";
}

TEST_F(TimelinesTest, AnAnimatorFoundAgainOnARecreatedActorIsGivenBackWhatTheFirstHad) {
    Stage("Actor: {states: [{at: 0, for: 9, state: Reach, length: 1}]}", Puppet(""));
    PlayTo(1);
    actor->Destroy();
    Step();
    const Ref<GameObject> again = Make(
        "{children: {Hand: {}}, Animation: {clips: {Rest: {tracks: {'Hand:position.y': "
        "[[0, 1]]}}, Reach: {tracks: {'Hand:position.y': [[0, 10], [1, 20]]}}}}, "
        "Animator: {layers: [Rest], speed: 2}, position: [5, 0, 0]}");
    // Name and parent together give the new object the path of the destroyed one, by which the
    // timeline finds it.
    again->SetName(ObjectName("Actor"));
    again->SetParent(set);
    PlayTo(2);
    EXPECT_FALSE(again->Get<Animator>()->IsEnabled());
    sequence->Stop();
    EXPECT_EQ(again->Get<Animator>()->speed, 1) << "the speed recorded at the start, from the first actor";
    // The position too comes from the first actor, so the new one's x of 5 is lost.
    EXPECT_TRUE(Near(again->Position(), {}));
}

TEST(AnimatorStateClip, TellsWhereATimeFallsAndMarksWhatChangesIt) {
    AnimatorStateClip clip;
    EXPECT_EQ(clip.DisplayName(), "New State");
    clip.SetStartTime(2);
    clip.SetPlayDuration(3);
    EXPECT_EQ(clip.EndTime(), 5);
    const struct {
        float time;
        bool before, running, after;
    } cases[] = {
        {1.9f, true, false, false}, {2, false, false, false}, {2.5f, false, true, false}, {5, false, false, true}};
    for (const auto& [time, before, running, after] : cases)
        EXPECT_EQ((std::tuple{clip.IsBefore(time), clip.IsRunning(time), clip.IsAfter(time)}),
                  (std::tuple{before, running, after}))
            << time;

    EXPECT_TRUE(clip.IsChanged());
    clip.SetChanged(false);
    // Layer and fade are plain fields and leave the mark alone; changing the state name sets it.
    clip.layer = 1;
    clip.transitionDuration = 0.5f;
    EXPECT_FALSE(clip.IsChanged());
    clip.SetStateName(ClipName::From("Arms::Reach::High"));
    EXPECT_TRUE(clip.IsChanged());
    // The display name drops only the part before the first "::".
    EXPECT_EQ(clip.DisplayName(), "Reach::High");
}

TEST_F(TimelinesTest, AnimatorClipsSortByStartAloneAndKeepTheOrderOfEqualStarts) {
    Stage("Actor: {states: [{at: 3, state: B}, {at: 1, state: A, layer: 1}, {at: 1, state: C}]}", Puppet(""));
    const auto timeline = sequence->Timelines()[0].As<AnimatorTimeline>();
    timeline->SortClips();
    std::string order;
    for (const AnimatorStateClip& clip : timeline->Clips()) order += clip.StateName().Text();
    // A stays ahead of C although it is on layer 1, since the layer takes no part in the
    // comparison.
    EXPECT_EQ(order, "ACB");
}

TEST(ItemTimePredicate, AsksEveryHandlerAndTakesTheLastAnswer) {
    ItemTimePredicate predicate;
    // With no handler there is no answer to give, so the call throws instead of assuming one.
    EXPECT_THROW(predicate(0, {}), Error);
    std::vector<float> asked;
    predicate.Add([&](float time, Ref<GameObject>) { return asked.push_back(time), true; });
    predicate.Add([&](float time, Ref<GameObject>) { return asked.push_back(-time), false; });
    EXPECT_FALSE(predicate(2, {}));
    EXPECT_EQ(asked, (std::vector<float>{2, -2}));
}

TEST_F(TimelinesTest, AParameterMovesAnAnimatorToItsNextState) {
    Stage("Actor: {events: [{at: 1, do: SetAnimatorBool, parameter: eager}]}",
          Puppet("parameters: {eager: false}, transitions: [{from: Rest, to: Reach, when: eager, above: 0}]"),
          "playOnStart: true");
    Wait(0.9f);
    EXPECT_EQ(Child("Hand")->LocalPosition().y, 1);
    // The event at 1 s sets the parameter and the transition follows, so at 1.5 s Reach is about
    // half a second in and the hand is near 15.
    Wait(0.6f);
    EXPECT_NEAR(Child("Hand")->LocalPosition().y, 15, 0.2f);
}

}  // namespace
}  // namespace cinder
