/*
 * Tests the spatial side of the engine: poses in a tree of objects, casts against colliders,
 * triggers, the camera and input. For world poses it holds simple reference versions that walk up
 * the parents each time, and compares them with the engine's answers bit by bit, since kept
 * results and shortcuts must not change even the sign of a zero. Casts are checked against
 * hand-set scenes and against a list kept beside the engine. The random tests use fixed seeds, so
 * a failing round can be repeated.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <set>

#include "platform/engine/camera.h"
#include "platform/engine/probe.h"

namespace cinder {
namespace {

// The expected point is variadic because the commas inside its braces would otherwise split it
// into several macro arguments.
#define EXPECT_AT(actual, ...) EXPECT_LT(Distance(actual, Vector3 __VA_ARGS__), 2e-3f)

TEST_F(EngineTest, TransformsAreLeftHandedAndMoveOnTheirOwnAxes) {
    // In a left-handed space a quarter turn about y takes forward to right.
    EXPECT_AT(Quaternion::Euler(0, 90, 0) * kForward, {1, 0, 0});
    // The turn about z comes first and takes right to up; the turn about x then takes up to
    // forward.
    EXPECT_AT(Quaternion::Euler(90, 0, 90) * kRight, {0, 0, 1});
    // Angles are read back in the range from 0 to 360, so -20 becomes 340 and -90 becomes 270.
    EXPECT_AT(Quaternion::Euler(35, -20, -90).EulerAngles(), {35, 340, 270});

    const Ref<GameObject> parent =
        Make("{position: [1, 0, 0], rotation: [0, 0, 90], scale: [-2, 2, 2], children: {C: {position: [1, 0, 0]}}}");
    const Ref<GameObject> child = parent->FindChild(ObjectName("C"));
    // The child's point (1, 0, 0) is scaled to (-2, 0, 0), turned to (0, -2, 0) and moved by the
    // parent's position to (1, -2, 0).
    EXPECT_AT(child->Position(), {1, -2, 0});
    // The object's own right points up in the world because of the parent's turn. The step is one
    // world unit long, not stretched by the parent's scale.
    child->Translate(kRight);
    EXPECT_AT(child->Position(), {1, -1, 0});
    // Leaving the parent keeps the world pose, so what was the world position and scale becomes
    // the local one.
    child->SetParent({});
    EXPECT_AT(child->LocalPosition(), {1, -1, 0});
    EXPECT_AT(child->LocalScale(), {-2, 2, 2});
}

// The world pose as it is worked out from the local ones, every time, without anything kept.
Vector3 WalkedPoint(const GameObject* space, Vector3 local) {
    // `space` is the space that `local` is given in, or null for the world. Each round scales,
    // turns and then moves the point into the next space out; another order would give another
    // point.
    for (; space; space = space->Parent().Pointer())
        local = space->LocalPosition() + space->LocalRotation() * Scale(local, space->LocalScale());
    return local;
}
Quaternion WalkedRotation(const GameObject& object) {
    const Quaternion outer = object.Parent() ? WalkedRotation(*object.Parent()) : Quaternion{};
    // An unturned outer space is left out instead of multiplied in, because the sums of a product
    // can turn -0 into 0 and so change the bits.
    return outer == Quaternion{} ? object.LocalRotation() : outer * object.LocalRotation();
}
Vector3 WalkedScale(const GameObject& object) {
    return object.Parent() ? Scale(WalkedScale(*object.Parent()), object.LocalScale()) : object.LocalScale();
}

// Compares floats by their bits: 0 and -0 then differ, and a NaN equals one of the same bits,
// neither of which == would give.
template <class... Floats>
std::vector<std::uint32_t> Bits(Floats... numbers) {
    return {std::bit_cast<std::uint32_t>(numbers)...};
}

TEST_F(EngineTest, AKeptWorldPoseIsTheWalkedOneToTheBitThroughEveryMove) {
    std::mt19937 random(7);
    const auto number = [&random](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    const auto vector = [&](float low, float high) {
        // Values in braces are worked out from left to right, so the same seed gives the same
        // vectors everywhere the distribution does.
        return Vector3{number(low, high), number(low, high), number(low, high)};
    };
    const auto angles = [&] { return vector(-180, 180); };
    std::vector<Ref<GameObject>> objects;
    // Returns a reference object by value, not a place in the list. One of the moves below adds to
    // `objects`, which could move the list's storage while the chosen object is still in use.
    const auto any = [&] { return objects[random() % objects.size()]; };
    for (int i = 0; i < 12; ++i) {
        // The first object has no parent, as the list is still empty and any() would divide by its
        // size of 0. Later ones get a parent about three times in four.
        objects.push_back(GameObject::Create("O", i && random() % 4 ? any() : Ref<GameObject>()));
        objects.back()->SetLocalPosition(vector(-2, 2));
    }

    // Moves of every kind, each at any depth, with reads between them that fill what is kept.
    const std::vector<std::function<void(GameObject&)>> moves{
        [&](GameObject& o) { o.SetLocalPosition(vector(-2, 2)); },
        [&](GameObject& o) { o.SetLocalRotation(Quaternion::Euler(angles())); },
        [&](GameObject& o) { o.SetLocalScale(vector(-1.5f, 1.5f)); },
        [&](GameObject& o) { o.SetLocalEulerAngles(angles()); },
        [&](GameObject& o) { o.SetPosition(vector(-3, 3)); },
        [&](GameObject& o) { o.SetRotation(Quaternion::Euler(angles())); },
        [&](GameObject& o) { o.SetEulerAngles(angles()); },
        [&](GameObject& o) { o.SetX(number(-1, 1)); },
        [&](GameObject& o) { o.SetLocalY(number(-1, 1)); },
        [&](GameObject& o) { o.SetLocalZ(number(-1, 1)); },
        [&](GameObject& o) { o.SetScaleX(number(0.5f, 2)); },
        [&](GameObject& o) { o.SetScaleY(number(0.5f, 2)); },
        [&](GameObject& o) { o.Translate(vector(-1, 1), random() % 2 ? Space::Self : Space::World); },
        [&](GameObject& o) { o.Rotate(angles(), random() % 2 ? Space::Self : Space::World); },
        [&](GameObject& o) { o.LookAt(vector(-3, 3)); },
        [&](GameObject& o) {
            const Ref<GameObject> parent = any();
            bool loop = false;
            // Walks up from the chosen parent. If the object itself is met, also as the parent,
            // the move is left out, since it would close the tree into a ring.
            for (const GameObject* up = parent.Pointer(); up; up = up->Parent().Pointer()) loop |= up == &o;
            if (!loop) o.SetParent(random() % 5 ? parent : Ref<GameObject>(), random() % 2);
        },
        [&](GameObject& o) { objects.push_back(GameObject::Create("New", &o)); },
        [&](GameObject& o) { o.SetPosition(o.Position()); },
        // A zero of the other sign is not the pose already held.
        [&](GameObject& o) {
            const float zero = random() % 2 ? -0.f : 0.f;
            o.SetLocalX(zero);
            o.SetLocalRotation({zero, 0, 0, 1});
            // The bits are compared because == takes both zeros for equal, so a setter that
            // skipped the write would go unnoticed.
            ASSERT_EQ(Bits(zero, zero), Bits(o.LocalPosition().x, o.LocalRotation().x));
        },
    };
    for (int round = 0; round < 5000; ++round) {
        moves[random() % moves.size()](*any());
        // A few random reads leave some poses kept and others out of date, so the next move meets
        // a mixed state.
        for (int read = 0; read < 2; ++read) {
            const Ref<GameObject> o = any();
            random() % 2 ? (void)o->Position() : random() % 2 ? (void)o->Rotation() : (void)o->WorldScale();
        }
        // The full check reads every object and so fills whatever is kept. Doing it just every
        // eighth round leaves the moves between to pile up on partly filled poses.
        if (round % 8) continue;
        for (const Ref<GameObject>& o : objects) {
            const Vector3 position = o->Position(), scale = o->WorldScale(),
                          walked = WalkedPoint(o->Parent().Pointer(), o->LocalPosition());
            const Vector3 walkedScale = WalkedScale(*o);
            const Quaternion rotation = o->Rotation(), walkedRotation = WalkedRotation(*o);
            ASSERT_EQ(Bits(position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w, scale.x,
                           scale.y, scale.z),
                      Bits(walked.x, walked.y, walked.z, walkedRotation.x, walkedRotation.y, walkedRotation.z,
                           walkedRotation.w, walkedScale.x, walkedScale.y, walkedScale.z))
                << "round " << round;
        }
    }
}

Vector3 WalkedInverse(const GameObject* space, Vector3 world) {
    // The world is the outermost space, so the point is already where it should be.
    if (!space) return world;
    // Undoes the outermost space first, by recursion, and then this one in the reverse of the way
    // out: take off the position, turn back, divide by the scale.
    const Vector3 inParent = WalkedInverse(space->Parent().Pointer(), world), scale = space->LocalScale();
    const Vector3 v = space->LocalRotation().Inverse() * (inParent - space->LocalPosition());
    // An axis scaled to 0 has no way back, so it gives 0 instead of an infinity or NaN.
    const auto ratio = [](float value, float by) { return by != 0 ? value / by : 0; };
    return {ratio(v.x, scale.x), ratio(v.y, scale.y), ratio(v.z, scale.z)};
}

TEST_F(EngineTest, PointsThroughUnturnedSpacesAreTheFullSumsToTheBit) {
    // Zeros of both signs, infinities and NaN are where a shortcut would differ from the sums.
    const float inf = INFINITY, tiny = 1e-40f;
    const std::vector<Vector3> points{{1.5f, -2, 0.25f}, {0, -0.f, 3},         {-0.f, 0, -0.f},          {inf, 1, -inf},
                                      {NAN, 2, 1},       {tiny, -tiny, 7e30f}, {0.004f, -0.004f, 0.008f}};
    // Each chain is innermost first; the unturned ones include a turn written with negative zeros.
    const std::vector<std::string> chains{
        "{position: [1, 0.5, -2]}",
        "{position: [-0.004, 0, 0.008], children: {C: {position: [2, -1, 0]}}}",
        "{position: [1, 2, 3], rotation: [0, 0, 90], children: {C: {position: [0.5, 0, 0]}}}",
        "{position: [1, 2, 3], scale: [2, 1, 1], children: {C: {position: [0, 0, 0]}}}",
        "{position: [0.5, 0, 0], scale: [-1, 1, 1], children: {C: {position: [0, 0.25, 0], scale: [3e38, 1, 1]}}}",
        "{position: [0, 0, 0], children: {C: {position: [0, 0, 0], scale: [1, 0, 1]}}}",
    };
    std::vector<Ref<GameObject>> spaces;
    for (const std::string& chain : chains) {
        spaces.push_back(Make(chain));
        // Both the outer object and its child C, where there is one, are tested, so chains of one
        // and of two spaces are covered.
        if (const Ref<GameObject> child = spaces.back()->FindChild(ObjectName("C"))) spaces.push_back(child);
    }
    spaces.push_back(GameObject::Create("N"));
    // This turn equals no turn under ==, yet its bits differ, so a shortcut that takes it for
    // unturned must still give the bits of the full sum.
    spaces.back()->SetLocalRotation({-0.f, -0.f, -0.f, 1});
    // Some sums overflow on purpose: 1.5 scaled by 3e38 passes the largest float and becomes
    // infinite, and must do so in both ways of working it out.
    for (const Ref<GameObject>& space : spaces) {
        for (const Vector3& p : points) {
            const Vector3 there = space->TransformPoint(p), walked = WalkedPoint(space.Pointer(), p);
            const Vector3 back = space->InverseTransformPoint(p), walkedBack = WalkedInverse(space.Pointer(), p);
            EXPECT_EQ(Bits(there.x, there.y, there.z, back.x, back.y, back.z),
                      Bits(walked.x, walked.y, walked.z, walkedBack.x, walkedBack.y, walkedBack.z))
                << space->GetName().Text() << " at " << p.x << ", " << p.y << ", " << p.z;
        }
    }
}

TEST_F(EngineTest, AKeptTurnFollowsEveryChangeOfItsAngles) {
    // One object is used for all the angles, so that each call meets what the call before it left
    // behind.
    EulerTurn turn;
    for (const Vector3 angles : {Vector3{0, 0, 30},
                                 {0, 0, 30},
                                 {0, 0, 30.000002f},
                                 {90, 0, 30},
                                 {90, 0, 30},
                                 {},
                                 {},
                                 {0, -45, 0},
                                 {0, 0, 30}}) {
        // The list repeats some angles, to use the kept turn, and changes others. 30.000002 is the
        // next float after 30, so even the smallest change must bring a new turn.
        const Quaternion kept = turn(angles), made = Quaternion::Euler(angles);
        EXPECT_EQ(Bits(kept.x, kept.y, kept.z, kept.w), Bits(made.x, made.y, made.z, made.w))
            << angles.x << " " << angles.y << " " << angles.z;
    }
}

TEST(Maths, NearlyEqualIsWithinAMillionthOfTheLargerOrAFewOfTheSmallestFloats) {
    // For 2 the allowed gap is about 0.000002, so 0.0000015 passes and 0.00001 does not. Beside 0,
    // a millionth of 1e-35 is far less than the gap, but 1e-44 is just a few of the smallest
    // floats away and passes.
    const struct {
        float a, b;
        bool equal;
    } cases[] = {{2, 2.0000015f, true}, {2, 2.00001f, false}, {0, 1e-35f, false}, {0, 1e-44f, true}, {-1, -1, true}};
    for (const auto& [a, b, equal] : cases) EXPECT_EQ(Approximately(a, b), equal) << a << " " << b;
}

TEST_F(EngineTest, RandomRangesExcludeTheSecondBoundEitherWayRound) {
    std::set<int> up, down;
    // Two hundred draws from three values make it practically certain that each value turns up, so
    // the sets can be compared whole.
    for (int i = 0; i < 200; ++i) {
        up.insert(Random::Range(1, 4));
        // With the bounds reversed the first is still included and the second left out: 2, 1 and
        // 0, but not -1.
        down.insert(Random::Range(2, -1));
    }
    EXPECT_EQ(up, std::set({1, 2, 3}));
    EXPECT_EQ(down, std::set({0, 1, 2}));
}

TEST_F(EngineTest, CastsAnswerNearestFirstAndIncludeWhatTheyStartInside) {
    Make(R"(
children:
  Far: {position: [3, 0, 0], SphereCollider: {radius: 0.5}}
  Around: {BoxCollider: {size: [0.2, 0.2, 0.2]}}
  Near: {position: [1.5, 0, 0], CapsuleCollider: {radius: 0.1, height: 1}}
  Beside: {position: [2, 0, 0.75], BoxCollider: {}}
  Behind: {position: [-2, 0, 0], BoxCollider: {}}
  Masked: {layer: 3, position: [1, 0, 0], BoxCollider: {}}
  Off: {position: [1, 0, 0], BoxCollider: {enabled: false}})");
    const auto cast = [](float radius, float distance) {
        // The direction is seven units long, yet the distances below are in plain units, so its
        // length must not count.
        for (const RaycastHit& hit : Physics::SphereCastAll({}, radius, kRight * 7, distance, LayerMask::Of(0)))
            Note(Concat(hit.collider->Object()->GetName()));
        return TakeNotes();
    };
    // The sphere of radius 0.2 touches Far after 3 - 0.5 - 0.2 = 2.3 units, so 2.29 misses it and
    // 2.31 finds it. Around holds the starting point and still counts, while Behind lies the other
    // way.
    EXPECT_EQ(cast(0.2f, 2.29f), "Around Near ");
    EXPECT_EQ(cast(0.2f, 2.31f), "Around Near Far ");
    // The side of Beside is 0.25 away from the path, out of reach for a radius of 0.2 but not for
    // 0.3.
    EXPECT_EQ(cast(0.3f, 9), "Around Near Beside Far ");
    // The capsule's full height is 1, rounded ends included, so its top is at 0.5, and a sphere of
    // 0.06 around 0.55 just reaches it.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0.55f, 0}, 0.06f, LayerMask::Of(0)).size(), 1u);
    // The capsule lies along z at height 1 and moves left. With radius 0.6 it reaches down to 0.4
    // and meets Behind, whose top is at 0.5; with 0.4 it passes above.
    EXPECT_TRUE(Physics::CapsuleCast({0, 1, 2}, {0, 1, -2}, 0.6f, kLeft, 2, LayerMask::Of(0)));
    EXPECT_FALSE(Physics::CapsuleCast({0, 1, 2}, {0, 1, -2}, 0.4f, kLeft, 2, LayerMask::Of(0)));

    // A change of layer or switch counts at once; the two at one distance go by age.
    Find(ObjectName("Masked"))->SetLayer(0);
    Find(ObjectName("Off"))->Get<Collider>()->SetEnabled(true);
    EXPECT_EQ(cast(0.3f, 9), "Around Masked Off Near Beside Far ");
    Find(ObjectName("Masked"))->SetActive(false);
    Find(ObjectName("Off"))->SetLayer(31);
    EXPECT_EQ(cast(0.3f, 9), "Around Near Beside Far ");
    // Without a mask the layer does not matter, so Off is found on layer 31, while Masked is
    // switched off.
    EXPECT_EQ(Physics::OverlapSphere({1, 0, 0}, 0.1f).size(), 1u);
    // A layer is one bit of a 32-bit mask, so 31 is the highest and 32 is refused.
    EXPECT_THROW(Find(ObjectName("Off"))->SetLayer(32), Error);
}

TEST_F(EngineTest, CastsTakeTheLayersAndSwitchesOfTheirMomentInTheOrderCollidersCameOn) {
    // All in one place, so that a cast hits at one distance whatever its mask takes in: oldest object first, and
    // one object's colliders in the order they were switched on, as a walk through all of them finds them.
    std::vector<Ref<Collider>> colliders, on;
    for (int i = 0; i < 5; ++i)
        for (const Ref<Collider>& collider :
             Make("{BoxCollider: {}, SphereCollider: {}, CapsuleCollider: {}}")->GetAll<Collider>()) {
            // `colliders` stays fixed and is what the random choice draws from. `on` holds the
            // ones switched on, in the order in which that happened.
            colliders.push_back(collider);
            on.push_back(collider);
        }
    const auto expected = [&on](LayerMask mask) {
        std::vector<Ref<Collider>> hits;
        for (const Ref<Collider>& collider : on)
            if (mask.Has(collider->Layer())) hits.push_back(collider);
        // The sort must be stable: it orders by the age of the object and leaves the colliders of
        // one object in the order they came on.
        std::ranges::stable_sort(hits, {}, [](const Ref<Collider>& hit) { return hit->Object()->Id(); });
        return hits;
    };
    std::mt19937 random(11);
    constexpr int kLayers[] = {0, 3, 9, 31};
    // Mid-step, as scripts do.
    MakeProbe()->onUpdate = [&] {
        // All 600 rounds run inside one update, so each cast must see the changes made just before
        // it without waiting for a step to end.
        for (int round = 0; round < 600; ++round) {
            const Ref<Collider> collider = colliders[random() % colliders.size()];
            if (random() % 2) {
                collider->SetLayer(kLayers[random() % 4]);
            } else {
                collider->SetEnabled(!collider->IsEnabled());
                // A collider switched on again goes to the end, behind the others of its object,
                // and does not return to its old place.
                if (collider->IsEnabled())
                    on.push_back(collider);
                else
                    std::erase(on, collider);
            }
            // The mask starts empty and may stay so, in which case no hits are expected.
            LayerMask mask;
            for (int layer : kLayers)
                if (random() % 2) mask.bits |= LayerMask::Of(layer).bits;
            std::vector<Ref<Collider>> hits;
            for (const RaycastHit& hit : Physics::SphereCastAll({}, 0.1f, kRight, 1, mask))
                hits.push_back(hit.collider);
            ASSERT_EQ(hits, expected(mask)) << "round " << round;
        }
    };
    // This step is what runs the rounds above. The hook refers to local variables, so it has to be
    // called before the test returns.
    Step();
}

TEST_F(EngineTest, TriggersReportEnteringAndLeavingOnce) {
    Make("{name: T, BoxCollider: {isTrigger: true}, Probe: {notes: OnTriggerEnter OnTriggerExit}}");
    const Ref<GameObject> visitor = Make("SphereCollider: {}");
    // The two overlap during all three steps, but entering is told once; moving to x = 2 then
    // brings one report of leaving.
    Step(3);
    visitor->SetX(2);
    Step(3);
    EXPECT_EQ(TakeNotes(), "T.OnTriggerEnter T.OnTriggerExit ");
}

TEST_F(EngineTest, CamerasProjectBothWays) {
    const Ref<Camera> camera =
        Make("{position: [0, 21, -30], rotation: [35, 0, 0], Camera: {fieldOfView: 1.12}}")->Get<Camera>();
    const Vector3 pixel = camera->WorldToScreenPoint({0.2f, 0, 0});
    // The middle of the screen is at x = 568. At this distance one unit covers about 894 pixels,
    // so 0.2 units give about 179 pixels to the right.
    EXPECT_NEAR(pixel.x, 568 + 0.2f * 894, 1);
    // The point goes back in as it came out, depth included, since a pixel alone would fit a whole
    // line of points.
    EXPECT_AT(camera->ScreenToWorldPoint(pixel), {0.2f, 0, 0});
    // A zoom shows at once.
    camera->fieldOfView = 2.24f;
    // Half the screen's height is divided by half the height seen at distance 30, using the new
    // angle without a step in between.
    EXPECT_EQ(camera->PixelsPerUnit(30), Screen::Height() / 2.f / (30 * std::tan(2.24f * kRadiansPerDegree / 2)));
}

TEST_F(EngineTest, DownAndUpNeverComeInOneStep) {
    constexpr Key kKey{"SomeKey"};
    // Two full taps of a finger and a key are fed before a single step is taken. They must be
    // spread out, with down and up in separate steps and the second tap after the first.
    for (int tap = 0; tap < 2; ++tap) {
        Feed().TouchDown(77, {5, 5});
        Feed().TouchUp(77, {5, 5});
        Feed().SetKey(kKey, true);
        Feed().SetKey(kKey, false);
    }
    for (int step = 0; step < 5; ++step) {
        Step();
        // The finger fed as 77 is reported as 0, and its release also counts as mouse button 0
        // coming up.
        for (const Touch& touch : Input::Touches())
            Note(Concat(touch.phase == TouchPhase::Began ? "down" : "up", touch.fingerId));
        if (Input::GetKeyDown(kKey)) Note("key");
        if (Input::GetMouseButtonUp(0)) Note("mouse");
    }
    // Four steps use up the two taps, and the fifth adds nothing.
    EXPECT_EQ(TakeNotes(), "down0 key up0 mouse down0 key up0 mouse ");
}

// One press acts once: what spends it reads it as down, and everything after, this step and until its release, as up.
TEST_F(EngineTest, ASpentPressReadsAsUpUntilTheKeyGoesDownAgain) {
    constexpr Key kKey{"SomeKey"};
    // Writes the key's state as three places: went down in this step, is held, came up in this
    // step, with a dash where the answer is no.
    const auto read = [&] {
        return Concat(Input::GetKeyDown(kKey) ? "D" : "-", Input::GetKey(kKey) ? "H" : "-",
                      Input::GetKeyUp(kKey) ? "U" : "-", " ");
    };
    std::string seen;
    for (const bool spend : {false, true, false}) {
        Feed().SetKey(kKey, true);
        Step();
        seen += read();
        if (spend) Input::Spend(kKey);
        // Reads again in the same step. An unspent press still shows as DH-, a spent one as three
        // dashes.
        seen += read();
        Feed().SetKey(kKey, false);
        Step();
        // The release of a spent press is hidden as well, so no U is seen, and the third round
        // shows that the next press counts in full.
        seen += read();
    }
    EXPECT_EQ(seen, "DH- DH- --U DH- --- --- DH- DH- --U ");
}

}  // namespace
}  // namespace cinder
