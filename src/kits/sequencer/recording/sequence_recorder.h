#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// Fixes the length of a step while it exists, and saves each step as "<outputPath>/<number>.png" while it records.
class SequenceRecorder final : public Script {
public:
    static void Describe(ScriptType<SequenceRecorder>& type);

    /// Uses the scene's recorder, or makes one.
    static void StartRecording(std::string outputPath, int frameRate, int upscale);
    static void StopRecording();

    void BeginCapture() { isRecording = true; }
    void EndCapture() { isRecording = false; }
    void ResetCapture();
    void SetCaptureFrameRate(int rate) { captureFrameRate = Clamp(rate, 1, 60); }
    void SetUpscale(int factor) { upscale = Clamp(factor, 1, 8); }

private:
    void CaptureFrame();

    bool isRecording = false, recordOnStart = false;
    int frameNumber = 0, captureFrameRate = 60, upscale = 1;
    std::string outputPath;
    int earlierCaptureRate = 0;
};

/// The recorder, and the events that start and stop it.
void RegisterRecordingScripts(ScriptRegistry& registry);

}  // namespace cinder
