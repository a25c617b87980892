/*
 * Checks scenery that plays, blinks, follows or passes messages on. Timed props are watched step
 * by step until a clip or sprite changes, and because their gaps vary, the tests compare them with
 * ranges and whole seconds. Followers are compared with one step of easing worked out from
 * Time::Delta(). Props that refer to each other are built together from inline prefab text, where
 * a path such as ../Source names a sibling. The failure tests count errors and then look at what
 * the prop left undone.
 */
#include <cmath>
#include <set>

#include "combat_test.h"
#include "game/names/stage_props.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/clip_player.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

// Adds to the combat fixture a way to measure how long a sprite animator takes to start a clip.
class ScenePropsTest : public CombatTest {
protected:
    // Steps until the animator starts the clip; the time waited, or -1.
    float UntilPlays(const SpriteAnimator& animator, ClipName clip, float limit) {
        const float from = Time::Now();
        while (Time::Now() - from < limit) {
            // Steps before it looks, so a clip that is already playing is reported after one step.
            // A caller that wants the next start must first let the present one end.
            Step();
            if (animator.IsPlaying(clip)) return Time::Now() - from;
        }
        // Being negative, a timeout falls below the lower bounds that the callers check, so it
        // needs no check of its own.
        return -1;
    }
};

TEST_F(ScenePropsTest, AGullComesBackAtOneOfItsPlacesFacingEitherWay) {
    const Ref<GameObject> gull = Place("PropGull");
    SpriteAnimator& animator = *gull->Get<SpriteAnimator>();
    // Local positions, which is why they are compared with the gull's LocalPosition and not with
    // its place in the world.
    const std::vector<Vector3> places = {{0.1f, 0.2f, 0},  {0.45f, 0.26f, 0}, {0.8f, 0.18f, 0},
                                         {1.2f, 0.24f, 0}, {1.6f, 0.21f, 0},  {2.0f, 0.27f, 0}};
    const float first = UntilPlays(animator, clip::PropAClip, 8);
    ASSERT_GT(first, 2.9f);
    // The first wait is whole seconds.
    EXPECT_NEAR(first, std::round(first), 0.02f);
    // Gathers the x scale of each visit. Twelve visits must show both facings, and a scale other
    // than 1 or -1 would also fail the comparison at the end.
    std::set<float> sides;
    for (int visit = 0; visit < 12; ++visit) {
        const Vector3 at = gull->LocalPosition();
        EXPECT_TRUE(std::ranges::any_of(places, [&](Vector3 place) { return Distance(place, at) < 1e-4f; }));
        sides.insert(gull->LocalScale().x);
        while (animator.IsPlaying(clip::PropAClip)) Step();
        // UntilPlays counts from the end of the clip, so 2.4 s is added before comparing. A
        // silence of 0.7 s gives the least gap allowed, 3.1 s, and one of 5.7 s gives the most,
        // 8.1 s.
        const float gap = UntilPlays(animator, clip::PropAClip, 9) + 2.4f;
        // A start is noticed only at a step, hence the 0.02 s of slack on both bounds.
        EXPECT_GE(gap, 3.1f - 0.02f);
        EXPECT_LE(gap, 8.1f + 0.02f);
    }
    EXPECT_EQ(sides, (std::set<float>{-1, 1}));
}

TEST_F(ScenePropsTest, EyesStayShutForAThirdOfASecondAtWholeSecondGaps) {
    const Ref<GameObject> eyes = Place("PropWatchEyes");
    const Sprite& sprite = *eyes->Get<Sprite>();
    const float placed = Time::Now();
    std::vector<float> shut, opened;
    bool wasShut = false;
    // Watches 1200 steps, in which at least five whole blinks must fit to pass the assert below.
    for (int step = 0; step < 60 * 20; ++step) {
        Step();
        const bool isShut = sprite.GetSprite() == sprite::BlinkSpriteA;
        // Records just the changes. As the eyes count as open at first, shut[i] and opened[i] are
        // the beginning and the end of the same blink.
        if (isShut != wasShut) (isShut ? shut : opened).push_back(Time::Now());
        wasShut = isShut;
    }
    // Also guards the indexing below: an opening is recorded only after a shutting, so shut is at
    // least as long as opened.
    ASSERT_GT(opened.size(), 4u);
    EXPECT_NEAR(shut[0] - placed, 1.8f, 0.03f);
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_NEAR(opened[i] - shut[i], 0.3f, 0.02f);
        // The last opening has a later shutting to compare with only if the watch ended while the
        // eyes were shut.
        if (i + 1 < shut.size()) {
            const float gap = shut[i + 1] - opened[i];
            // Together with the bounds below, this leaves gaps of 1, 2 or 3 s. A gap of 1.5 s lies
            // within the bounds but fails here.
            EXPECT_NEAR(gap, std::round(gap), 0.03f);
            EXPECT_GE(gap, 0.97f);
            EXPECT_LE(gap, 3.03f);
        }
    }
}

TEST_F(ScenePropsTest, SmokeKeepsTheTimeItHasWaitedWhilePaused) {
    const Ref<GameObject> smoke = Place("PropChimneySmoke");
    const Ref<GameObject> puff = smoke->FindChild(ObjectName("Puff"));
    const Animation& animation = *puff->Get<Animation>();
    // Looks before it steps, unlike UntilPlays: it gives 0 for a puff already under way, and about
    // the limit if none comes.
    const auto untilPuffs = [&](float limit) {
        const float from = Time::Now();
        while (!animation.IsPlaying(clip::PropClip) && Time::Now() - from < limit) Step();
        return Time::Now() - from;
    };
    // The limit of 7 s lies past the longest wait accepted, so a puff that never comes fails the
    // upper bound.
    const float first = untilPuffs(7);
    EXPECT_GE(first, 2.5f - 0.02f);
    EXPECT_LE(first, 6 + 0.02f);
    // The clip runs at 1.2 times its pace: 3 s become 2.5 s.
    const float start = Time::Now();
    while (animation.IsPlaying(clip::PropClip)) Step();
    EXPECT_NEAR(Time::Now() - start, 2.5f, 0.03f);
    puff->Send(msg::Deactivate);
    // Longer than the longest wait accepted below, so a wait that ran on during the pause would be
    // over by now.
    Wait(9);
    EXPECT_FALSE(animation.IsPlaying(clip::PropClip));
    puff->Send(msg::Activate);
    // The wait is counted from the start of the last clip, which used up 2.5 s of it. A wait of 5
    // s has 2.5 s left after the pause, and the sum is 5 again. A wait begun afresh would give
    // 7.5, and one that ran on while paused about 2.5; both fail below.
    const float rest = untilPuffs(8) + 2.5f;
    EXPECT_NEAR(rest, std::round(rest), 0.05f);
    EXPECT_GE(rest, 3 - 0.05f);
    EXPECT_LE(rest, 7 + 0.05f);
}

TEST_F(ScenePropsTest, LanternsOnOneCordSwayOutOfStep) {
    const Ref<GameObject> lanterns = Place("PropLanternString");
    Step();
    std::set<float> phases, speeds;
    for (const auto& [child, loop] :
         {std::pair{ObjectName("LanternA"), clip::LoopClipA}, std::pair{ObjectName("LanternB"), clip::LoopClipB},
          std::pair{ObjectName("LanternC"), clip::LoopClipC}}) {
        // Each lantern has a loop clip of its own, so its state is looked up under that clip's
        // name.
        ClipState& state = lanterns->FindChild(child)->Get<Animation>()->State(loop);
        EXPECT_TRUE(state.enabled);
        EXPECT_GE(state.speed, 0.9f);
        EXPECT_LE(state.speed, 1.1f);
        phases.insert(state.NormalizedTime());
        speeds.insert(state.speed);
    }
    // A set drops equal values, so a size of 3 means that all three differ. Different phases keep
    // the lanterns apart now, and different speeds keep them from swaying in one rhythm later.
    EXPECT_EQ(phases.size(), 3u);
    EXPECT_EQ(speeds.size(), 3u);
}

TEST_F(ScenePropsTest, AWispStaysPutWithinReachOfTheHeroAndEasesAfterHimBeyondIt) {
    const Ref<GameObject> wisp = Place("PropTrailingWisp", kRight * 0.5f);
    Step();
    const Vector3 at = wisp->Position();
    EXPECT_FLOAT_EQ(at.y, 0.2507477f);
    // The goal, a quarter behind him, is far, but he is within reach.
    Wait(1);
    // Compared exactly: within reach the wisp must not creep toward its goal at all.
    EXPECT_EQ(wisp->Position(), at);
    hero->SetPosition(hero->Position() + kRight * 3);
    Step();
    // The hero stands still from here on, so this goal holds for the step measured below.
    const Vector3 goal = hero->Position() + Vector3{-0.25f, 0, 0.05f};
    const float before = wisp->Position().x;
    Step();
    // One step closes 1.8 * Delta of the distance left. With a Delta of 0.02 s that would be 0.036
    // of it, leaving 0.964.
    EXPECT_NEAR(goal.x - wisp->Position().x, (goal.x - before) * (1 - 1.8f * Time::Delta()), 1e-4f);
    Wait(4);
    // Bounds the distance to the hero and not to the goal, because the wisp rests once he is
    // within reach.
    EXPECT_LT(Distance(wisp->Position(), hero->Position()), 1.01f);
    EXPECT_FLOAT_EQ(wisp->Position().y, 0.2507477f);
}

TEST_F(ScenePropsTest, PropsThatPlayByThemselvesOrWhenToldPlayTheRightClip) {
    const Ref<GameObject> sign = Place("PropHangingSign");
    const SpriteAnimator& signClips = *sign->Get<SpriteAnimator>();
    for (const auto& [message, played] :
         {std::pair{msg::PlayClipA, clip::PropBClipA}, std::pair{msg::PlayClipB, clip::PropBClipB}}) {
        sign->Send(message);
        EXPECT_TRUE(signClips.IsPlaying(played)) << message.Text();
    }

    // Each kind plays only its own pair; any kind but 1 and 2 plays the third.
    struct {
        int kind;
        ClipName a, b;
    } const kinds[] = {{1, clip::PropCClip1A, clip::PropCClip1B},
                       {2, clip::PropCClip2A, clip::PropCClip2B},
                       {7, clip::PropCClip3A, clip::PropCClip3B}};
    for (const auto& each : kinds) {
        SCOPED_TRACE(each.kind);
        // The kind is written into the prefab text, so the firefly has it from the moment it is
        // made.
        const Ref<GameObject> fly =
            Make("{extends: PropFirefly, SpriteClipPropC: {kind: " + std::to_string(each.kind) + "}}");
        Step();
        const SpriteAnimator& clips = *fly->Get<SpriteAnimator>();
        const ClipName all[] = {clip::PropCClip1A, clip::PropCClip1B, clip::PropCClip2A,
                                clip::PropCClip2B, clip::PropCClip3A, clip::PropCClip3B};
        std::set<std::string_view> seen;
        // 2400 steps give both clips of the pair time to turn up. All six names are watched, so a
        // clip from another pair would spoil the comparison too.
        for (int step = 0; step < 40 * 60; ++step) {
            Step();
            for (ClipName name : all)
                if (clips.IsPlaying(name)) seen.insert(name.Text());
        }
        EXPECT_EQ(seen, (std::set<std::string_view>{each.a.Text(), each.b.Text()}));
        fly->Destroy();
    }

    // The lamp lights at once and flares later; the eyes' flip-book first plays after 5 s.
    const Ref<GameObject> lamp = Place("PropLampFlare");
    EXPECT_TRUE(lamp->Get<SpriteAnimator>()->IsPlaying(clip::PropEStartClip));
    // The limit of 7 s lies past the latest flare accepted, 6.15 s.
    const float flare = UntilPlays(*lamp->Get<SpriteAnimator>(), clip::PropERepeatClip, 7);
    EXPECT_GT(flare, 1.05f);
    EXPECT_LT(flare, 6.15f);
    const Ref<GameObject> eyes = Place("PropBlinkingEyes");
    EXPECT_NEAR(UntilPlays(*eyes->Get<SpriteAnimator>(), ClipName("PropBlinkClip"), 6), 5, 0.03f);
}

TEST_F(ScenePropsTest, ASwingingLanternPlaysBothLayersAndAPuffFacesWithoutTogglingAndLeaves) {
    const Ref<GameObject> lantern = Place("PropSwingingLantern");
    Animation& clips = *lantern->Get<Animation>();
    EXPECT_TRUE(clips.IsPlaying(clip::UpperLayerClip) && clips.IsPlaying(clip::LowerLayerClip));
    // The two clips sit on separate layers and play side by side.
    EXPECT_EQ(clips.State(clip::UpperLayerClip).layer, 2);
    EXPECT_EQ(clips.State(clip::LowerLayerClip).layer, 1);

    // The puff goes inactive at the end of its life, so a second round checks that a new one again
    // has its speed, its facing and its full time.
    for (int life = 0; life < 2; ++life) {
        const Ref<GameObject> puff = Spawn("FlipPuffPrefab");
        Step();
        EXPECT_FLOAT_EQ(puff->Get<Animation>()->State(clip::PropClip).speed, 2);
        // Sent twice on purpose: if the message flipped the scale, the second would turn the puff
        // back to the right.
        for (int twice = 0; twice < 2; ++twice) puff->Send(msg::FaceLeft);
        EXPECT_FLOAT_EQ(puff->LocalScale().x, -1.057081f);
        puff->Send(msg::FaceRight);
        EXPECT_FLOAT_EQ(puff->LocalScale().x, 1.057081f);
        // The puff is still active after this wait and gone after the next, so it lives for
        // roughly 0.8 s.
        Wait(0.75f);
        EXPECT_TRUE(puff->IsActive());
        Wait(0.07f);
        EXPECT_FALSE(puff->IsActive());
    }
}

TEST_F(ScenePropsTest, ALanternFlashesWarmAndEasesBackAndAFlashDuringAFlashStartsOver) {
    const Ref<GameObject> lantern = Place("PropFlashLantern");
    const Renderer& look = *lantern->Get<Renderer>();
    const Color rest{1, 1, 1, 1}, warm{1, 0.55f, 0.25f, 1};
    EXPECT_EQ(look.color, rest);
    // The renderer takes the tweened colour a step late.
    lantern->Send(msg::FlashColor);
    Step(2);
    // Blue is the channel to watch, as it falls furthest, from 1 to 0.25. Red is 1 in both colours
    // and must not move.
    EXPECT_LT(look.color.b, 0.45f);
    EXPECT_EQ(look.color.r, warm.r);
    Wait(0.1f);
    EXPECT_GT(look.color.b, 0.55f);
    // Sent while blue is still on its way back above 0.55. Falling under 0.45 again shows that the
    // flash started over and was not ignored.
    lantern->Send(msg::FlashColor);
    Step(2);
    EXPECT_LT(look.color.b, 0.45f);
    Wait(0.25f);
    EXPECT_EQ(look.color, rest);
    // The tween hands each value back by name.
    lantern->Send(msg::TweenColorCallback, warm);
    Step();
    EXPECT_EQ(look.color, warm);
}

TEST_F(ScenePropsTest, AMothEasesAfterItsPointTurnedTowardTheHeroAndKeepsItsFacingLevelWithHim) {
    const Ref<GameObject> pair =
        Make("{children: {Point: {}, Moth: {extends: PropGuideMoth, CameraFollowA: {target: ../Point}}}}");
    const Ref<GameObject> point = pair->FindChild(ObjectName("Point")), moth = pair->FindChild(ObjectName("Moth"));
    point->SetPosition(spot + Vector3{1, 0.3f, 0.1f});
    moth->SetPosition(spot + kRight * 0.4f);
    // The moth takes its own height in this step, before the position that the easing is measured
    // from is read.
    Step();
    EXPECT_FLOAT_EQ(moth->Position().y, 0.2507477f);
    EXPECT_EQ(moth->LocalScale().x, 1);  // right of the hero
    const Vector3 before = moth->Position();
    Step();
    // The share of the remaining distance that the moth covers in one step, the same for x and z.
    const float t = 1.2f * Time::Delta();
    EXPECT_NEAR(moth->Position().x, before.x + (point->Position().x - before.x) * t, 1e-5f);
    EXPECT_NEAR(moth->Position().z, before.z + (point->Position().z - before.z) * t, 1e-5f);
    // The point hangs 0.3 above the spot, yet the moth holds its own height: the easing leaves y
    // alone.
    EXPECT_FLOAT_EQ(moth->Position().y, 0.2507477f);

    // Standing exactly at the hero's x it keeps the way it faced.
    point->SetPosition(moth->Position());
    // Puts the hero on the moth's right, so that it faces -1. A facing that fell back to 1 when
    // they are level would then show.
    hero->SetPosition(hero->Position().WithX(moth->Position().x + 0.5f));
    Step();
    EXPECT_EQ(moth->LocalScale().x, -1);
    hero->SetPosition(hero->Position().WithX(moth->Position().x));
    Step();
    EXPECT_EQ(moth->LocalScale().x, -1);
}

TEST_F(ScenePropsTest, AFollowerWithNoHeroToFollowStopsBeforeItTakesItsHeight) {
    hero->SetActive(false);
    for (const char* name : {"PropGuideMoth", "PropTrailingWisp"}) {
        const Ref<GameObject> follower = Make(Concat("{extends: ", name, "}"));
        // Raised before the first step, so a follower that still took its own height would be seen
        // to leave this one.
        follower->SetPosition(spot + kUp * 0.5f);
        Step();
        EXPECT_EQ(TakeErrors("PlayerTag"), 1) << name;
        EXPECT_FLOAT_EQ(follower->Position().y, spot.y + 0.5f) << name;
        follower->Destroy();
        // Takes whatever else was logged, so that the next follower is judged by its own errors.
        TakeErrors("");
    }
}

TEST_F(ScenePropsTest, ASecondCameraKeepsTheFirstsHeight) {
    const Ref<GameObject> rig = Make(
        "{children: {Source: {Camera: {orthographic: true, orthographicSize: 0.4}},"
        " Copy: {Camera: {orthographic: true, orthographicSize: 2}, CameraSizeHelper: {sourceCamera: ../Source}}}}");
    Camera& source = *rig->FindChild(ObjectName("Source"))->Get<Camera>();
    const Camera& copy = *rig->FindChild(ObjectName("Copy"))->Get<Camera>();
    Step();
    EXPECT_EQ(copy.orthographicSize, 0.4f);
    // Changed after the first copy, to show that the size is followed from step to step and not
    // just taken once.
    source.orthographicSize = 0.7f;
    Step();
    EXPECT_EQ(copy.orthographicSize, 0.7f);
    rig->Destroy();
}

TEST_F(ScenePropsTest, ARelayTriggersItsFivePropsInOrderAndStopsAtOneThatIsGone) {
    const Ref<GameObject> rig = Make(
        "{children: {A: {extends: LitWindow}, B: {extends: LitWindow}, C: {extends: LitWindow}, D: {extends: "
        "LitWindow},"
        " E: {extends: LitWindow}, Relay: {FanOutRelay: {targets: [../A, ../B, ../C, ../D, ../E], message: Dim}}}}");
    const auto pane = [&](const char* name) { return rig->FindChild(ObjectName::From(name))->GetInChildren<Sprite>(); };
    const Ref<GameObject> relay = rig->FindChild(ObjectName("Relay"));
    relay->Send(msg::TriggerTargets);
    for (const char* name : {"A", "B", "C", "D", "E"}) EXPECT_FLOAT_EQ(pane(name)->color.a, 0.7f) << name;

    // Back to full, so that a second dimming can be told from the first. C is left out because it
    // is destroyed next.
    for (const char* name : {"A", "B", "D", "E"}) pane(name)->color.a = 1;
    rig->FindChild(ObjectName("C"))->Destroy();
    Step();
    relay->Send(msg::TriggerTargets);
    // One error and not one for each target left: the relay stops at C, so A and B are dimmed
    // again while D and E stay at 1.
    EXPECT_EQ(TakeErrors(""), 1);
    for (const auto& [name, alpha] : {std::pair{"A", 0.7f}, {"B", 0.7f}, {"D", 1.f}, {"E", 1.f}})
        EXPECT_FLOAT_EQ(pane(name)->color.a, alpha) << name;
    rig->Destroy();
}

TEST_F(ScenePropsTest, PropsLetGoOfTheirPartsWhenTold) {
    // Told before they start, or before their next clip: each fails as it next reaches for a part.
    const struct {
        const char* prefab;
        // The message that makes the prop reach for a part, or an empty one where its start or the
        // passing of time does so.
        Message order;
        // Seconds to let pass for props that act by themselves. The gull's 8.5 s outlast the
        // longest gap accepted for it above, 8.1 s.
        float wait;
    } kProps[] = {{"PropGull", {}, 8.5f},        {"PropHangingSign", msg::PlayClipA, 0},
                  {"PropFirefly", {}, 7},        {"PropPennant", {}, 0},
                  {"PropLampFlare", {}, 0},      {"PropLanternString", {}, 0},
                  {"PropSwingingLantern", {}, 0}};
    for (const auto& prop : kProps) {
        const Ref<GameObject> made = Make(Concat("{extends: ", prop.prefab, "}"));
        // The gull takes its parts as it starts; the others as they wake.
        const bool takesAtStart = prop.prefab == std::string_view("PropGull");
        // The gull would take its parts again as it starts, so it is told after the step and the
        // others before it.
        if (!takesAtStart) made->Send(msg::ReleaseReferences);
        const Vector3 at = made->LocalPosition();
        Step();
        if (takesAtStart) made->Send(msg::ReleaseReferences);
        if (prop.order) made->Send(prop.order);
        Wait(prop.wait);
        EXPECT_GE(TakeErrors(""), 1) << prop.prefab;
        // A gull takes up one of its places when it comes back, so one that has not moved failed
        // before it got that far.
        EXPECT_EQ(made->LocalPosition(), at) << prop.prefab;
        made->Destroy();
        Step();
    }

    const Ref<GameObject> rig = Make(
        "{children: {Source: {Camera: {orthographic: true, orthographicSize: 0.4}},"
        " Copy: {Camera: {orthographic: true, orthographicSize: 2}, CameraSizeHelper: {sourceCamera: ../Source}}}}");
    const Camera& copy = *rig->FindChild(ObjectName("Copy"))->Get<Camera>();
    rig->FindChild(ObjectName("Copy"))->Send(msg::ReleaseReferences);
    Step();
    // The copy keeps the size it was made with, since without its source there is nothing to take
    // over.
    EXPECT_EQ(copy.orthographicSize, 2.f);
    EXPECT_GE(TakeErrors(""), 1);
    rig->Destroy();
}

TEST_F(ScenePropsTest, AKickerRunsItsSourcesSequenceAsItsOwn) {
    const Ref<GameObject> pair = Make(
        "{children: {Burst: {extends: GearBurstPrefab}, Kicker: {CoroutineKicker: {source: ../Burst, sequence: "
        "SpawnedMessage}}}}");
    const Ref<GameObject> burst = pair->FindChild(ObjectName("Burst"));
    Step();
    // The burst does not play this clip by itself, so hearing of it after the kick means that the
    // kicker ran the sequence.
    EXPECT_FALSE(burst->Get<ClipPlayer>()->IsPlaying(clip::EffectBoneClip));
    pair->FindChild(ObjectName("Kicker"))->Send(msg::Kick);
    // The sequence works on its source, but the run is the kicker's: the source stopping its own keeps it going.
    burst->GetByClassName("BoneAnimEffectD")->StopAllRoutines();
    EXPECT_TRUE(burst->Get<ClipPlayer>()->IsPlaying(clip::EffectBoneClip));
    EXPECT_EQ(TakeErrors(""), 0);
    pair->Destroy();

    // A source without that sequence is a scene fault, reported and not run.
    const Ref<GameObject> rig = Make(
        "{children: {Marker: {extends: PropMarkerA}, Kicker: {CoroutineKicker: {source: ../Marker, sequence: "
        "SpawnedMessage}}}}");
    rig->FindChild(ObjectName("Kicker"))->Send(msg::Kick);
    EXPECT_EQ(TakeErrors("hands out no SpawnedMessage"), 1);
    rig->Destroy();
}

}  // namespace
}  // namespace cinder
