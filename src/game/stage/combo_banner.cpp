/*
 * Spells one of seven words with up to seven text letters that belong to the scene and are used
 * again for each word. ShowWord clears away the previous word and starts a WordRoutine, which
 * places the letters, starts a LetterRoutine for one after another and later flashes them
 * together. No signal passes between the two kinds of routine: the flash meets the letters' pops
 * only because both count from the same letterInterval and holdTime. They also write the same text
 * colours, so routines of another word have to stop before the new one begins.
 */
#include "game/stage/combo_banner.h"

#include <string>
#include <vector>

#include "game/names/battle.h"
#include "game/widgets/global_settings.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

// The first letter stands about a quarter larger than the rest. A word's size multiplies both, so
// at 1.02 they become about 0.409 and 0.324.
constexpr float kFirstLetterScale = 0.4013498f, kLetterScale = 0.3176126f;
constexpr float kFlashTail = 0.04f, kVanishDelay = 0.03f;

struct Place {
    float x, y, angle;
};
struct Word {
    std::string_view text, spanish;             ///< As many letters in each.
    // A five-letter word leaves the last two entries at 0, which is no palette entry, so only
    // letters within the word may be looked up.
    int colours[BannerTextAnimator::kLetters];  ///< Entries of the palette, from 1.
    float size;
    Place places[BannerTextAnimator::kLetters];
};

/// Each letter as its own text, whatever its length in UTF-8.
std::vector<std::string> Letters(std::string_view word) {
    // A byte of the form 10xxxxxx continues a character and joins the text before it; any other
    // byte begins a new text. The fifth word's Spanish form is six bytes long, as its opening mark
    // takes two (c2 a1), and gives five texts.
    std::vector<std::string> letters;
    for (const char byte : word)
        if ((static_cast<unsigned char>(byte) & 0xc0) == 0x80 && !letters.empty())
            letters.back() += byte;
        else
            letters.emplace_back(1, byte);
    return letters;
}

// Each word's letters repeat where the rating's own pattern has them, in either language; the third and the fifth
// begin alike.
constexpr Word kWords[] = {
    {"SHARP!",
     "¡BIEN!",
     {2, 2, 2, 2, 2, 2},
     1,
     {{-0.476f, 0.209f, 24.92f},
      {-0.364f, 0.228f, 7.638f},
      {-0.234f, 0.265f, 6.92f},
      {-0.11f, 0.278f, -5.18f},
      {-0.021f, 0.266f, -13.256f},
      {0.093f, 0.242f, -20.196f}}},
    {"CADENCE",
     "ARISTAS",
     {6, 6, 6, 6, 6, 6, 6},
     1,
     {{-0.574f, 0.226f, 18.42f},
      {-0.434f, 0.259f, 4.248f},
      {-0.307f, 0.295f, 3.51f},
      {-0.179f, 0.293f, -5.87f},
      {-0.049f, 0.276f, -17.04f},
      {0.084f, 0.255f, -26.49f},
      {0.193f, 0.204f, -31.89f}}},
    {"SWEET",
     "¡OHH!",
     {1, 1, 1, 1, 1},
     1,
     {{-0.475f, 0.232f, 21.53f},
      {-0.327f, 0.255f, 5.4f},
      {-0.196f, 0.269f, 0.14f},
      {-0.066f, 0.264f, -11.96f},
      {0.047f, 0.237f, -23.49f}}},
    {"BLAZING",
     "¡FUEGO!",
     {5, 5, 5, 5, 5, 5, 5},
     1,
     {{-0.574f, 0.226f, 15.03f},
      {-0.428f, 0.26f, 0.858f},
      {-0.31f, 0.29f, 0.12f},
      {-0.168f, 0.293f, -9.26f},
      {-0.035f, 0.273f, -14.97f},
      {0.072f, 0.25f, -21},
      {0.163f, 0.215f, -35.28f}}},
    {"SWELL",
     "¡OH!!",
     {7, 7, 7, 7, 7},
     1,
     {{-0.475f, 0.232f, 21.53f},
      {-0.327f, 0.255f, 5.4f},
      {-0.196f, 0.269f, 0.14f},
      {-0.066f, 0.264f, -11.96f},
      {0.055f, 0.234f, -26.88f}}},
    {"RAPTURE",
     "ENORME!",
     {3, 3, 3, 3, 3, 3, 3},
     1,
     {{-0.574f, 0.226f, 15.03f},
      {-0.439f, 0.258f, 12.93f},
      {-0.328f, 0.287f, 2.38f},
      {-0.211f, 0.288f, -4.5f},
      {-0.11f, 0.276f, -14.67f},
      {-0.002f, 0.255f, -29.88f},
      {0.117f, 0.207f, -29.7f}}},
    {"BRAVO!!",
     "¡TOMA!!",
     {1, 2, 3, 5, 7, 6, 6},
     1.02f,
     {{-0.574f, 0.226f, 11.64f},
      {-0.447f, 0.257f, 6.75f},
      {-0.313f, 0.281f, 5.43f},
      {-0.173f, 0.283f, -8.24f},
      {-0.047f, 0.265f, -17.6f},
      {0.055f, 0.237f, -27.78f},
      {0.129f, 0.198f, -38.29f}}},
};

}  // namespace

void BannerTextAnimator::Describe(ScriptType<BannerTextAnimator>& type) {
    type.Field("letterInterval", &BannerTextAnimator::letterInterval);
    type.Field("holdTime", &BannerTextAnimator::holdTime);
    type.Field("replayDelay", &BannerTextAnimator::replayDelay);
    type.Field("letterTransforms", &BannerTextAnimator::letterTransforms);
    type.Field("letterTexts", &BannerTextAnimator::letterTexts);
    type.Field("palette", &BannerTextAnimator::palette);
    type.Field("flashColour", &BannerTextAnimator::flashColour);
    type.On(msg::Start, [](BannerTextAnimator& self) {
        self.CacheLetterAnimations();
        self.HideLetters();
    });
    type.On(msg::FlashLetters, &BannerTextAnimator::FlashLetters);
    type.On(msg::RestoreLetterColours, &BannerTextAnimator::RestoreLetterColours);
    type.On(msg::StopLetterRoutines, &BannerTextAnimator::StopLetterRoutines);
    static constexpr Message kLetterRoutines[kLetters] = {msg::LetterRoutine1, msg::LetterRoutine2, msg::LetterRoutine3,
                                                          msg::LetterRoutine4, msg::LetterRoutine5, msg::LetterRoutine6,
                                                          msg::LetterRoutine7};
    // The messages count from 1 and the letters from 0, so LetterRoutine1 starts letter 0. A
    // letter started this way takes whatever currentColour holds at that moment.
    for (int letter = 0; letter < kLetters; ++letter)
        type.On(kLetterRoutines[letter], [letter](BannerTextAnimator& self) { self.StartLetter(letter); });
}

void BannerTextAnimator::CacheLetterAnimations() {
    for (int i = 0; i < kLetters; ++i) letterAnimations[i] = letterTexts[i]->Get<Animation>();
}

void BannerTextAnimator::ShowWord(int rating) {
    // The newest word owns the letters; a run of the same word goes on beside it.
    for (int other = 1; other <= std::ssize(kWords); ++other)
        if (other != rating) StopRuns(wordRuns[other - 1]);
    HideLetters();
    // A letter routine left over from the last word would blank its letter at its end, in the
    // midst of the new word.
    StopLetterRoutines();
    std::vector<RunHandle>& runs = wordRuns[rating - 1];
    // Dropping finished runs keeps the list from growing with each showing of the word.
    std::erase_if(runs, [](const RunHandle& run) { return !run.IsRunning(); });
    runs.push_back(StartRoutine(WordRoutine(rating)));
}

void BannerTextAnimator::StopRuns(std::vector<RunHandle>& runs) {
    for (const RunHandle& run : runs) run.Stop();
    runs.clear();
}

void BannerTextAnimator::StopLetterRoutines() { StopRuns(letterRuns); }

void BannerTextAnimator::StartLetter(int letter) {
    std::erase_if(letterRuns, [](const RunHandle& run) { return !run.IsRunning(); });
    letterRuns.push_back(StartRoutine(LetterRoutine(letter)));
}

void BannerTextAnimator::FlashLetters(int count) {
    if (count < 5 || count > kLetters) return;
    // This writes the whole colour, alpha included, so the count must leave out the letters beyond
    // the word, which are hidden by their alpha.
    for (int i = 0; i < count; ++i) letterTexts[i]->color = flashColour;
}

void BannerTextAnimator::RestoreLetterColours(int count) {
    // This word mixes six palette entries, so a single currentColour could not restore it: its
    // fourth letter, for one, has entry 5, which is palette[4].
    if (count == 8)  // the seventh word's own colours
        for (int i = 0; i < kLetters; ++i) letterTexts[i]->color = palette[kWords[kLetters - 1].colours[i] - 1];
    else if (count >= 5 && count <= kLetters)
        for (int i = 0; i < count; ++i) letterTexts[i]->color = currentColour;
}

void BannerTextAnimator::HideLetters() {
    // The other channels stay as they are; a letter shows again once a whole colour is assigned to
    // it.
    for (Ref<TextMesh> letter : letterTexts) letter->color.a = 0;
}

Routine BannerTextAnimator::WordRoutine(int rating) {
    const Word& word = kWords[rating - 1];
    const std::vector<std::string> letters =
        Letters(GlobalSettings::CurrentLanguage() == Language::Spanish ? word.spanish : word.text);
    const int count = static_cast<int>(letters.size());
    const float spellingTime = static_cast<float>(count) * letterInterval;
    const auto colourOf = [&](int letter) { return palette[word.colours[letter] - 1]; };

    // The letters get their places and texts while ShowWord has them hidden, so none is seen
    // jumping from its place in the last word.
    for (int i = 0; i < count; ++i) {
        const Place& place = word.places[i];
        GameObject& letter = *letterTransforms[i];
        letter.SetLocalPosition({place.x, place.y, 0});
        // Only the turn about z follows the arch; the x and y angles are kept.
        letter.SetEulerAngles(letter.EulerAngles().WithZ(place.angle));
        letter.SetLocalScale(kOne * (i == 0 ? kFirstLetterScale : kLetterScale) * word.size);
        letterTexts[i]->SetText(letters[i]);
    }
    for (int i = 0; i < count; ++i) {
        // Must come before the letter is started, because LetterRoutine reads it in its first
        // step.
        currentColour = colourOf(i);
        StartLetter(i);
        // The last wait takes off the whole spelling time, so the flash comes at holdTime less one
        // interval, just ahead of the first letter's second pop. With five letters, an interval of
        // 0.1 and a holdTime of 1, the letters start at 0 to 0.4, the last wait is 0.5 and the
        // flash comes at 0.9.
        co_yield Seconds{i + 1 < count ? letterInterval : holdTime - spellingTime};
    }
    FlashLetters(count);
    // Holds the flash until just after the last letter's second pop. In the same example that pop
    // comes at 0.4 + 1 = 1.4, and the flash ends at 0.9 + 0.54 = 1.44.
    co_yield Seconds{spellingTime + kFlashTail};
    if (rating == 7) {
        RestoreLetterColours(8);
    } else {
        // Words 1 to 6 use one palette entry throughout, so the first letter's colour does for
        // all.
        currentColour = colourOf(0);
        RestoreLetterColours(count);
    }
}

// Plays the same clip three times and hides the letter 0.03 seconds after the third start. With a
// holdTime of 1 and a replayDelay of 0.8, the pops start at 0, 1 and 1.8, and the letter is gone
// at 1.83.
Routine BannerTextAnimator::LetterRoutine(int letter) {
    const Color colour = currentColour;
    const Ref<TextMesh> text = letterTexts[letter];
    const auto pop = [&] { letterAnimations[letter]->Play(clip::ComboLetterClip); };
    pop();
    text->color = colour;
    co_yield Seconds{holdTime};
    pop();
    co_yield Seconds{replayDelay};
    pop();
    co_yield Seconds{kVanishDelay};
    text->color.a = 0;
}

}  // namespace cinder
