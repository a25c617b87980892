/*
 * Plays small scenes, quits, starts the game anew and compares what the save components brought
 * back or wrote. Launch first ends the running game, so a second Launch of the same scene both
 * triggers the saving at quit and loads the result. Files in the save folder carry the state
 * across, and objects have to be looked up again afterwards. One test instead compares a manager's
 * bytes with records built by hand.
 */
#include "kits/save/scene/auto_save_manager.h"
#include "kits/save/scene/member_accessors.h"
#include "kits/save/scene/saved_components.h"
#include "kits/save/scene/saved_object_registry.h"
#include "platform/engine/application_pause.h"
#include "save_test.h"

namespace cinder {
namespace {

using std::string;

string Text(const string& text) { return BodyOf(text); }
// The length is four more than the content, the size of the length itself: 10 bytes of content are
// announced as 14.
string Record(const string& id, const string& content) {
    return Text(id) + BodyOf(static_cast<int>(content.size()) + 4) + content;
}

class SceneSave : public SaveTest {
protected:
    /// Starts the game anew in a scene of these objects.
    void Launch(const string& objects) {
        Relaunch();
        AddContent("prefabs", R"(
Cart:
  AutoSaveObject: {prefabId: cart, saveObject: true}
  children: {Wheel: {AutoSaveObject: {prefabId: wheel, saveObject: true}}}
)");
        AddContent("scenes", "Yard:\n children:" + objects);
        Load("Yard");
    }

    static Ref<GameObject> Named(const char* path) { return Require(ObjectName::From(path)); }
    static int CountNamed(std::string_view name) {
        return std::ranges::count(AllObjects(), name, [](GameObject* object) { return object->GetName().Text(); });
    }
};

TEST_F(SceneSave, ObjectsComeBackAsTheyWereAtQuit) {
    const string yard = R"(
  Manager:
    AutoSavePrefabCatalogue: {prefabs: [Cart]}
    AutoSaveManager: {prefabCatalogue: ., sceneObjects: [Shed, Crate, Post], encrypt: true, encryptionPassword: pw}
  Shed: {AutoSaveObject: {id: shed}}
  Crate: {AutoSaveObject: {id: crate, saveObject: true}}
  Post: {AutoSaveObject: {id: post}}
)";
    Launch(yard);
    Ref<GameObject> crate = Named("Crate");
    crate->SetParent(Named("Shed"));
    crate->SetLocalPosition({1, 2, 3});
    crate->SetName(ObjectName::From("Box"));
    crate->SetTag(Tag::From("Heavy"));
    crate->SetLayer(9);
    crate->Add<SphereCollider>()->radius = 4;
    crate->SetActive(false);
    Named("Post")->SetLocalPosition(kUp);
    Instantiate(PrefabName::From("Cart"), kRight);
    Named("Cart/Wheel")->SetLocalPosition(kDown);

    Launch(yard);
    crate = Named("Shed")->FindChild(ObjectName::From("Box"));
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(crate->GetTag().Text() == "Heavy" && crate->Layer() == 9 && !crate->IsActiveSelf());
    EXPECT_EQ(crate->Get<SphereCollider>()->radius, 4);
    EXPECT_EQ(Named("Post")->LocalPosition(), Vector3{}) << "it was not chosen";
    EXPECT_EQ(Named("Cart/Wheel")->Position(), kRight + kDown);

    const Ref<AutoSaveManager> manager = AutoSaveManager::Instance();
    const Ref<GameObject> cart = Named("Cart");
    // Loading over a running scene must not double the instances. The first round keeps the same
    // cart; the second replaces it, so the old reference becomes null. Both end with one cart and
    // one wheel.
    for (bool destroyFirst : {false, true}) {
        manager->destroyPrefabInstancesBeforeLoad = destroyFirst;
        manager->Load();
        Step();
        EXPECT_EQ(CountNamed("Cart") + CountNamed("Wheel"), 2);
        EXPECT_EQ(!cart, destroyFirst);
    }
}

TEST_F(SceneSave, EachEventSavesOnlyWhenChosen) {
    const std::pair<string, std::function<void()>> events[] = {
        {"pause", [] { Application::NotifyPaused(true); }},
        {"destroy", [&] { Named("Manager")->Destroy(), Step(); }},
        {"quit", [&] { Relaunch(); }},
    };
    // Nine pairs, of which four leave a file: the three where the event is the chosen one, and a
    // quit with destroy chosen, as quitting destroys the manager too.
    for (const auto& [chosen, unused] : events) {
        for (const auto& [name, fire] : events) {
            Launch("\n  Manager: {AutoSaveManager: {saveEvent: " + chosen + "}}");
            // Launch has just quit the previous round's game, which may have written the file.
            SaveApi::Delete("scenes.save");
            fire();
            const bool quitDestroys = name == "quit" && chosen == "destroy";
            EXPECT_EQ(OnDisk("scenes.save"), name == chosen || quitDestroys) << chosen << " on " << name;
        }
    }
}

TEST_F(SceneSave, NewObjectsTakeIdsFromAManagerOnlyWhileItIsOn) {
    Launch("\n  Manager: {AutoSaveManager: {}}\n  Loose: {AutoSaveObject: {}}");
    EXPECT_TRUE(Named("Loose")->Get<AutoSaveObject>()->id.empty()) << "neither an id nor a prefab id";
    // The id is read straight after instantiation, with no step between, so it has to be given by
    // then.
    const auto cart = [] { return Instantiate(PrefabName::From("Cart"))->Get<AutoSaveObject>(); };
    const Ref<AutoSaveObject> first = cart();
    EXPECT_EQ(first->id.size(), 22u);
    EXPECT_EQ(AutoSaveManager::Instance()->GetById(first->id), first);

    const Ref<GameObject> manager = Named("Manager");
    manager->SetActive(false);
    EXPECT_FALSE(AutoSaveManager::Instance());
    EXPECT_TRUE(cart()->id.empty());
    manager->SetActive(true);
    EXPECT_FALSE(cart()->id.empty());
}

TEST_F(SceneSave, ChosenMembersAreExactlyTheseRecords) {
    Launch(R"(
  Manager: {AutoSaveManager: {sceneObjects: [Crate]}}
  Crate:
    position: [1, 2, 3]
    AutoSaveObject:
      id: crate
      saveObject: true
      layerSelected: true
      componentEntries: [{name: Transform, selected: true, childIds: [localPosition, row, pile, names]}]
      members:
        - {name: localPosition, selected: true, childIds: [x, y]}
        - {name: x}
        - {name: y, selected: true}
        - {name: row, selected: true}
        - {name: pile, selected: true}
        - {name: names, selected: true}
)");
    // Lives outside the scene. The accessors below ignore the object they are asked about and
    // return a reference into this, so saving reads it and loading writes it. Each lambda holds a
    // copy of the shared pointer, which keeps it alive.
    struct Extras {
        std::vector<int> row{7};
        std::stack<int> pile{{1, 2}};
        std::map<string, int> names{{"a", 1}};
    };
    const auto extras = std::make_shared<Extras>();
    const auto addMember = [&](const char* name, auto field) {
        Shared<MemberAccessors>().Field<Ref<GameObject>>(
            name, [=](Ref<GameObject>) -> auto& { return *extras.*field; });
    };
    addMember("row", &Extras::row);
    addMember("pile", &Extras::pile);
    addMember("names", &Extras::names);

    const auto hash = [](std::u16string_view name) { return BodyOf(SaveType::NameHash(name)); };
    const string value = Text("data"), members = Text("members"), ints = hash(u"System.Int32");
    // Built from the inside out, since each record's length covers all that it encloses: y lies in
    // localPosition, which lies in Transform. x is left out because it is not selected.
    const string y = Record("y", Hex("7C") + hash(u"System.Single") + value + BodyOf(2.f));
    // The pile is written from the top: 1 was put in first, then 2, so the list is 2, 1.
    const string transform = Hex("7C 76 FA 7A 09") + members +
                             Record("localPosition", Hex("7C 46 DC 66 EC") + members + y) +
                             Record("row", Hex("51") + ints + value + BodyOf(1) + BodyOf(0) + BodyOf(7)) +
                             Record("pile", Hex("56") + ints + value + BodyOf(std::list{2, 1})) +
                             Record("names", Hex("52") + hash(u"System.String") + ints + value + BodyOf(extras->names));
    const auto scene = [](const string& components) {
        return Record("crate", Hex("00 00 00 00 00") + BodyOf(0) + components) + Text("none");
    };
    const Ref<AutoSaveManager> manager = AutoSaveManager::Instance();
    EXPECT_EQ(BodyOf(manager), scene(Record("Transform", transform)));

    *extras = {{}, {}, {}};
    // Only y is in the bytes, so x and z keep their 9 and y returns to 2.
    Named("Crate")->SetLocalPosition({9, 9, 9});
    // A record with an unknown type comes before Transform, and one with an unknown member name
    // ends it. The reader has to pass over both and still restore the rest.
    const string unknownHash = Record("lost", Hex("7C 01 02 03 04") + value + "anything");
    const string unknownMember = Record("lost", Hex("7C") + ints + value + BodyOf(1));
    SaveReader(scene(unknownHash + Record("Transform", transform + unknownMember))).ReadInto(manager);
    EXPECT_EQ(Named("Crate")->LocalPosition(), (Vector3{9, 2, 9}));
    const Extras original;
    EXPECT_TRUE(extras->row == original.row && extras->pile == original.pile && extras->names == original.names);
}

TEST_F(SceneSave, OneObjectKeepsItselfUnderItsFirstName) {
    // The name looks like a path with settings, yet has to serve as a plain name.
    const string saver = R"(
  Lamp:
    name: "a?location=ram&b"
    SaveSceneObject: {savePosition: true, saveMesh: true, saveBoxCollider: true, saveMeshCollider: true, loadOnStart: true}
)";
    Launch(saver +
           "    position: [1, 2, 3]\n    scale: 2\n    BoxCollider: {size: 5}\n    MeshFilter: {triangles: [0, 1, 2]}");
    Named("a?location=ram&b")->SetName(ObjectName::From("Renamed"));
    // A save falls due at about 20 seconds: no file yet at 19.9, but one at 20.1.
    Wait(19.9f);
    EXPECT_FALSE(OnDisk("objects.save"));
    Wait(0.2f);
    // Four kinds are chosen, but the lamp has no MeshCollider, so three tags are written.
    EXPECT_EQ(SaveApi::ListTags("objects.save").size(), 3u);
    // Moved after that save, so the 4 can only come back from another one at quit.
    Named("Renamed")->SetLocalX(4);

    // This time the scene gives no position, scale, box or mesh, so what is found came from the
    // file. The scale was not chosen and stays one.
    Launch(saver);
    const Ref<GameObject> lamp = Named("a?location=ram&b");
    EXPECT_EQ(lamp->Position(), (Vector3{4, 2, 3}));
    EXPECT_EQ(lamp->LocalScale(), kOne);
    EXPECT_EQ(lamp->Get<BoxCollider>()->size, kOne * 5);
    EXPECT_EQ(lamp->Get<MeshFilter>()->mesh->vertices.size(), 3u);
}

TEST_F(SceneSave, TheCopiesExampleKeepsWhatWasThereAtThePause) {
    const Vector2 add{100, Screen::Height() - 50.f}, clear{100, Screen::Height() - 150.f};
    Load("SaveCopiesExample");
    Tap(add);
    Tap(add);
    const Vector3 position = Named("Buoy")->Position();
    Application::NotifyPaused(true);
    // Comes after the pause and is expected to be lost: two buoys return, not three, so quitting
    // does not save here.
    Tap(add);
    Relaunch();
    Load("SaveCopiesExample");
    EXPECT_EQ(CountNamed("Buoy"), 2);
    EXPECT_EQ(Named("Buoy")->Position(), position);
    Tap(clear);
    EXPECT_EQ(CountNamed("Buoy"), 0);
    EXPECT_FALSE(OnDisk("buoys.save"));
}

TEST_F(SceneSave, TheRandomExampleSavesAfterObjectsWereDestroyed) {
    const auto spawned = [] { return CountNamed("Buoy") + CountNamed("Sextant"); };
    Load("SaveRandomExample");
    for (int second = 0; second < 30; ++second) {
        Wait(1);
        ASSERT_LE(spawned(), 10);
    }
    const int count = spawned();
    // Guards the premise: more ids were given out than objects are left, so some were destroyed on
    // the way.
    ASSERT_GT(SavedObjectRegistry::NextId(), count + 2);
    const Vector3 scale = Named("Left")->LocalScale();
    Relaunch();
    Load("SaveRandomExample");
    EXPECT_EQ(spawned(), count);
    EXPECT_EQ(Named("Left")->LocalScale(), scale);
}

}  // namespace
}  // namespace cinder
