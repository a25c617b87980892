/*
 * Looks up or builds content by name and drops the result, since the lookup itself is the test.
 * Bad content shows up as a logged error or as an exception, which the loop helper logs before
 * going on to the next name. Nothing is returned, so the log alone tells the outcome. Scenes are
 * loaded and stepped before the prefabs are built, so no scene load comes between the prefabs and
 * their shared parent.
 */
#include "platform/audio/sound.h"
#include "platform/bones/rig.h"
#include "platform/content/catalog.h"
#include "platform/content/texts.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "playtest/commands.h"

namespace cinder {
namespace {

template <class F>
void ForEach(const std::vector<std::string>& names, F check) {
    for (const std::string& name : names) {
        try {
            check(name);
        } catch (const std::exception& error) {
            // Logs the message without the name, so the exception has to say what it is about.
            Log::Error(error.what());
        }
    }
}

template <class F>
void ForEachEntry(std::string_view kind, F check) {
    ForEach(Catalog::Of(kind).Names(), check);
}

void CheckDeclaredNames() {
    // A kind without a row here passes unchecked.
    constexpr std::pair<NameKind, const char*> kCatalogs[] = {{NameKind::Prefab, "prefabs"},
                                                              {NameKind::Scene, "scenes"},
                                                              {NameKind::Sound, "sounds"},
                                                              {NameKind::Sprite, "art"}};
    for (const auto& declared : Registry().DeclaredNames())
        for (const auto& [kind, catalog] : kCatalogs)
            if (declared.kind == kind && !Catalog::Of(catalog).HasOrNumbered(declared.text))
                Log::Error("the code names '", declared.text, "', which is not among the ", catalog);
}

void CheckFigure(const std::string& name) {
    Rig* rig = Rig::Find(name);
    // A figure with no rig is skipped, not reported.
    if (!rig) return;
    for (const Bone& bone : rig->GetSkeleton().Bones()) rig->Part(bone.name);
    for (const ClipName clip : rig->ClipNames()) rig->FindClip(clip);
}

}  // namespace

void CheckContent(Playthrough& game) {
    CheckDeclaredNames();
    ForEach(Texts::Tables(), [](const std::string& table) { Texts::Check(table); });
    ForEachEntry("sounds", [](const std::string& name) { FindSound(SoundId::From(name)); });
    ForEachEntry("art", [](const std::string& name) { Shared<Art>().Find(SpriteName::From(name)); });
    ForEachEntry("figures", CheckFigure);
    ForEachEntry("clips", [](const std::string& name) { Reader(Catalog::Of("clips").Get(name)).As<ObjectClip>(); });
    ForEachEntry("scenes", [&game](const std::string& name) {
        // An exception in any of these steps ends this scene's check, and the next scene is
        // loaded.
        constexpr int kStepsToStart = 3;
        game.Load(SceneName::From(name));
        for (int step = 0; step < kStepsToStart; ++step) game.Step();
    });

    // Under a sleeping parent a prefab is read in full but does not run, so it needs no scene of its own.
    const Ref<GameObject> shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    ForEachEntry("prefabs", [shelf](const std::string& name) { Instantiate(PrefabName::From(name), shelf); });
}

}  // namespace cinder
