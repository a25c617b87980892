#pragma once

#include <vector>

#include "platform/engine/script.h"

namespace cinder {

class BoneAnimation;

enum class PopupKind { Spark, Puff, Points };
constexpr const char* EnumNames(PopupKind) { return "Spark Puff Points"; }

/// Switches the figure on and poses the clip at once, so that no frame shows the pose it was hidden in.
void ShowPlaying(BoneAnimation& animator, ClipName clip);

/// A pooled effect: plays one of its clips, and hides at that clip's end trigger.
class BonePopup : public Script {
public:
    static void Describe(ScriptType<BonePopup>& type);

    /// A `facing` above 0 mirrors it.
    void Show(int facing, Vector3 place);
    void Hide() { Object()->SetActive(false); }
    bool IsShown() const { return Object()->IsActiveSelf(); }

    PopupKind kind = PopupKind::Spark;

protected:
    Ref<BoneAnimation> animator;
    Vector3 position;  ///< Where it was shown.

private:
    int clipVariants = 1;
};

/// Shows a number with one bone per digit.
class BoneNumberDisplay final : public BonePopup {
public:
    static void Describe(ScriptType<BoneNumberDisplay>& type);

    int CurrentValue() const { return value; }
    /// Clamps to what the digits can show.
    void SetNumber(int number);
    /// The same, with a bump.
    void ShowNumber(int number);

private:
    bool centered = false;
    float digitSpacing = 0;
    int digitCount = 1;
    int value = 0;
};

/// Makes its popups at the start and hands out free ones.
class BonePopupPool final : public Script {
public:
    static void Describe(ScriptType<BonePopupPool>& type);

    /// Shows nothing if no popup of the kind is free. Only a number display uses `number`.
    void Show(PopupKind kind, int facing, Vector3 position, int number = 0);
    void HideAll();

private:
    struct Stock {
        void Read(Reader& reader);

        PrefabName prefab;
        int count = 0;
    };

    void Start();

    std::vector<Stock> stock;
    float frontDepth = 0;  ///< The z of sparks and puffs.
    std::vector<Ref<BonePopup>> items;
};

}  // namespace cinder
