#pragma once

#include <string>
#include <vector>

#include "platform/engine/script.h"

namespace cinder {

class BonePopupPool;
class Camera;
class MiniGameArena;
class MiniGameEnemySpawner;
class MiniGameHud;
class MiniGameInput;
class MiniGameMusic;
class MiniGamePlayer;
class MiniGamePowerUp;
class SoundBank;

/// In content: [count, value]. What holds at a number of kills.
struct CountTableEntry {
    void Read(Reader& reader);

    int count = 0, value = 0;
};

/// The hub of the mini-game: runs its states, scores kills and offers power-ups.
class MiniGameController final : public Script {
public:
    enum class State { Intro, Ready, Playing, GameOver };

    MiniGameController();
    static void Describe(ScriptType<MiniGameController>& type);

    State GetState() const { return state; }
    void SetState(State next);
    int Kills() const { return kills; }
    void SetKills(int count) { kills = count; }
    void OnEnemyKilled(Vector3 position);
    /// How many enemies may be on the field at the present number of kills.
    int MaxEnemiesFor() const;
    void OpenLink();

    bool linkOpened = false;  ///< The play area still has to drop the tap that opened the link.
    Ref<MiniGamePlayer> player;
    Ref<BonePopupPool> popups;
    Ref<MiniGameHud> hud;
    Ref<MiniGameEnemySpawner> spawner;
    Ref<MiniGameArena> arena;
    Ref<MiniGamePowerUp> powerUp;
    Ref<SoundBank> sounds;

private:
    void Start();
    void Ready();
    void Update();
    void Restart();
    void CheckPowerUp();

    State state = State::Intro;
    int kills = 0;
    Ref<Camera> worldCamera;
    Ref<MiniGameInput> input;
    Ref<MiniGameMusic> music;
    std::vector<CountTableEntry> maxEnemiesTable, powerUpTable;
    std::string externalLinkUrl;
};

}  // namespace cinder
