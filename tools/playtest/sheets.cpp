/*
 * Draws a labelled contact sheet of figures, clips and art, and saves it as one picture. Each
 * subject is recorded as a list of quads, measured, scaled to fit its cell and appended to the
 * page's own list below its label. A subject that names a figure exactly gives that figure and
 * film strips of its clips; other text is matched against figure and art names. Cells must be
 * added before the save, since the page's height grows with them.
 */
#include <deque>

#include "host/canvas.h"
#include "platform/bones/bone_animation.h"
#include "platform/bones/rig.h"
#include "platform/content/catalog.h"
#include "platform/sprites/text_layout.h"
#include "playtest/pictures.h"

namespace cinder {
namespace {

constexpr float kPageWidth = 1600, kLabelHeight = 18, kGap = 8;
constexpr Color kPage{0.3f, 0.31f, 0.43f, 1};
constexpr float kEverywhere = 1e6f;

/// Quads in a drawing's own pixels.
using Quads = std::vector<Quad>;

template <class Draw>
Quads Record(Draw draw) {
    // The drawing is recorded 8192 pixels right and down, then moved back, so parts left of or
    // above its origin still fall inside the list's area. A corner meant for (-50, 20) is recorded
    // at (8142, 8212) and returned as (-50, 20).
    DrawList list{{2 * kEverywhere, 2 * kEverywhere}};
    Painter painter(list);
    constexpr float kOnScreen = 8192;
    painter.toScreen = Affine::Move(kOnScreen, kOnScreen);
    draw(painter);
    for (Quad& quad : list.quads) quad.toScreen = Affine::Move(-kOnScreen, -kOnScreen) * quad.toScreen;
    return list.quads;
}

Box BoundsOf(const Quads& quads) {
    // An empty drawing gets a box of one pixel, because the page divides by the width and height.
    if (quads.empty()) return {0, 0, 1, 1};
    Vector2 low{kEverywhere, kEverywhere}, high = -low;
    for (const Quad& quad : quads) {
        // Corners are measured after the quad's own transform, so turned and scaled parts count at
        // their real extent.
        for (const Vector2 corner : Corners(quad.part)) {
            const Vector2 point = quad.toScreen(corner);
            low = {Min(low.x, point.x), Min(low.y, point.y)};
            high = {Max(high.x, point.x), Max(high.y, point.y)};
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void Append(Quads& to, const Quads& quads, const Affine& place) {
    for (Quad quad : quads) {
        quad.toScreen = place * quad.toScreen;
        to.push_back(quad);
    }
}

/// Lays labelled cells out like words on a page.
class Page {
public:
    /// The cell is shrunk if it would be larger than `room`.
    void Add(const std::string& label, const Quads& quads, float scale, Vector2 room) {
        // A quad refers to its picture by pointer, so each label's layout is kept until the page
        // is saved. A deque can grow without moving the layouts already in it.
        TextLayout& text = labels.emplace_back();
        text.Set(label, {});
        const float textScale = kLabelHeight / kLineHeight;
        const Box box = BoundsOf(quads);
        // The tightest limit wins: a box of 800 by 400 at scale 1.5 in a room of 600 by 400 takes
        // min(1.5, 0.75, 1) and becomes 600 by 300.
        scale = std::min({scale, room.x / box.width, room.y / box.height});
        const float width = Max(box.width * scale, text.Bounds({}).width * textScale) + kGap;
        // A cell that would cross the right edge starts a new row under the tallest cell so far;
        // `bottom` already includes the gap.
        if (pen.x + width > kPageWidth) pen = {kGap, bottom};
        // Read from right to left: the box's corner goes to the origin, is scaled there, then
        // moves to the pen, one label height down.
        Append(list.quads, quads,
               Affine::Move(pen.x, pen.y + kLabelHeight) * Affine::Scale(scale, scale) *
                   Affine::Move(-box.left, -box.top));
        Append(list.quads,
               Record([&](Painter& painter) { text.Draw(painter, Affine::Scale(textScale, textScale), {}, kWhite); }),
               Affine::Move(pen.x, pen.y));
        bottom = Max(bottom, pen.y + kLabelHeight + box.height * scale + kGap);
        pen.x += width;
    }

    void Save(const std::string& path) {
        if (labels.empty()) throw Error("no figure, drawing or clip matches");
        list.size = {kPageWidth, bottom};
        list.background = kPage;
        SavePng(Canvas().Draw(list), path);
    }

private:
    DrawList list;
    std::deque<TextLayout> labels;
    Vector2 pen{kGap, kGap};
    float bottom = 0;
};

Ref<BoneAnimation> MakePuppet(const std::string& figure) {
    const Ref<GameObject> object = GameObject::Create(figure);
    object->Add<Figure>()->SetField("figure", figure.c_str());
    return object->Add<BoneAnimation>();
}

Quads Snapshot(Ref<BoneAnimation> puppet) {
    return Record([&](Painter& painter) { puppet->GetFigure()->Draw(painter); });
}

/// A few keys are shown as they are, since even steps would miss a quick blow.
std::vector<float> TimesToShow(const BoneClip& clip) {
    std::vector<float> times;
    for (const BoneClip::Key& key : clip.keys) times.push_back(key.time);
    // With two keys or fewer the clip's start, middle and end are shown, so a length of 0.8 gives
    // 0, 0.4 and 0.8.
    if (times.size() > 2) return times;
    return {0, clip.length / 2, clip.length};
}

Quads FilmStrip(Ref<BoneAnimation> puppet, ClipName name, const BoneClip& clip) {
    Quads strip;
    float left = 0;
    puppet->Play(name, PlayMode::StopAll);
    // The last time shown can be the clip's full length, where a looping clip would wrap round to
    // its first pose.
    puppet->State(name).wrapMode = WrapMode::Hold;
    for (const float time : TimesToShow(clip)) {
        puppet->State(name).time = time;
        puppet->Sample();
        const Quads frame = Snapshot(puppet);
        const Box box = BoundsOf(frame);
        // Only the horizontal position is changed, so all frames keep one ground level and a jump
        // still shows as height. Frames 100 and 120 wide start at 0 and 100.
        Append(strip, frame, Affine::Move(left - box.left, 0));
        left += box.width;
    }
    const Picture& solid = Shared<Art>().Find(SpriteName("Solid"))->picture;
    const Affine ground =
        Affine::Scale(left / solid.box.width, 2 / solid.box.height) * Affine::Move(-solid.box.left, 0);
    // `left` is now the width of the whole strip, and the ground line spans it. It goes in first
    // so that the frames are drawn over it.
    strip.insert(strip.begin(), {&solid, solid.box, ground, kBlack.WithAlpha(0.4f), Blend::Normal});
    return strip;
}

void AddClips(Page& page, const std::string& figure, const std::vector<std::string>& wanted) {
    const Ref<BoneAnimation> puppet = MakePuppet(figure);
    Rig* rig = puppet->GetFigure()->GetRig();
    if (!rig) return;
    // The same puppet serves the still and the strips, so bones made visible here can show in
    // both.
    for (const Bone& bone : rig->GetSkeleton().Bones()) puppet->SetBoneVisible(bone.name, true);
    page.Add(figure, Snapshot(puppet), 1.5f, {600, 400});
    // The library that every humanoid inherits would bury a figure's own clips.
    const Node& library = Catalog::Of("figures").Get("Humanoid").At("clips");
    const Node* own = Catalog::Of("figures").Get(figure).Find("clips");
    for (const ClipName name : rig->ClipNames()) {
        const Node* shared = library.Find(name.Text());
        // A clip counts as inherited when the figure's entry names the same file as the library's;
        // one replaced by a file of its own does not.
        const bool inherited =
            figure != "Humanoid" && shared && std::string_view(shared->file) == own->At(name.Text()).file;
        const auto inName = [name](const std::string& text) { return name.Text().find(text) != std::string::npos; };
        // Without wanted texts, inherited clips are left out. With them, a clip is kept if its
        // name contains at least one, inherited or not.
        if (wanted.empty() ? inherited : std::ranges::none_of(wanted, inName)) continue;
        // The room leaves a strip at most 1576 wide; with its gap and the left margin it ends at
        // 1592, inside the page.
        if (const BoneClip* clip = rig->FindClip(name))
            page.Add(Concat(name, "  ", std::round(clip->length * 100) / 100, " s"), FilmStrip(puppet, name, *clip),
                     0.5f, {kPageWidth - 3 * kGap, 200});
    }
}

std::vector<std::string> Matches(std::string_view kind, const std::string& text) {
    // The catalog's own answer for the text comes first, then other names containing it; the count
    // keeps a name from being listed twice.
    std::vector<std::string> names = Catalog::Of(kind).Names(text);
    for (const std::string& name : Catalog::Of(kind).Names())
        if (name.find(text) != std::string::npos && std::ranges::count(names, name) == 0) names.push_back(name);
    return names;
}

}  // namespace

// `clips` matters only when the subject is exactly a figure's name. Otherwise matching figures
// come before matching art, and if nothing was added the save throws.
void DrawSheet(const std::string& subject, const std::vector<std::string>& clips, const std::string& path) {
    Page page;
    if (Catalog::Of("figures").Has(subject)) {
        AddClips(page, subject, clips);
    } else {
        for (const std::string& name : Matches("figures", subject))
            page.Add(name, Snapshot(MakePuppet(name)), 1.25f, {500, 400});
        for (const std::string& name : Matches("art", subject))
            if (const Drawing* drawing = Shared<Art>().Find(SpriteName::From(name)))
                page.Add(name, Record([&](Painter& painter) { painter.Add(drawing->picture, {}, kWhite); }), 1,
                         {780, 400});
    }
    page.Save(path);
}

}  // namespace cinder
