#include "kits/sequencer/recording/sequence_recorder.h"

#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/hierarchy.h"
#include "kits/sequencer/recording/recording_settings.h"
#include "platform/engine/clock.h"
#include "platform/services/screenshots.h"

namespace cinder {
namespace {

class StartRecordingEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<StartRecordingEvent>& type) { type.Include<SequenceEventBase>(); }

    void Fire() override {
        using namespace RecordingSettings;
        // In this order, so that settings never saved store their defaults in it.
        std::string folder = kOutputFolder.Get();
        const int frameRate = CaptureFrameRateValue();
        SequenceRecorder::StartRecording(std::move(folder), frameRate, UpscaleFactor());
    }
};

class StopRecordingEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<StopRecordingEvent>& type) { type.Include<SequenceEventBase>(); }

    void Fire() override { SequenceRecorder::StopRecording(); }
};

}  // namespace

void SequenceRecorder::Describe(ScriptType<SequenceRecorder>& type) {
    using Self = SequenceRecorder;
    type.Field("recordOnStart", &Self::recordOnStart);
    type.Field("outputPath", &Self::outputPath);
    type.Property(
        "captureFrameRate", [](Self& self) { return self.captureFrameRate; }, &Self::SetCaptureFrameRate);
    type.Property(
        "upscale", [](Self& self) { return self.upscale; }, &Self::SetUpscale);
    type.On(msg::Start, [](Self& self) {
        self.frameNumber = 0;
        self.isRecording = self.recordOnStart;
    });
    type.On(msg::Update, &Self::CaptureFrame);
}

SequenceRecorder& SequenceRecorder::FindOrCreateRecorder() {
    const auto existing = FindAll<SequenceRecorder>();
    return existing.empty() ? *GameObject::Create("Recorder")->Add<SequenceRecorder>() : *existing[0];
}

void SequenceRecorder::StartRecording(std::string outputPath, int frameRate, int upscale) {
    SequenceRecorder& recorder = FindOrCreateRecorder();
    recorder.isRecording = recorder.recordOnStart = true;
    recorder.outputPath = std::move(outputPath);
    recorder.SetCaptureFrameRate(frameRate);
    recorder.SetUpscale(upscale);
}

// With no recorder in the scene it makes one and removes it at once, so none is left behind either way.
void SequenceRecorder::StopRecording() { Discard(*FindOrCreateRecorder().Object()); }

void SequenceRecorder::ResetCapture() {
    isRecording = false;
    frameNumber = 0;
}

void SequenceRecorder::CaptureFrame() {
    Time::SetCaptureRate(captureFrameRate);
    if (!isRecording) return;
    // Without a path the frames go to the working folder: "/0.png" would write into the root (input handled unsafely).
    Shared<Screenshots>().Capture(Concat(outputPath.empty() ? "." : outputPath, '/', frameNumber++, ".png"), upscale);
}

void RegisterRecordingScripts(ScriptRegistry& registry) {
    registry.Add<SequenceRecorder, StartRecordingEvent, StopRecordingEvent>();
}

}  // namespace cinder
