#pragma once

#include <array>

#include "platform/engine/maths.h"
#include "platform/engine/name.h"

namespace cinder {

/// What a page of the guide does with its pointer.
struct GuidePointer {
    enum Kind { Keep, Hide, AtTarget, AtPose };

    Kind kind = Keep;
    Tag tag;          ///< The target, unless it is found by
    ObjectName name;  ///< this.
    float angle = 0;
    Vector2 shift;  ///< Of the ring from its target; or the pose itself.
};

/// One page of the guide. Its text is the page of the same number.
struct GuideStep {
    enum class Change { Keep, Show, Hide };

    int clip = 0;  ///< The guide's own clip; 0 lets the last one play on.
    int next = 0;  ///< Where `Advance` leads; 0 stays.
    GuidePointer pointer;
    Change marker = Change::Keep, iconPanel = Change::Keep;
    SpriteName icon;
    ClipName iconClip;
    Message onShow;                    ///< To the stage state, as are
    std::array<Message, 2> onAdvance;  ///< these.
    bool endsChapter = false;
    int chapter = 0;         ///< The chapter that it begins, if any.
    bool iconFirst = false;  ///< Its icon changes before its pointer, not after.
};

/// Steps are numbered 1 to 56.
GuideStep GuideStepAt(int step);
/// The first step of section 1 to 8. The first three sections are the chapters.
int FirstGuideStep(int section);
bool StartsGuideSection(int step);

}  // namespace cinder
