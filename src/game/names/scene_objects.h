#pragma once

#include "platform/engine/name.h"

// What scripts of several folders look for in a scene.
namespace cinder {

NAMES(tag, PlayerTag, StageStateTag, CameraTag, ShakeRigTag, AltTargetTag, HudControlsTag, UiAnimationTag,
      AudioControllerTag, AudioControllerTag2, MusicControllerTag, OptionsPanelTag, ResultPanelTag, SceneExitTag,
      SlidePanelTag, ScreenFlashTag, SlowMotionOverlayTag, LeftOfHeroTag, RightOfHeroTag,
      BossTag);  // a boss whose fragments report to it
NAMES(tag, ActionButtonTagA, ActionButtonTagB, ActionButtonTagC, HealthBarTag, DelayedHealthBarTag, MirrorHealthBarTag,
      EnergyBarTag, DelayedEnergyBarTag, HurtFlashSpriteTag, ExpBarTag, GaugeBarTag, GaugeFrameTagA, GaugeFrameTagB,
      GaugeIconTagA, GaugeIconTagB, RecordDisplayTag);
// The stage shop: its two buy buttons and its panel.
NAMES(tag, RecordWidgetTagA, CostumeButtonTag, InfoPanelTag);
// Characters that stand in for the hero.
NAMES(tag, PartnerDTag, PartnerETag, PartnerFTag, PartnerGTag);

NAMES(object, LeftWallMarker, RightWallMarker, BackLimitMarker, FrontLimitMarker, LevelTextObject);
// Two depths that a stage marks out for those who keep within them.
NAMES(object, DepthMarkerA, DepthMarkerB);
// Children of a character: its figure, and the one whose x scale is its root motion.
NAMES(object, ModelChild, RootMotionChild);

NAMES(pool, StagePool, EffectPool, UnitPool, ItemPool);

NAMES(scene, TitleScene, LoadingScene, MenuScene);
NAME_AS(scene, FirstStageScene, "1");
NAME_AS(scene, SecondStageScene, "2");

NAMES(prefab, HeroPrefab,  // followed by the hero's index
      HintPrefab,          // the speech bubble
      AwardBannerPrefab, CommonOverlayPrefab, DamageNumberPrefab, HitEffectPrefabA, HitEffectPrefabB, HitEffectPrefabC,
      HitSparkPrefab, StatusEffectPrefabA, StatusEffectPrefabB, PickupPrefabA, PickupPrefabB, PickupPrefabC,
      PickupPrefabD, ShadowPrefab);

NAMES(clip, IdleClip, WalkClip, RunClip, DashClip, JumpClip, FallClip, GetUpClip, GrabClip, UiClipA, UiClipB);

NAMES(sound, ClickSound, SelectSound, NoEnergySound, BounceSound, ImpactSound, BlastSound);

}  // namespace cinder
