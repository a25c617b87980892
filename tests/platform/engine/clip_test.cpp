/*
 * Drives an Animation player, and the tweens, through simulated steps and checks poses, notes and
 * which clips count as playing. The clip tests share one object whose clips move it, write a field
 * of its Probe and send it messages, so an event that fires twice or not at all shows up in the
 * notes. One test builds a larger player of its own to see that references to states stay good as
 * more are added. Another compares ShortList with a plain vector under a long mixed run of
 * changes.
 */
#include <algorithm>

#include "platform/engine/animation.h"
#include "platform/engine/probe.h"
#include "platform/engine/short_list.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

constexpr ClipName kSlide{"Slide"}, kRise{"Rise"}, kIdle{"Idle"}, kOver{"Over"};

// Gives each test a fresh object O with a Probe, a child and four clips. Slide and Rise name no
// wrap mode, Idle loops and Over holds on layer 1.
class ClipTest : public EngineTest {
protected:
    Ref<GameObject> object = Make(R"(
name: O
Probe: {notes: Ping}
children: {Child: {}}
Animation:
  clips:
    Slide: {tracks: {position.x: [[0, 0], [1, 6]]}, events: [[0, TakeInt, 0], [0.5, Ping]]}
    Rise: {tracks: {"Child:scale": [[0, 0], [0.5, [1, 2, 3]]], Probe.level: [[0, 7, step], [0.5, 9]]}}
    Idle: {wrap: loop, length: 0.25, events: [[0.1, Ping]]}
    Over: {layer: 1, wrap: hold, tracks: {position.x: [[0, -1], [0.1, -1]]}})");
    // Read from `object`, so it must be declared after it: members are initialised in the order of
    // their declaration.
    Ref<Animation> clips = object->Get<Animation>();
};

TEST_F(ClipTest, AOnceClipEndsOnItsLastPoseAndIsNotRewoundByPlaying) {
    for (int step = 0; step < 60; ++step) {
        // Both ways of starting are tried in turn on a clip that is already under way. If either
        // rewound it, the event at time 0 would fire again and the notes would hold more than one
        // 0.
        step % 2 ? clips->Play(kSlide) : clips->CrossFade(kSlide);
        Step();
    }
    EXPECT_TRUE(clips->IsPlaying(kSlide));
    Step();
    EXPECT_FALSE(clips->IsPlaying(kSlide));
    EXPECT_EQ(object->Position().x, 6);
    EXPECT_EQ(TakeNotes(), "0 O.Ping ");
}

TEST_F(ClipTest, SpeedPersistsAndFrameRateChangesLength) {
    // At the first speed a single step runs far past the end, and the pose must still be the last
    // key, 6. At -2 the clip runs backwards and ends on its first key, 0, after half a second,
    // which the wait of 0.55 covers.
    for (const auto& [speed, end] : {std::pair(111111.11f, 6.f), std::pair(-2.f, 0.f)}) {
        clips->State(kSlide).speed = speed;
        clips->Play(kSlide);
        Wait(0.55f);
        EXPECT_FALSE(clips->IsPlaying());
        EXPECT_EQ(object->Position().x, end);
        EXPECT_EQ(clips->State(kSlide).speed, speed);
    }
    EXPECT_EQ(clips->Length(kSlide), 1);
    clips->State(kSlide).frameRate = 120;
    // The length follows the frame rate, while the speed of -2 left by the loop had no effect on
    // it.
    EXPECT_EQ(clips->Length(kSlide), 0.5f);
}

TEST_F(ClipTest, LayersPlayTogetherAndWritingTimePosesDuringAPause) {
    clips->Play(kOver);
    clips->Play(kSlide);
    Wait(0.5f);
    // Halfway through, Slide alone would give 3. Over writes the same field from layer 1 and wins
    // with -1.
    EXPECT_EQ(object->Position().x, -1);
    // StopAll also ends Over on its other layer, which would otherwise go on covering the pose
    // checked below.
    clips->Play(kSlide, PlayMode::StopAll);
    Time::SetScale(0);
    // With time standing still, the written time alone decides the pose: a quarter of the way from
    // 0 to 6 is 1.5.
    clips->State(kSlide).time = 0.25f;
    Step();
    EXPECT_FLOAT_EQ(object->Position().x, 1.5f);
    object->SetActive(false);
    EXPECT_FALSE(clips->IsPlaying());
}

TEST_F(ClipTest, AQueuedCopyWaitsItsTurnAtItsOwnSpeed) {
    clips->Play(kRise);
    // The speed is set on the state that PlayQueued returns, which belongs to the waiting copy. At
    // 150 the one-second clip is over within a single step once its turn comes.
    clips->PlayQueued(kSlide).speed = 150;
    Wait(0.4f);
    // A clip counts as playing while its copy still waits, although it has not moved anything yet.
    // The level is still 7 because that key is marked `step` and holds until 0.5.
    EXPECT_TRUE(clips->IsPlaying(kSlide));
    EXPECT_EQ(object->Position().x, 0);
    EXPECT_EQ(object->Get<Probe>()->level, 7);
    Wait(0.2f);
    EXPECT_EQ(object->FindChild(ObjectName("Child"))->LocalScale(), (Vector3{1, 2, 3}));
    EXPECT_EQ(object->Position().x, 6);
    EXPECT_EQ(clips->State(kSlide).speed, 1);
}

TEST_F(ClipTest, AnyOfSeveralIsPlayingWhenOneOfThemIs) {
    const std::vector<std::vector<ClipName>> lists{
        {}, {kSlide}, {kRise}, {kIdle, kOver}, {ClipName("Unknown"), kRise}, {kOver, kSlide, kRise, kIdle}};
    // The answer for a list must equal asking for each name in turn, so an empty list gives false
    // and an unknown name adds nothing.
    const auto check = [&](const char* when) {
        for (const std::vector<ClipName>& names : lists)
            EXPECT_EQ(clips->IsPlayingAny(names),
                      std::ranges::any_of(names, [&](ClipName name) { return clips->IsPlaying(name); }))
                << when << ", " << names.size() << " names";
    };
    check("none");
    clips->Play(kRise);
    clips->PlayQueued(kSlide);
    check("one playing and a copy waiting");
    clips->Play(kOver);
    clips->Stop(kRise);
    check("the copy playing on another layer");
    // The Slide copy needs one second, so it is over by now, and Over remains because it holds.
    Wait(1.5f);
    check("all ended but the held one");
    EXPECT_TRUE(clips->IsPlayingAny(std::array{kIdle, kOver}));
    EXPECT_FALSE(clips->IsPlayingAny(std::array{kSlide, kRise}));
}

TEST_F(ClipTest, StatesPastTheFirstFewAndQueuedCopiesKeepTheirPlaceAndSettings) {
    constexpr int kClips = 12;
    std::string entries;
    for (int i = 0; i < kClips; ++i)
        entries += Concat("    C", i, ": {wrap: hold, tracks: {position.x: [[0, ", i, "], [0.1, ", i, "]]}}\n");
    const Ref<GameObject> many = Make("Animation:\n  clips:\n" + entries);
    const Ref<Animation> player = many->Get<Animation>();
    const auto clip = [](int i) { return ClipName::From(Concat("C", i)); };
    std::vector<const ClipState*> states;
    for (int i = 0; i < kClips; ++i) {
        ClipState& state = player->State(clip(i));
        state.speed = static_cast<float>(i + 1);
        // The addresses are kept while further states are still being made, so the player must not
        // move a state when it takes up more of them.
        states.push_back(&state);
    }
    std::vector<const ClipState*> copies;
    for (int i = 0; i < 3; ++i) copies.push_back(&player->PlayQueued(clip(kClips - 1)));
    EXPECT_EQ(std::ranges::count(copies, copies[0]), 1) << "a waiting copy is not reused";
    for (int i = 0; i < kClips; ++i) {
        EXPECT_EQ(&player->State(clip(i)), states[i]) << i;
        EXPECT_EQ(states[i]->speed, static_cast<float>(i + 1)) << i;
    }
    EXPECT_TRUE(player->IsPlaying(clip(kClips - 1)));

    player->Play(clip(kClips - 2));
    Step();
    EXPECT_EQ(many->Position().x, kClips - 2);
    EXPECT_FALSE(player->IsPlaying(clip(kClips - 1))) << "the waiting copies were stopped";
    // Copies go back to a common store when stopped, so one made for C11 now serves C1.
    EXPECT_EQ(&player->PlayQueued(clip(1)), copies[0]) << "the first spare copy is reused";
    player->Stop(clip(kClips - 2));
    EXPECT_FALSE(player->IsPlaying(clip(kClips - 2)));
}

TEST_F(ClipTest, APlayersWrapModeIsEveryClipsUntilItIsClearedAgain) {
    clips->Play(kSlide);
    clips->SetWrapMode(WrapMode::Loop);
    EXPECT_EQ(clips->State(kSlide).wrapMode, WrapMode::Loop) << "one it holds";
    EXPECT_EQ(clips->State(kOver).wrapMode, WrapMode::Loop) << "one it takes up later";
    // Ninety steps are 1.5 seconds, longer than Slide's one second, so it can be playing
    // afterwards only by looping.
    for (int step = 0; step < 90; ++step) Step();
    EXPECT_TRUE(clips->IsPlaying(kSlide));
    clips->SetWrapMode(std::nullopt);
    EXPECT_EQ(clips->State(kSlide).wrapMode, WrapMode::Once);
    EXPECT_EQ(clips->State(kOver).wrapMode, WrapMode::Hold);
    EXPECT_EQ(clips->State(kIdle).wrapMode, WrapMode::Loop);
}

TEST(ShortListTest, KeepsTheOrderOfAPlainListWhetherShortOrLong) {
    // The small second argument lets the list grow past it and shrink back many times in 400
    // rounds.
    ShortList<int, 4> list;
    std::vector<int> plain;
    std::uint32_t noise = 7;
    for (int round = 0; round < 400; ++round) {
        noise = noise * 1664525u + 1013904223u;
        // The top four bits give items from 0 to 15, so duplicates are common and Erase has to
        // remove every equal item, as std::erase does.
        const int item = static_cast<int>(noise >> 28);
        if (noise % 7 == 0) {
            list.Erase(item);
            std::erase(plain, item);
        } else if (noise % 11 == 0) {
            list.EraseIf([item](int each) { return each < item; });
            std::erase_if(plain, [item](int each) { return each < item; });
        } else if (noise % 53 == 0) {
            list.clear();
            plain.clear();
        } else {
            list.push_back(item);
            plain.push_back(item);
        }
        // Later rounds build on the same lists, so the test stops at the first difference.
        ASSERT_TRUE(std::ranges::equal(list, plain)) << "round " << round;
        ASSERT_EQ(list.size(), plain.size());
    }
}

TEST_F(ClipTest, ALoopFiresEachRoundUntilItIsFadedOut) {
    clips->Play(kIdle);
    // The event at 0.1 comes round every 0.25 seconds, at 0.1, 0.35 and 0.6, so 0.7 seconds hold
    // three of them.
    Wait(0.7f);
    EXPECT_EQ(TakeNotes(), "O.Ping O.Ping O.Ping ");
    clips->CrossFade(kRise, 0.1f);
    Wait(0.15f);
    EXPECT_FALSE(clips->IsPlaying(kIdle));
}

TEST_F(ClipTest, TweensLandExactlyAndStopWithTheirObject) {
    Tween::MoveTo(object, {0, 0.198f, 0}, {.speed = 1, .ease = Ease::BounceOut, .onComplete = kPing});
    // Two steps from 0 to 9 pass through 4.5, which reaches the int handler as 4, and then 9. The
    // move covers 0.198 at speed 1, so its Ping comes later.
    Tween::TweenValue(object, 0, 9, kTakeInt, {.time = 2 * kStepSeconds});
    Wait(0.25f);
    EXPECT_EQ(object->Position().y, 0.198f);
    EXPECT_EQ(TakeNotes(), "4 9 O.Ping ");

    Tween::ScaleTo(object, {}, {.loop = TweenLoop::PingPong});
    // Switching the object off must end the scaling for good; if it resumed afterwards, the scale
    // would not still be one after the wait.
    object->SetActive(false);
    object->SetActive(true);
    Wait(0.5f);
    EXPECT_EQ(object->LocalScale(), kOne);
    // The casts reach the curves by number, so renumbering Ease would show here: curve 1 gives
    // 0.75 halfway, and curve 21 gives 0.3 back unchanged.
    EXPECT_FLOAT_EQ(Eased(static_cast<Ease>(1), 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Eased(static_cast<Ease>(21), 0.3f), 0.3f);
}

}  // namespace
}  // namespace cinder
