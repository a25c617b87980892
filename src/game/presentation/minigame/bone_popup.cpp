/*
 * Plays short pooled effects and draws numbers with one bone per digit. A pool fills itself at its
 * start, then lends the first hidden popup of the wanted kind. A popup's active flag is the only
 * record of whether it is free, so the end trigger that hides it also returns it. Number displays
 * work in the pool or alone, and center on the position kept by their base class.
 */
#include "game/presentation/minigame/bone_popup.h"

#include "game/names/mini_game.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

// Nine nines still fit a 32-bit int; with ten, std::stoi in SetNumber would throw.
constexpr int kMostDigits = 9;
/// Each stands after that many digits from the right.
constexpr std::pair<ObjectName, int> kSeparators[] = {{object::SeparatorBone1, 3}, {object::SeparatorBone2, 6}};

}  // namespace

void ShowPlaying(BoneAnimation& animator, ClipName clip) {
    animator.Object()->SetActive(true);
    animator.Play(clip);
    animator.Sample();
}

void BonePopup::Describe(ScriptType<BonePopup>& type) {
    type.Field("kind", &BonePopup::kind);
    type.Field("clipVariants", &BonePopup::clipVariants);
    type.On(msg::Awake, [](BonePopup& self) {
        self.animator = self.Get<BoneAnimation>();
        // A display that is never passed through Show still needs a base for centering, so its own
        // placement serves.
        self.position = self.Position();
    });
    type.On(msg::PopupEndTriggerTag, &BonePopup::Hide);
}

void BonePopup::Show(int facing, Vector3 place) {
    position = place;
    SetPosition(place);
    SetLocalScale({facing > 0 ? -1.f : 1.f, 1, 1});
    ShowPlaying(*animator, clip::PopupClipPrefix.Numbered(Random::Range(0, clipVariants)));
}

void BoneNumberDisplay::Describe(ScriptType<BoneNumberDisplay>& type) {
    type.Include<BonePopup>();
    type.Field("centered", &BoneNumberDisplay::centered);
    type.Field("digitSpacing", &BoneNumberDisplay::digitSpacing);
    type.Field("digitCount", &BoneNumberDisplay::digitCount);
}

void BoneNumberDisplay::SetNumber(int number) {
    if (digitCount < 1 || digitCount > kMostDigits) throw Error(Concat("digitCount must be 1 to ", kMostDigits));
    // With digitCount 3, 1234 becomes 999 and -5 becomes 0.
    value = Clamp(number, 0, std::stoi(std::string(digitCount, '9')));
    const std::string text = Concat(value);
    const int shown = static_cast<int>(text.size());
    // Place 0 is the rightmost digit: with digitCount 3, 42 gives place 0 the '2' and place 1 the
    // '4', and hides place 2, so no leading zeros appear.
    for (int place = 0; place < digitCount; ++place) {
        const ObjectName bone = object::DigitNamePrefix.Numbered(place);
        animator->SetBoneVisible(bone, place < shown);
        // Each digit wears its own drawing: one swap, not a ten-frame clip posed per digit.
        if (place < shown) animator->SwapArt(bone, sprite::BoneDigit.Numbered(text[shown - 1 - place] - '0'));
    }
    // The first separator needs a fourth shown digit: 999 hides it, 1000 shows it.
    for (const auto& [bone, after] : kSeparators)
        if (digitCount > after) animator->SetBoneVisible(bone, shown > after);
    // Offsets from the kept position, not the current one, so repeated calls do not add up: three
    // digits at spacing 20 sit 30 to the right of it.
    if (centered) SetPosition(position + kRight * (digitSpacing * static_cast<float>(shown) / 2));
}

void BoneNumberDisplay::ShowNumber(int number) {
    animator->Play(clip::NumberBumpClip);
    SetNumber(number);
}

void BonePopupPool::Stock::Read(Reader& reader) {
    reader.Field("prefab", prefab);
    reader.Field("count", count);
}

void BonePopupPool::Describe(ScriptType<BonePopupPool>& type) {
    type.Field("stock", &BonePopupPool::stock);
    type.Field("frontDepth", &BonePopupPool::frontDepth);
    type.On(msg::Start, &BonePopupPool::Start);
}

void BonePopupPool::Start() {
    for (const auto& [prefab, count] : stock)
        for (int i = 0; i < count; ++i) items.push_back(Instantiate(prefab, Object())->Get<BonePopup>());
    HideAll();
}

void BonePopupPool::Show(PopupKind kind, int facing, Vector3 position, int number) {
    for (const Ref<BonePopup>& item : items) {
        if (item->IsShown() || item->kind != kind) continue;
        item->Show(facing, kind == PopupKind::Points ? position : position.WithZ(frontDepth));
        // Comes after Show, which sets the position that SetNumber centers on.
        if (const Ref<BoneNumberDisplay> display = item.As<BoneNumberDisplay>()) display->SetNumber(number);
        return;
    }
}

void BonePopupPool::HideAll() {
    for (const Ref<BonePopup>& item : items) item->Hide();
}

}  // namespace cinder
