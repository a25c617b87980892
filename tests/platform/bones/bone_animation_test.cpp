/*
 * Plays clips on small jointed figures and checks what reaches the child objects that follow their
 * bones, the draw list and the error log. The fixture builds a Crane whose hook and push bones
 * drive the children Hook and Push, so a test steps the clock and then reads the pose from a
 * child's place or scale. Two tests leave the player aside and go through the figures in the
 * catalog, comparing two ways of computing the same pose for exact equality.
 */
#include "platform/bones/bone_animation.h"

#include <bit>
#include <random>

#include "platform/bones/rig.h"
#include "platform/content/catalog.h"

#include "platform/sprites/draw_list.h"
#include "support/game_test.h"

namespace cinder {
namespace {

constexpr ClipName kSwing("Swing"), kLow("Low"), kTurned("Turned");

// Counts the OnTriggerExit events that Swing sends at its 0.5 key; the test sets heard back to
// zero before each clip.
class Listener final : public Script {
public:
    static void Describe(ScriptType<Listener>& type) {
        type.On(msg::OnTriggerExit, [](Listener& self) { ++self.heard; });
    }
    int heard = 0;
};

class BoneAnimationTest : public GameTest {
protected:
    BoneAnimationTest() {
        UseScripts<Listener>();
        // The figure's y runs down while the child's runs up: with arm=0 the hook's [0, 100] puts
        // the child at (0, -100), with arm=90 at (100, 0) and with arm=180 at (0, 100). Push rests
        // at scale 0, so another value shows that a clip is moving it.
        AddContent("figures", R"(
Crane:
  bones:
    post: {}
    arm: {parent: post}
    hook: {parent: arm, at: [0, 100], object: Hook}
    push: {object: Push, scale: 0}
  parts: {post: Disc, hook: Solid}
  poses: {Out: arm=90}
  clips:
    Swing: {ease: linear, hit: 0.5, keys: [0, 0.5 Out push.sx=2, 1], events: [0.5 OnTriggerExit]}
    Quick: {like: Swing, length: 2, hit: 0.25}
    Low: {wrap: loop, keys: [0 post.x=40, 1 post.x=40]}
    Raised: {layer: 1, wrap: hold, only: [arm], keys: [0 arm=180]}
    Turned: {wrap: hold, keys: [0 post.x=40 arm=720]})");
        object = Make("{Figure: {figure: Crane}, BoneAnimation: {}, children: {Hook: {}, Push: {}}}");
        bones = object->Get<BoneAnimation>();
    }

    Vector3 Hook() const { return object->FindChild(ObjectName("Hook"))->LocalPosition(); }
    float Push() const { return object->FindChild(ObjectName("Push"))->LocalScale().x; }

    Ref<GameObject> object;
    Ref<BoneAnimation> bones;
};

TEST_F(BoneAnimationTest, TheBlowLandsWhenTheClipAndItsRatesSay) {
    struct Case {
        const char* clip;
        float frameRate, speed, length, blowAt;
    };
    const auto listener = Make("Listener: {}")->Get<Listener>();
    bones->AddUserTrigger(listener);
    // A frame rate of 120 halves both the length and the time of the blow, while speed 2 halves
    // only the latter. Quick stretches the clip to 2 s, yet its hit still brings the 0.5 key and
    // its event to 0.25 s.
    for (const Case& test : {Case{"Swing", 60, 1, 1, 0.5f},
                             {"Swing", 120, 1, 0.5f, 0.25f},
                             {"Swing", 60, 2, 1, 0.25f},
                             {"Quick", 60, 1, 2, 0.25f}}) {
        const ClipName name = ClipName::From(test.clip);
        // Both rates are set in each row because the same player carries over: the third row has
        // to undo the 120 of the second.
        bones->SetFrameRate(name, test.frameRate);
        bones->State(name).speed = test.speed;
        EXPECT_FLOAT_EQ(bones->Length(name), test.length);
        listener->heard = 0;
        bones->Play(name);
        int steps = 0;
        // The limit of 200 steps turns a blow that never comes into a failure rather than an
        // endless loop.
        for (; listener->heard == 0 && steps < 200; ++steps) Step();
        EXPECT_NEAR(steps, test.blowAt * kStepsPerSecond, 2);
        // At 60 steps a second and double rate the arm turns 6 degrees a step, about 10.5 units at
        // the hook, and push changes by 0.133. Both tolerances thus allow about one step.
        EXPECT_LT(Distance(Hook(), {100, 0, 0}), 12);
        EXPECT_NEAR(Push(), 2, 0.15f);
        Wait(2);
        EXPECT_EQ(Push(), 0);
    }
}

TEST_F(BoneAnimationTest, AnInterruptedClipLeavesNoRootMotion) {
    bones->Play(kSwing);
    Wait(0.4f);
    bones->Play(kLow);
    Step();
    // Push had grown to about 1.6 after 0.4 s. Low has no key for it, so it must be back at its
    // resting 0 after a single step.
    EXPECT_EQ(Push(), 0);
}

TEST_F(BoneAnimationTest, AHigherLayerTakesOnlyItsOwnBones) {
    bones->Play(kLow);
    bones->Play(ClipName("Raised"));
    Step();
    // The x of 40 comes from Low moving the post, the y of 100 from Raised turning the arm, so
    // both clips act at once.
    EXPECT_LT(Distance(Hook(), {40, 100, 0}), 0.01f);
}

TEST_F(BoneAnimationTest, ACrossFadeDoesNotUnwindWholeTurns) {
    bones->Play(kTurned);
    Step();
    bones->CrossFade(kLow, 0.3f);
    for (int i = 0; i < 20; ++i) {
        Step();
        // 720 degrees and the resting 0 look alike, so the hook has to stay put throughout the
        // fade; blending the raw angles would swing it round twice.
        EXPECT_LT(Distance(Hook(), {40, -100, 0}), 0.1f);
    }
}

TEST_F(BoneAnimationTest, BonesCanBeHiddenAndRedrawn) {
    Make("{position: [0, 0, -9], Camera: {orthographic: true, orthographicSize: 320}}");
    const auto shown = [] {
        DrawList list;
        BuildDrawList(list);
        std::vector<std::uint64_t> pictures;
        // A quad of another colour is listed as 0, so the comparisons below check the tint along
        // with the picture.
        for (const Quad& quad : list.quads) pictures.push_back(quad.color == kWhite ? quad.picture->id : 0);
        return pictures;
    };
    const auto own = shown();
    ASSERT_EQ(own.size(), 2u);
    bones->SwapArt(ObjectName("hook"), SpriteName("Disc"));
    EXPECT_EQ(shown(), std::vector({own[0], own[0]}));
    bones->ResetArt(ObjectName("hook"));
    bones->SetBoneVisible(ObjectName("post"), false);
    // The hook hangs from the post by way of the arm and is still drawn, so hiding a bone does not
    // hide those below it.
    EXPECT_EQ(shown(), std::vector({own[1]}));
    EXPECT_NE(own[1], 0u) << "grey is neutral";
}

TEST_F(BoneAnimationTest, AHumanoidKeepsItsFeetOnTheGround) {
    AddContent(
        "figures",
        "Walker: {extends: Humanoid, bones: {footB: {object: Foot}}, clips: {Test: [0 Stand, 1 Squat legF=60/-100]}}");
    const auto walker = Make("{Figure: {figure: Walker}, BoneAnimation: {}, children: {Foot: {}}}");
    walker->Get<BoneAnimation>()->Play(ClipName("Test"));
    Wait(1.1f);
    // The clip gives legF two angles while the child follows footB, whose height must not change
    // as the figure squats.
    EXPECT_NEAR(walker->FindChild(ObjectName("Foot"))->LocalPosition().y, 8, 0.01f);
}

TEST_F(BoneAnimationTest, AFollowerIsFoundAgainWhenTheChildrenChange) {
    bones->Play(kSwing);
    Step();
    const Ref<GameObject> first = object->FindChild(ObjectName("Hook"));
    const Vector3 left = first->LocalPosition();
    first->SetName(ObjectName("Spare"));
    const Ref<GameObject> second = GameObject::Create("Hook", object);
    Step(5);
    EXPECT_EQ(first->LocalPosition(), left);
    EXPECT_NE(second->LocalPosition(), Vector3{});
    second->Destroy();
    Step();
    // The first child takes the name back after its rival is gone, and must start to move again
    // from where it was left.
    first->SetName(ObjectName("Hook"));
    Step(5);
    EXPECT_NE(first->LocalPosition(), left);
}

TEST_F(BoneAnimationTest, FollowedBonesArePlacedAsTheWholeFigurePlacesThem) {
    // Ground inside ground, swaying, spinning and angles measured against another bone, besides every real figure.
    AddContent("figures", R"(
Stilter:
  extends: Humanoid
  bones:
    flag: {parent: root, at: [5, -5]}
    stilt: {parent: footB, at: [0, 10], planted: true, sole: 5}
    tip: {parent: stilt, at: [0, 30], sole: 3, against: flag, object: Tip}
    lamp: {parent: torso, at: [4, -20], sway: [10, 1.5], spin: 30, object: Lamp})");
    // The fixed seed repeats the same poses on each run, so a failure can be reproduced.
    std::mt19937 dice(3);
    const auto roll = [&dice](float from, float to) { return std::uniform_real_distribution<float>(from, to)(dice); };
    int compared = 0;
    for (const std::string& name : Catalog::Of("figures").Names()) {
        const Rig* rig = Rig::Find(name);
        if (!rig || !rig->HasFollowers()) continue;
        const Skeleton& skeleton = rig->GetSkeleton();
        for (int trial = 0; trial < 8; ++trial) {
            std::vector<BonePose> pose = skeleton.RestPose();
            for (BonePose& bone : pose) {
                bone = {roll(-180, 180), roll(-20, 20), roll(-20, 20), roll(0.5f, 2), roll(0.5f, 2), roll(0, 1)};
                // Trials 0, 3 and 6 keep all bones at zero air; the others lift each by up to 0.3,
                // so both cases are compared.
                bone.air = trial % 3 == 0 ? 0 : roll(0, 0.3f);
            }
            const float clock = roll(0, 10);
            std::vector<BonePlace> whole, followed;
            skeleton.Place(pose, clock, whole);
            skeleton.PlaceFollowed(pose, clock, followed);
            for (std::size_t i = 0; i < pose.size(); ++i) {
                // Only followers are compared, as PlaceFollowed is not held to fill in the other
                // bones.
                if (!skeleton.Bones()[i].follower) continue;
                const Affine &a = whole[i].transform, &b = followed[i].transform;
                // Exact equality is meant: the shorter way has to do the same arithmetic in the
                // same order, not merely come close.
                EXPECT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.x == b.x && a.y == b.y &&
                            whole[i].heading == followed[i].heading && whole[i].alpha == followed[i].alpha)
                    << name << " " << skeleton.Bones()[i].name.Text();
                ++compared;
            }
        }
    }
    // Guards against loops that skip everything. The hook, push, tip and lamp bones give 4 x 8 =
    // 32 comparisons, so further followers must be found too.
    EXPECT_GT(compared, 40);
}

TEST_F(BoneAnimationTest, AClipPutOnWholeGivesEachBoneItsOwnFrame) {
    // Every clip of every real figure, at its keys, between them and past either end.
    std::mt19937 dice(5);
    int compared = 0;
    // Bit patterns tell 0 from -0 and let a NaN equal itself, which comparing floats would not.
    const auto bits = [](const BonePose& p) {
        return std::vector{std::bit_cast<std::uint32_t>(p.angle), std::bit_cast<std::uint32_t>(p.x),
                           std::bit_cast<std::uint32_t>(p.y),     std::bit_cast<std::uint32_t>(p.sx),
                           std::bit_cast<std::uint32_t>(p.sy),    std::bit_cast<std::uint32_t>(p.alpha),
                           std::bit_cast<std::uint32_t>(p.air),   static_cast<std::uint32_t>(p.art.Name().Hash())};
    };
    for (const std::string& name : Catalog::Of("figures").Names()) {
        Rig* rig = Rig::Find(name);
        if (!rig) continue;
        for (const ClipName clipName : rig->ClipNames()) {
            const BoneClip* clip = rig->FindClip(clipName);
            if (!clip) continue;
            std::vector<float> times{-1, clip->length + 1};
            for (const BoneClip::Key& key : clip->keys) times.push_back(key.time);
            for (int i = 0; i < 4; ++i) times.push_back(std::uniform_real_distribution<float>(0, clip->length)(dice));
            for (const float time : times) {
                const BoneClip::Frame frame = clip->At(time);
                // Starts from values unlike a usual pose, so a bone that the clip does not move
                // must come through with 999 and -1 untouched.
                const std::vector<BonePose> before(rig->FirstPose().size(), {.angle = 999, .x = -1});
                std::vector<BonePose> whole = before;
                frame.Into(whole, clip->only);
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    const BonePose expected = clip->Moves(i) ? frame[i] : before[i];
                    ASSERT_EQ(bits(whole[i]), bits(expected)) << name << " " << clipName.Text() << " at " << time;
                }
                ++compared;
            }
        }
    }
    // Counts pairs of clip and time, not bones; a catalog that yields few clips fails here instead
    // of passing unnoticed.
    EXPECT_GT(compared, 1000);
}

TEST_F(BoneAnimationTest, MalformedFiguresAreReportedAndPlayGoesOn) {
    const std::pair<const char*, const char*> cases[] = {
        {"bones: {a: {parent: b}, b: {parent: a}}", "is its own ancestor"},
        {"bones: {a: {parent: c}}", "no bone is named 'c'"},
        {"bones: {a: {}}, parts: {b: Disc}", "no bone is named 'b'"},
        {"bones: {a: {}}, clips: {Swing: [0 Bow]}", "'Bow' is not among the poses"},
        {"bones: {a: {}}, clips: {Swing: [0 Bow]}, poses: {Bow: Bow}", "'Bow' is defined by itself"},
        {"bones: {a: {}}, clips: {Swing: Swing}", "'Swing' is defined by itself"},
        {"bones: {a: {}}, clips: {Swing: [1, 0]}", "keys must be in order"},
        {"bones: {a: {}}, clips: {Swing: []}", "a clip needs a key"},
        {"bones: {a: {}}, clips: {Swing: [0 a=1/2]}", "more angles than"},
        {"bones: {a: {}}, clips: {Swing: [0 a.z=1]}", "a bone has no 'z'"},
        {"bones: {a: {}}, clips: {Swing: [0 a=much]}", "'much' is not a number"},
    };
    // Each row gets a figure name of its own, Bad1, Bad2 and so on, so no row can meet the figure
    // of an earlier one.
    for (int n = 0; const auto& [body, cause] : cases) {
        AddContent("figures", Concat("Bad", ++n, ": {", body, "}"));
        Make(Concat("{Figure: {figure: Bad", n, "}, BoneAnimation: {}}"))->Get<BoneAnimation>()->Play(kSwing);
        Step(2);
        // The cause is taken first because some causes name 'Swing' themselves and would otherwise
        // be counted below. One error each after two steps shows that a fault is not repeated on
        // every step.
        EXPECT_EQ(TakeErrors(cause), 1) << body;
        EXPECT_EQ(TakeErrors("Swing"), 1) << body;
    }
}

}  // namespace
}  // namespace cinder
