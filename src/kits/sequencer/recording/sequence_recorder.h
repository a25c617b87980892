#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// Fixes the length of a step from when it first runs, and saves each step as "<outputPath>/<number>.png" while it
/// records. The length stays fixed after it has gone.
class SequenceRecorder final : public Script {
public:
    static void Describe(ScriptType<SequenceRecorder>& type);

    /// The scene's recorder, or a new one.
    static SequenceRecorder& FindOrCreateRecorder();
    static void StartRecording(std::string outputPath, int frameRate, int upscale);
    /// Takes the recorder's object away; where there was none, one is made and taken away.
    static void StopRecording();

    void BeginCapture() { isRecording = true; }
    void EndCapture() { isRecording = false; }
    void ResetCapture();
    void SetCaptureFrameRate(int rate) { captureFrameRate = Clamp(rate, 1, 60); }
    void SetUpscale(int factor) { upscale = Clamp(factor, 1, 8); }
    void SetOutputPath(std::string path) { outputPath = std::move(path); }
    void SetRecordOnStart(bool record) { recordOnStart = record; }

private:
    void CaptureFrame();

    bool isRecording = false, recordOnStart = false;
    int frameNumber = 0, captureFrameRate = 60, upscale = 1;
    std::string outputPath;
};

/// The recorder, and the events that start and stop it.
void RegisterRecordingScripts(ScriptRegistry& registry);

}  // namespace cinder
