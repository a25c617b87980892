#include "host/speaker.h"

#include <dlfcn.h>

#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

constexpr Uint16 kDeviceSamples = 512;
// In steps: how far the queue runs ahead of the device, and the lag at which a step is dropped to catch up.
constexpr std::size_t kLead = 3, kMostLag = 9;

void IgnoreComplaint(const char*, int, const char*, int, const char*, ...) {}

/// On a machine without a sound card, ALSA would print a page of its own before our one warning.
void HushAlsa() {
    using SetHandler = int (*)(decltype(&IgnoreComplaint));
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
        set(IgnoreComplaint);
}

}  // namespace

Speaker::Speaker() {
    HushAlsa();
    const SDL_AudioSpec wanted{.freq = kSampleRate, .format = AUDIO_F32SYS, .channels = 1, .samples = kDeviceSamples};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device)
        SDL_PauseAudioDevice(device, 0);
    else
        Log::Warning("no sound: ", SDL_GetError());
}

Speaker::~Speaker() {
    if (device) SDL_CloseAudioDevice(device);
}

void Speaker::PlayStep() {
    if (!device) return;
    const auto queue = [this](std::span<const float> samples) {
        SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
    };
    const std::span<const float> step = MixStep();
    const std::size_t queued = SDL_GetQueuedAudioSize(device);
    if (queued == 0) queue(std::vector<float>(step.size() * kLead));
    if (queued < step.size_bytes() * kMostLag) queue(step);
}

}  // namespace cinder
