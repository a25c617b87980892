/*
 * Checks two sides of the laser hazard: the timing of a sequencer that switches groups of beams,
 * and the damage done by the beams of a gate. For timing, the fixture places a sequencer with five
 * switch children that record the last on or off message they received, and the tests advance time
 * and compare the recorded pattern with the expected one. For damage, the tests place a LaserGate
 * beside a witness and count the messages it has heard. Placement comes first in each test, since
 * the messages go to the placed objects.
 */
#include "combat_test.h"
#include "game/names/stage_props.h"
#include "platform/audio/audio_controller.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// Stands in for a gate: on or off as the sequencer says.
class BeamSwitch final : public Script {
public:
    static void Describe(ScriptType<BeamSwitch>& type) {
        type.On(msg::BeamsOn, [](BeamSwitch& self) { self.on = true; });
        type.On(msg::BeamsOff, [](BeamSwitch& self) { self.on = false; });
    }
    // Starts true so that a switch reads off only after a BeamsOff has reached it; this is how the
    // first test shows that the sequencer clears its beams when placed.
    bool on = true;
};

class Lasers : public CombatTest {
protected:
    Lasers() { UseScripts<BeamSwitch>(); }

    /// Which of the five switches are on, as "1.3.5".
    std::string On() const {
        std::string on;
        for (int i = 1; i <= 5; ++i)
            if (sequencer->FindChild(ObjectName::From(Concat("E", i)))->Get<BeamSwitch>()->on) on += Concat(i, ".");
        return on;
    }

    // Ear sits at z 3 with a hearing range of 0.5, so a hum heard at soundX 0.4 shows that depth
    // is not counted.
    void PlaceSequencer(float onTimeCut, float soundX) {
        sequencer =
            Place(Concat("{LaserSequencer: {emitters: [E1, E2, E3, E4, E5], interval: 1, onTimeCut: ", onTimeCut,
                         ", soundOrigin: Ear, hearingRange: 0.5}, children: {Ear: {position: [", soundX,
                         ", 0, 3]}, E1: {BeamSwitch: {}}, E2: {BeamSwitch: {}}, E3: {BeamSwitch: {}}, E4: "
                         "{BeamSwitch: {}}, E5: {BeamSwitch: {}}}}"));
    }

    // Set by PlaceSequencer and dereferenced by On, so a test that calls Place directly must not
    // use On.
    Ref<GameObject> sequencer;
};

TEST_F(Lasers, TheSequencerFiresTheOddBeamsThenTheEvenOnesAndHumsOnlyNearTheHero) {
    PlaceSequencer(0.25f, 0.4f);
    EXPECT_EQ(On(), "") << "all off at the start";
    Wait(2);
    EXPECT_EQ(On(), "") << "not until it is started";
    // The first group comes on half an interval after the start, at 0.5 s. It goes off at 0.5 + 1
    // - 0.25 = 1.25 s, and the even group follows at 1.5 s. The samples sit just either side of
    // these moments.
    sequencer->Send(msg::StartCycle);
    // (seconds after the start, the beams on, the hum)
    const std::tuple<float, std::string> timeline[] = {{0.45f, ""}, {0.55f, "1.3.5."}, {1.2f, "1.3.5."},
                                                       {1.3f, ""},  {1.55f, "2.4."},   {2.55f, "1.3.5."}};
    float now = 0;
    for (const auto& [at, on] : timeline) {
        Wait(at - now);
        now = at;
        EXPECT_EQ(On(), on) << at << " s";
        if (at == 0.55f) {
            EXPECT_TRUE(AudioController::IsPlaying(sound::sfxLaserCycle)) << "0.4 from the hero in x";
        }
    }
    // A stop lets the group on finish; a new start goes on with the other group, on the clock it had.
    sequencer->Send(msg::StopCycle);
    Wait(2);
    EXPECT_EQ(On(), "");
    sequencer->FindChild(ObjectName::From("Ear"))->SetPosition(hero->Position() + kRight * 0.6f);
    sequencer->Send(msg::StartCycle);
    // The stop came about 0.05 s into a 1 s interval, leaving about 0.95 s: still dark after 0.9
    // s, lit within the next 0.15 s.
    Wait(0.9f);
    EXPECT_EQ(On(), "");
    EXPECT_TRUE(WaitUntil([&] { return On() == "2.4."; }, 0.15f));
    EXPECT_FALSE(AudioController::IsPlaying(sound::sfxLaserCycle)) << "0.6 away";
}

TEST_F(Lasers, ASequencerPointedAtSomethingThatIsNoEmitterSaysSo) {
    Place("{LaserSequencer: {emitters: [E1], interval: 1}, children: {E1: {}}}");
    // E1 has no script to receive BeamsOff, so the message sent at placement is enough to raise
    // the error.
    EXPECT_GE(TakeErrors("BeamsOff"), 1);
}

TEST_F(Lasers, TheBurstFiresFourForOneAndAHalfSecondsAndAZeroCutLeavesNoGap) {
    PlaceSequencer(0, 5);
    sequencer->Send(msg::FireAll);
    EXPECT_EQ(On(), "1.2.4.5.");
    EXPECT_TRUE(AudioController::IsPlaying(sound::sfxLaserCycle)) << "the burst is heard from anywhere";
    Wait(1.55f);
    EXPECT_EQ(On(), "");

    sequencer->Send(msg::StartCycle);
    Wait(0.55f);
    // An assertion that ends the test here, because the loop below would be skipped under any
    // other pattern and the final check would prove nothing.
    ASSERT_EQ(On(), "1.3.5.");
    while (On() == "1.3.5.") Step();
    if (On().empty()) Step();  // the timer adds up steps, and may come a step late
    EXPECT_EQ(On(), "2.4.") << "the next group comes on as the first goes off";
}

TEST_F(Lasers, ABeamThatIsOnBurnsWhatStandsUnderItFromTheSideItTouches) {
    const Ref<Witness> victim = AddVictim(layer::kHero, Vector3{0.6f, 0, 0});
    // The gate lands at x 0.33 and beam 5 at 0.63, which is 0.03 to the right of the victim.
    const Ref<GameObject> gate = Place("LaserGate", Vector3{0.6f + 0.03f - 0.3f, 0, 0});  // beam 5 over it
    const Ref<Renderer> beam = gate->FindChild(ObjectName::From("Beam5"))->Get<Renderer>();
    Step(5);
    EXPECT_FALSE(beam->IsEnabled());
    EXPECT_TRUE(victim->heard.empty());

    gate->Send(msg::BeamsOn);
    Step(3);
    EXPECT_TRUE(beam->IsEnabled());
    EXPECT_EQ(victim->Count(msg::HeroDamageMessageI), 3) << "every step, on its right side";
    EXPECT_EQ(victim->heard.back().amount, 10);

    // A hero above the rails is spared, and so is whatever stands under them.
    for (int i = 0; i < 3; ++i, Step()) hero->SetPosition(hero->Position().WithY(kGroundY + 0.4f));
    EXPECT_EQ(victim->heard.size(), 3u);

    // Moves beam 5 from 0.63 to 0.57, now 0.03 to the left of the victim, so the other damage
    // message is expected.
    gate->SetPosition(gate->Position() + kLeft * 0.06f);
    Step(20);
    EXPECT_GT(victim->Count(msg::HeroDamageMessageH), 0) << "touched on its left";
    gate->Send(msg::BeamsOff);
    // Counted after the switch-off, so the comparison covers only the three steps that follow.
    const std::size_t heard = victim->heard.size();
    Step(3);
    EXPECT_FALSE(beam->IsEnabled());
    EXPECT_EQ(victim->heard.size(), heard);
}

TEST_F(Lasers, WithoutAStageTheBeamsStillStartOffAndBurnAndOnlyTheNoticeOfEachHitFails) {
    // Beam 5 over the victim, and none over the hero.
    const Ref<Witness> victim = AddVictim(layer::kHero, Vector3{0.9f, 0, 0});
    stage->Object()->SetTag({});
    const Ref<GameObject> gate = Place("LaserGate", Vector3{0.9f + 0.03f - 0.3f, 0, 0});
    TakeErrors("");
    EXPECT_FALSE(gate->FindChild(ObjectName::From("Beam5"))->Get<Renderer>()->IsEnabled());
    gate->Send(msg::BeamsOn);
    Step(2);
    EXPECT_EQ(victim->Count(msg::HeroDamageMessageI), 2);
    // One error for each of the two hits, while both damage messages still arrived.
    EXPECT_EQ(TakeErrors("LaserEmitters"), 2);
    stage->Object()->SetTag(tag::StageStateTag);
}

}  // namespace
}  // namespace cinder
