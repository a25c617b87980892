#include "game/names/names.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_state.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

struct MarkerPlace {
    float rightX, leftX;
    float scale;  ///< 0: no marker.
};
constexpr PerDevice<MarkerPlace> kPlaces{.phone3x2 = {1.311053f, -1.318566f, 1},
                                         .phoneWide = {1.592086f, -1.596085f, 1},
                                         .phoneNotch = {},
                                         .tablet = {1.218f, -1.218f, 0.7058579f}};
constexpr Vector3 kParked{0, 10, 0.015f};
constexpr Vector3 kChestHeight{0, 0.1f, 0};

/// While its enemy lives beyond the edge of the screen, shows an arrow at that height on the HUD.
class OffscreenEnemyMarker final : public Script {
public:
    static void Describe(ScriptType<OffscreenEnemyMarker>& type) {
        type.On(msg::Awake, &OffscreenEnemyMarker::Awake);
        type.On(msg::Start, &OffscreenEnemyMarker::Start);
        type.On(msg::Update, &OffscreenEnemyMarker::Update);
        // Else an enemy put away alive would leave its arrow pointing at nothing and come back from the pool unmarked:
        // a plainly wrong result.
        type.On(msg::DespawnedMessage, &OffscreenEnemyMarker::Forget);
    }

private:
    void Awake() {
        stageState = StageState::Find();
        screenWidth = static_cast<float>(Screen::Width());
        mainCamera = Require(tag::MainCameraTag)->Get<Camera>();
        uiCamera = Require(tag::UiAnimationTag)->Get<Camera>();
        unit = Get<Character>();
    }

    /// The stage has chosen its screen by now.
    void Start() {
        place = kPlaces.Find(stageState->deviceClass);
        for (PrefabName arrow : {prefab::OffscreenMarkerRight, prefab::OffscreenMarkerLeft})
            RequirePrefab(pool::StagePool, arrow);
        hero = Require(tag::PlayerTag);
    }

    void Update() {
        if (marker) marker->SetY(uiHeight);
        const Vector3 screenPosition = mainCamera->WorldToScreenPoint(Position() + kChestHeight);
        uiHeight = uiCamera->ScreenToWorldPoint(screenPosition).y;

        const bool onScreen = screenPosition.x >= 0 && screenPosition.x <= screenWidth;
        // On the screen with no marker out, whatever its hit points nothing changes: the character goes unread.
        if ((onScreen && !markerShown) || !unit) return;
        if (unit->HitPoints() < 1)
            RemoveMarker();
        else if (onScreen)
            Forget();
        else if (!markerShown)
            ShowMarker();
    }

    void ShowMarker() {
        markerShown = true;
        if (!place || place->scale == 0) return;
        const bool onTheRight = Position().x >= hero->Position().x;
        marker = Pool(pool::StagePool)
                     .Spawn(onTheRight ? prefab::OffscreenMarkerRight : prefab::OffscreenMarkerLeft,
                            kParked.WithX(onTheRight ? place->rightX : place->leftX));
        marker->SetLocalScale(kOne * place->scale);
    }

    void RemoveMarker() {
        // A stage that ends empties the pool by itself.
        if (marker && marker->IsActive()) Pool(pool::StagePool).Despawn(marker);
        marker = {};
    }

    void Forget() {
        RemoveMarker();
        markerShown = false;
    }

    Ref<StageState> stageState;
    const MarkerPlace* place = nullptr;
    Ref<Camera> mainCamera, uiCamera;
    Ref<GameObject> hero;  ///< Also while a ride hides him.
    Ref<Character> unit;
    Ref<GameObject> marker;
    float uiHeight = 0, screenWidth = 0;
    bool markerShown = false;  ///< The side is chosen once for each time off the screen.
};

}  // namespace

void RegisterOffscreenEnemyMarker(ScriptRegistry& registry) { registry.Add<OffscreenEnemyMarker>(); }

}  // namespace cinder
