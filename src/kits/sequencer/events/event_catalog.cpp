/*
 * Holds a fixed table of how events are presented to authors and offers it in two forms.
 * EventCatalog gives a view of the rows themselves, for code that wants the separate values, while
 * EventMenu joins the same rows into readable text. Both keep the order of the table and only read
 * it, so they need no preparation and can be called in any order.
 */
#include "kits/sequencer/events/event_catalog.h"

#include "platform/engine/error.h"

namespace cinder {
namespace {

// A row with three values keeps the default marker of true and is shown as a point in time, as
// FadeAudio is. A span has to say false as its fourth value, as BlendAnimation does. The kind is
// plain text that the compiler doesn't tie to a class, so renaming a class means changing its row
// by hand: PauseSequence here stands for PauseSequenceEvent. Moving a row moves its line in the
// menu text as well.
constexpr SequenceEventInfo kEvents[] = {
    {"BlendAnimation", "Blend Animation (Legacy)", "Animation (Legacy)/Blend Animation", false},
    {"BlendAnimationNoScrub", "Blend Animation No Scrub (Legacy)", "Animation (Legacy)/Blend Animation No Scrub"},
    {"PlayAdvancedAnimation", "Play Advanced Animation (Legacy)", "Animation (Legacy)/Play Animation Advanced", false},
    {"PlayAnimation", "Play Animation (Legacy)", "Animation (Legacy)/Play Animation", false},
    {"SetAnimatorBool", "Set Animator Bool", "Animation (State Machine)/Animator/Set Value/Bool"},
    {"SetAnimatorFloat", "Set Animator Float", "Animation (State Machine)/Animator/Set Value/Float"},
    {"SetAnimatorInteger", "Set Animator Integer", "Animation (State Machine)/Animator/Set Value/Integer"},
    {"SetAnimatorLayerWeight", "Set Layer Weight", "Animation (State Machine)/Animator/Set Layer Weight"},
    {"SetAnimatorSpeed", "Set Playback Speed", "Animation (State Machine)/Animator/Set Playback Speed"},
    {"ToggleApplyRootMotion", "Toggle Apply Root Motion",
     "Animation (State Machine)/Animator/Toggle Apply Root Motion"},
    {"ToggleStabilizeFeet", "Toggle Stabalize Feet", "Animation (State Machine)/Animator/Toggle Stabalize Feet"},
    {"FadeAudio", "Fade Audio", "Audio/Fade Audio"},
    {"PauseOrResumeAudio", "Pause Or Resume Audio", "Audio/Pause Or Resume Audio"},
    {"PlayAudio", "Play Audio", "Audio/Play Audio"},
    {"StopAudio", "Stop Audio", "Audio/Stop Audio"},
    {"DissolveTransition", "Dissolve Transition", "Camera/Transition/Dissolve", false},
    {"SetCullingMask", "Set Culling Mask", "Camera/Set Culling Mask"},
    {"DisplayImage", "Display Image", "Fullscreen/Display Image"},
    {"FadeScreen", "Fade Screen", "Fullscreen/Fade Screen"},
    {"PrintText", "Print Text", "Fullscreen/Print Text", false},
    {"SetAmbientLight", "Set Ambient Light", "Light/Set Ambient Light"},
    {"ToggleComponent", "Toggle Component", "Object/Toggle Component"},
    {"ToggleObject", "Toggle Object", "Object/Toggle Object"},
    {"ChangeColor", "Change Color", "Render/Change Objects Color"},
    {"ChangeTexture", "Change Texture", "Render/Change Objects Texture"},
    {"ToggleMeshRenderer", "Toggle Mesh Renderer", "Render/Toggle Mesh Renderer"},
    {"StartEmitter", "Start Emitter (Legacy)", "Particle System/Start Emitter"},
    {"StopEmitter", "Stop Emitter (Legacy)", "Particle System/Stop Emitter"},
    {"ApplyForce", "Apply Force", "Physics/Apply Force"},
    {"SleepRigidbody", "Sleep Rigid Body", "Physics/Sleep Rigid Body"},
    {"PauseSequence", "Pause Sequence", "Sequence/Pause Sequence"},
    {"PlaySequence", "Play Sequence", "Sequence/Play Sequence"},
    {"SetSequenceRate", "Set Sequence Playback Rate", "Sequence/Set Playback Rate"},
    {"SkipSequence", "Skip Sequence", "Sequence/Skip Sequence"},
    {"StopAndSkipSequence", "Stop and Skip sequencer", "Sequence/Stop And Skip"},
    {"StopSequence", "stop Sequence", "Sequence/Stop Sequence"},
    {"SendMessageBool", "Send Message (Bool)", "Signal/Send Message (Bool)"},
    {"SendMessage", "Send Message", "Signal/Send Message"},
    {"SendMessageFloat", "Send Message (Float)", "Signal/Send Message (Float)"},
    {"SendMessageInt", "Send Message (Int)", "Signal/Send Message (Int)"},
    {"SendMessageString", "Send Message (String)", "Signal/Send Message (String)"},
    {"SpawnPrefab", "Spawn Prefab", "Spawn/Spawn Prefab"},
    {"TimeScale", "Time Scale", "Time/Time Scale"},
    {"LoadLevelAdditive", "Load Level Additively", "Application/Load Level Additive"},
    {"LoadLevel", "Load Level", "Application/Load Level"},
    {"AttachToParent", "Attach Object To Parent", "Attach/Attach To Parent"},
    {"LookAtObject", "Look At Object", "Transform/Look At Object", false},
    {"MatchOrientation", "Match Objects Orientation", "Transform/Match Objects Orientation", false},
    {"ParentAndReset", "Parent and reset Transform", "Transform/Parent and reset Transform"},
    {"Rotate", "Rotate", "Transform/Rotate Object", false},
    {"WarpToObject", "Warp To Object", "Transform/Warp To Object"},
    {"StartRecording", "Start Recording", "Recording/Start Recording"},
    {"StopRecording", "Stop Recording", "Recording/Stop Recording"},
    {"DebugMessage", "Debug Message", "Debug/Log Message"},
};

}  // namespace

// Nothing is copied: the span points at the table, and the table's texts are literals. Both last
// as long as the program, so a caller may keep the span or any text from it. Its length follows
// the number of rows.
std::span<const SequenceEventInfo> EventCatalog() { return kEvents; }

// Each line begins with its line break instead of ending with one, so the text can follow directly
// after a heading and leaves no empty line at its end. The row for DissolveTransition becomes
// "DissolveTransition (a span): Dissolve Transition, in Camera/Transition/Dissolve", indented by
// two spaces.
std::string EventMenu() {
    std::string menu;
    for (const SequenceEventInfo& event : kEvents)
        menu += Concat("\n  ", event.kind, event.marker ? "" : " (a span)", ": ", event.displayName, ", in ",
                       event.menuPath);
    return menu;
}

}  // namespace cinder
