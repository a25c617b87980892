#pragma once

#include "platform/engine/name.h"

// The directors and what stands in their stages.
namespace cinder {

NAMES(object, SectionAnchorNameA, SectionAnchorNameB, SectionAnchorNameC, SectionPointName1, SectionPointName2,
      SectionPointName3, SectionPointName4, SectionPointName5, SectionPointName6, BurstPoint);
NAMES(object, SectionMarker1, SectionMarker2, SectionMarker3, SectionMarker4, EntranceDoor, PropPart);
NAMES(prefab, HeroFigurePrefab,  // followed by the hero's index
      SignalEffectPrefab, BurstEffectPrefab, SparkleEffectPrefab, Stage02FigurePrefab, Stage03EnemyPrefabA,
      Stage03EnemyPrefabB,
      HostClip1,                // the horologist at his first bow, which stage 3's pool keeps and nothing spawns
      CompanionPrefab,          // followed by the hero's index
      Stage08CompanionPrefab);  // followed by the hero's index
NAMES(save, stage01PromptFlag, stage01IntroPromptFlag,
      alternatingKey);  // which of the two chapter-end scenes comes next

NAMES(msg, EnemyVariantMessage, HeroCueMessageA, HeroCueMessageB, Stage11AwardMessage, StageEventFinishedMessage,
      StruckMessage, TargetedHitMessage, CountPiece);
// Cues that cut-scenes send to any director.
NAMES(msg, PlayUiClipA, PlayUiClipB, PlayCutscene, StopCutscene, PlacePlayer, StartOutro, StartCameraRelease, SpawnA,
      SpawnB, SpawnC, SpawnC2, SectionCleared, SectionClearedFinal, ActivateSectionC, FollowTargetA, FollowTargetB,
      FollowTargetC, FollowTargetD, FollowTargetE, FollowTargetF, GiveControl, SetEventFlag, SetHoldFlag);
// Stages 1 and 2; the first four are followed by a number.
NAMES(msg, ArmSection, PlaceFigure, PlayTutorialSequence, ShowMarker, PlaceAllFigures, SetFigureLooks, SetFigure3Look,
      ResetFigures, SpawnFigure1, SpawnFigure2, Resume);
NAMES(msg, PlayStageMusic, PlaceHero, ArmExit, OpenStageEnd, StartHintRoutine, StartTutorialPromptRoutine,
      StartSection2EndRoutine, StartSection3EndRoutine, StartFiguresRoutineA, StartFiguresRoutineB, SendGoSign,
      SendHeroCueA, SendHeroCueB, ResumeTime, StartSignalRoutine, ShowPanelObject, HidePanelObject, StartHostEntrance,
      ShowGroup, HideGroup, HideObjectA, HideObjectB, SwapObjects, ParkObject, HideParkedObject, ShowAnimatedObject,
      HideAnimatedObject, StartGuideRoutine, SpawnSparkle, SpawnBurst, PlayHostClip1, PlayHostClip2, PlayHostClip3,
      PlayHostClip4, StartActorRoutine, StartWalkerRoutineA, StartWalkerRoutineB);
// Stage 7.
NAMES(msg, SetSection4Flag, SpawnAtEntranceA, SpawnAtEntranceB, HideProps, PlaySoundD, PlaySoundE, PlaySoundF,
      SpawnHintC, SpawnHintD, SpawnHintE, FigureReleaseMessage);
// Stage 8.
NAMES(msg, StartSection1Figures, StartSection3Figures, StartFigure6, SetExtraSpawnFlag, OutroHeroMessage,
      ObjectCueMessageA, ObjectCueMessageB);
// Stage 9.
NAMES(msg, UnlockHeroMessage, ArmUnlock, ApproachUnlock, StartZoom, FollowBoss, StartMusic, EntranceCueMessageA,
      EntranceCueMessageB, PhaseTwoCueMessage);
// Told to the cask as it lands; nothing answers them yet.
NAMES(msg, BossCueMessageC, IntroSoundA);
// Stage 6.
NAMES(msg, StartFigureHold, StartBossReady, ChooseBossClip, RememberBossClip, BossReact, BossDefeat, StartHeroReturn,
      StartPopupFigure, StartCameraTargetD, SetSectionFlagA, SetSectionFlagB, PlayCueSoundA, PlayCueSoundB, EmptyHook,
      HeroCueA, HeroCueB, HeroCueC, HeroCueD, HeroCueE, HeroCueF, HeroCueG, HeroCueH, SetFlashAlphaA, SetFlashAlphaB,
      HideFlash, PulseFlash);
NAMES(msg, HeroCueMessageC, HeroCueMessageD, HeroCueMessageE, HeroCueMessageF, HeroCueMessageG, HeroCueMessageH,
      HeroCueMessageI, HeroCueMessageJ, IntroCueMessage, BossBCueMessageA, BossBCueMessageB, FinaleExitMessageA,
      FinaleExitMessageB, FigureReleaseClipA);
NAMES(prefab, Stage06ObstaclePrefab, Stage06ShotPrefabA, Stage06ShotPrefabB, Stage06MarkerPrefab, Stage06DebrisPrefab,
      Stage06HitEffectPrefab,
      Stage06CompanionPrefab,  // followed by the hero's index
      PartnerDPrefab);         // D riding out with the hero behind her; followed by the hero's index
NAMES(object, PropFigureChild);
NAMES(clip, BossFigureHoldClip, BossClipA, BossClipB, BossClipC, BossClipD, BossStrikeClip, PropFigureClip,
      PopupFigureClip, PropRunClip, PropRunFigureClip, PartnerDFrozenClip, FlashPulseClip, FinaleClipA, FinaleClipB,
      FinaleClipC, FinaleClipD);
NAMES(sprite, SignSpriteA, SignSpriteB, SignSpriteC);
NAMES(sound, Stage06Music, CueSoundA, CueSoundB, BossChoiceSound, BossReadySoundA, BossReadySoundB, BossDefeatSoundA,
      BossDefeatSoundB, BossDefeatSoundC, StrikeSound, FigureHoldSoundA, FigureHoldSoundB, FigureHoldSoundC,
      CameraTargetSound, HeroCueSound, PhaseTwoLoopSound, FlashSound, FinaleSoundA, FinaleSoundB);
// The scripted voice actor, and the cues of its clips' events.
NAMES(msg, PlayActorClipA, PlayActorClipB, PlayActorClipC, PlayActorClipD, VoiceLinesA, VoiceLinesB, CrossFadeScene,
      DelayedIdleClip, SpawnPairA, SpawnPairB, SpawnPairC, SpawnSet, DespawnSet, DespawnPairs, StartWalking,
      PlayGroupClip, RandomVoice, TriggerTagA, TriggerTagB, TriggerTagC, TriggerTagD, TriggerTagE, TriggerTagF,
      TriggerTagG, ActorCueMessageC, ActorCueMessageD, ActorCueMessageE, ActorCueMessageF, ActorCueMessageG);
NAMES(clip, ActorClipC, ActorClipD, ActorCrossClip, ActorReturnClip, ActorVoiceClip, ActorIdleClip, ActorGroupClip);
NAMES(sound, ActorSoundC, ActorVoiceSound, ActorCueSoundE, ActorCueSoundG, ActorCueSoundH);
NAMES(prefab, ActorPairPrefab, ActorSetPrefabA, ActorSetPrefabB);
// Stage 3.
NAMES(msg, StartResume, StartActivate, StartSoundRoutine, StartRun, StartRunEnd, SpawnEnemy, SectionClearedB);
// Stage 11 and its cages.
NAMES(msg, StartFigureClips, StartEventCalls, StartSectionBEvent, StartHintPair, ShowHint43, ShowHint44, ShowHint45,
      ActivateCalls, FinishRelay, ShowMarkerA, ShowMarkerB);
// Stages 12 and 13.
NAMES(msg, StopIntroSounds, StartFigureRelease, SpawnD, SpawnNearHero, ActivateSectionB);
NAMES(sound, StageMusic12, Stage12IntroSoundA, Stage12IntroSoundB);
// Chapter ends, and stage 14.
NAMES(msg, StartAftermath, SaveProgress, StartFinish, StartBossMusic, ShowBossPanel, HideBossPanel, EndSectionB,
      StartEntryWalk, StartBossEntrance, StartHeroDash, StartArrival, StartConvoy, StartDeparture, HidePropObject,
      PlayStageSoundA, PlayStageSoundB, PlayStageSoundC, PlayLeadFigureClip, ShowHintA, ShowHintB, ShowHintC, ShowHintD,
      ResetSectionFlags, ShowTopPanel, HideTopPanel);
// Stage 16.
NAMES(object, SectionAnchorNameD);
NAMES(msg, SpawnAtMid, SpawnH, SpawnMixEF, ShowHint, StartTintFlash, ResetTint, TintFlashStep);
NAMES(sound, StageMusic16, Stage16IntroSoundA, Stage16IntroSoundB, Stage16OutroSound);
// Stage 17.
NAMES(msg, CountOutroStep, SignalEventObject, StartControlReturn, StartRapidWave, StopRapidWave, PlaySceneClipA,
      PlaySceneClipB, StartSetPiece, Stage17IntroMessage, ScrollBackground);
// To the rift of the boss entrance, which needs no word to let its crewman down.
NAMES(msg, UnitEntranceMessage);
NAMES(prefab, AirUnitPrefabA, AirUnitPrefabB, GroundMarkerPrefab);
NAMES(clip, EntranceClipA, EntranceClipB, PropEntranceClip, SceneClipA, SetPieceClipA, SetPieceClipB, FigureClipE,
      FigureClipF);
NAMES(sound, Stage17Music, InterludeCue, PropEntranceSound, BurstSignal, SetPieceSoundA, SetPieceSoundB,
      SetPieceSoundC);
// Stages 18 and 20, on the moor.
NAMES(clip, HeroClipB, FigureAClip0, FigureAClip1, FigureAClip2, FigureAClip3, FigureAClip4, FigureAClip5, FigureAClip6,
      FigureClip0, FigureClip1, FigureClip2, FigureClip3, FigureClip4, OutroAnimClip);
NAMES(sound, BattleMusicB, OpeningMusicB, FigureSound1, FigureSound2, FigureSound3, FigureSound4, FigureSound5,
      FigureSound6, FigureSound7, FigureSound8, FigureSound9, FigureSound10, OutroSound1, OutroSound2, OutroSound3);
NAMES(prefab, HeroPennantPrefab);  // the first hero's; the others' are followed by the hero's index
// Chapters 5 and 6: what their figures share.
NAMES(sound, FigureSound11, BossEventSound2, EnemyDefeatSound);
NAMES(clip, BossClipA1, BossClipB1, EventFigureClipB);
// Stage 22.
NAMES(msg, CancelAward);
NAMES(sound, Section1CueSound);
NAMES(sound, StagePrefabC);  // named as a stage prefab, as the stage expects
// The result panel.
NAMES(msg, DimOverlay, CoverOverlay, FadeOutOverlay, ShowTimeRow, ShowTimeBonusRow, ShowKillRow, ShowComboRow,
      ShowRatingRow, ShowPenaltyRow, ShowTotal, ShowBadgeA, ShowBadgeB, ShowBadgeC, ShowBadgeD, ShowResultEntry);
NAMES(msg, ComputeScore, PlayResult, PlayResultThenNextScene, PlayResultOpaque, SetOverlayAlpha, SetTimeBonusCount,
      SetKillCount, SetComboCount, SetRatingCount, SetPenaltyCount, SetBonusPoints);

NAMES(sound, Stage01IntroMusic, StageMusicA, Stage14Music, BossMusic, StageAmbience, StageAmbienceA, BattleAmbience);
NAMES(sound, EventSoundA, EventSoundB, EventSoundC, EventSoundD, EventSoundE, EventSoundF, IntroStartSound, IntroSoundA,
      IntroSoundB, IntroSoundC, IntroSoundD, FigureWakeSound, FigureReleaseSound);
NAMES(sound, SignalSound, SignalSoundA, SignalSoundB, SignalSoundC, CountdownSoundA, CountdownSoundB, CountdownSoundC,
      CountdownSoundD, StageBurstSound, HostEntranceSoundA, HostEntranceSoundB, RunCueSound, RunLoopSound,
      Stage11CallSound, RelayIdleSound, RelayFinishSoundA, RelayFinishSoundB, RelayFinishSoundC);
NAMES(sound, SectionStartSound, BossEntranceSoundE, BossEntranceSoundF, BossEntranceSoundG, StageSoundB, HeroCueSoundH);
NAMES(sound, Stage08IntroSoundA, Stage08IntroSoundB, Stage08FinaleSoundA, Stage08FinaleSoundB, Stage08FinaleSoundC,
      Stage08FinaleSoundD, FinaleMusic);
NAMES(sound, BossEntranceSoundA, BossEntranceSoundB, BossEntranceSoundC, BossEntranceSoundD, Stage14SoundA,
      Stage14SoundB, Stage14SoundC, LeadFigureSound, DepartureSound, ConvoySound, ResultTimeSound, ResultTickSound,
      ResultTotalSound, HitEffectSound, SpawnCueSound);

NAMES(clip, FigureClipA, FigureClipB, FigureClipC, FigureClipD, ExtraFigureClipA, ExtraFigureClipB, ExtraFigureClipC,
      ScrollFigureClip);
NAMES(clip, FigureIdleClipB, FigureWakeClipA, FigureWakeClipB, FigureReleaseClipA, FigureReleaseClipB, CompanionClipA,
      CompanionClipB, HeroIntroClipName, IntroFigureClipA, IntroFigureClipB);
NAMES(clip, HostClip1, HostClip2A, HostClip2B, HostClip3, HostClip4, HostEntranceClip, GuideClipA, GuideClipB,
      ActorClipA, ActorClipB, MoveClipA, MoveClipB, PanelAnimClip);
NAMES(clip, FinishClipA, FinishClipB, FinishClipC, LeadFigureClip, ConvoyClipA, ConvoyClipB, ConvoyClipC,
      BackgroundClipA, SetPieceClipC, DepartureClip, DepartureSpriteClip);
NAMES(clip, ResultTotalClip, ResultBadgeClipA, ResultBadgeClipB, ResultBadgeClipC, ResultBadgeClipD, ResultFinishClip,
      ProjectileClipA, ProjectileClipB, HitEffectClip);
// Stage 15.
NAMES(msg, RowWaveMessage, LaneWaveMessage, DisableCommands, BeginMessage, IntroHeroMessageC);
NAMES(prefab, LaneUnitPrefab, RowWarningPrefab, RowHazardPrefab);
NAMES(clip, WaveClipA, WaveClipB, WaveClipC, EndClip, ImpactClip, SceneryClip);
NAMES(sound, ConvoyClipC);  // the music of the ride
// The mountain pass: its battles, and the run over it.
NAMES(sound, BattleMusicD, RunMusic);
// Stage 25.
NAMES(msg, SpawnAAlt, SpawnGroupB, SpawnGroupC, SpawnGroupCAlt, StartEntrantPair, StartEntrantTrio);
// Stage 26, and the Scrivener rising on the road in its ending.
NAMES(msg, StartSection1, StartSection2, StartCrosserA, StartCrosserB, StartCrosserC, SpawnAmbientEffect);
NAMES(clip, OutroFigureClip1, OutroFigureClip2, OutroFigureClip3, OutroFigureClip4, OutroFigureClip5, OutroViewClip,
      OutroCue, DriftClipA, DriftClipB);
NAMES(sound, OutroSoundA, OutroCue);
// Stage 27.
NAMES(msg, HeroIntroMessage, AvatarIntroMessage, SetScrollSpeed, StartClosingPhase, BreakObstacle);
NAMES(prefab, RunAvatarPrefab, LaneWarningPrefab, LaneObstaclePrefabA, LaneObstaclePrefabB, RunEnemyPrefab,
      DebrisPiecePrefab, StageEffectPrefabA, StageEffectPrefabB, StageEffectPrefabC);
NAMES(clip, ViewLoopClip, ViewScrollClip, ViewFinaleClip, CameraShakeClip, RunFinaleClipA, RunFinaleClipB,
      RunFinaleClipC, RunFinaleClipD, RunFinaleWatchClip, RunFinaleGateClip, RunFinaleBurstClip);
NAMES(sound, RunFinaleAmbience, RunFinaleSoundA, RunFinaleSoundB, RunFinaleSoundC, RunFinaleLoopSound);
// Boss stages of the later chapters (19, 24, 28): the fight's end, the hero's bow and the walk-out.
NAMES(msg, StartStageEnd, StartBossSectionEnd, ResumeAfterIntroWalk, HideEntrancePanel, PlaceEntrancePanel,
      WalkToUnlockPoint, StartUnlockTier);
// Stage 19.
NAMES(msg, StartSection3, StopSection3, Section3UnitMessage);
NAMES(sound, BossCueSound);
NAMES(clip, BeaconLitClip, BeaconOutClip);
// Stage 21.
NAMES(object, AuxMarkerNameA, AuxMarkerNameB);
NAMES(msg, StartSpareWaves, StartBlastBarrage, SignalMessage, CountWave,
      BossClipA3);  // to each charge as the barrage goes off
NAMES(prefab, QuarryBlastPrefab, BlastDustPrefab);
NAMES(clip, EntranceMessage, HeroHitMessage, EventClipA, EventEndClip, PieceClip, SignalClip);
NAMES(sound, Stage21Music, Stage21IntroSound, SectionStartSoundB, EventEndSound, BarrageSound,
      Stage21CueSound,  // followed by the cue's number
      PieceSound);      // followed by the charge's number
// Stage 23: the crusher yard, and the engines that guard it.
NAMES(msg, CountObjective, Stage23OutroMessage);
NAMES(prefab, HeroExtraPrefab);
NAMES(clip, PropLoopClip);
// The boss stages that end chapters 6 and 7.
NAMES(msg, StartBossEvent, StartBossSounds, StopBossIdle, StopSpawning, ArmOutro, SetZoomA, SetZoomB, TierUnlockMessage,
      SpawnerDestroyedMessage);
NAMES(clip, BossClipA2, BossClipA3, BossClipB2, BossClipB3, BossClipB4, BossPropClip);
NAMES(msg, StartUnlock, Stage28ArrivalMessage, IntroDoneMessage, UnlockMessageC, StageEffectPrefabC);
NAMES(prefab, Stage28ArrivalEffect, Stage28EntranceEffect);
NAMES(clip, Stage28ArrivalClip, Stage28EntranceClipA, Stage28EntranceClipB, Stage28EntranceClipC, Stage28EntranceClipD,
      FixedShakeClip8);
NAMES(sound, ArrivalCueSound, Stage28ArrivalSoundA, Stage28ArrivalSoundB, Stage28EntranceClipB, Stage28EntranceSoundA,
      Stage28EntranceSoundB, Stage28EntranceSoundC, Stage28EntranceSoundD, UnlockCueSound, Stage28Music);
NAMES(sound, BossEventSound3, WarningBlinkSound, BossVoiceSound1, BossVoiceSound2, BossVoiceSound3, BossVoiceSound4,
      BossVoiceSound5, BossVoiceSound6, BossVoiceSound7, BossVoiceEndSoundA, BossVoiceEndSoundB);
NAMES(sound, Stage24Music);  // the quarry's battles, 23 and 24
// The summons of the gearworks (31, 33 to 36): a portal and the bursts of debris it throws.
NAMES(prefab, SummonEffectNameA, SummonEffectNameB, SummonEffectNameC, SummonEffectNameD);
// Stages 33 and 34, in the gearworks.
NAMES(sound, BackgroundAudioA, MusicTrackC);
// Stage 33's opening: the warden's strikes and the drop-ins.
NAMES(object, IntroChildName);
NAMES(prefab, StrikeEffectNameA, StrikeEffectNameB, FlashEffectName, ImpactEffectName, FinishEffectName,
      BeamEffectName);
NAMES(msg, BeamStartMessage, BeamEndMessage, SetHeroGroundHeight, StartStrikeRun, SpawnStrike, StartDropIns,
      ScrollTiles, StartSummonSmall, StartSummonLarge, SpawnSide, StartBursts, SpawnFlare);
NAMES(clip, Stage33IntroClip, HeroActionNameA, HeroActionNameB, SpecialMoveNameC);
NAMES(sound, IntroCueSoundA, IntroCueSoundB, IntroCueSoundC, IntroSound33A, IntroSound33B, EffectSoundA, BeamSound);

// The clockwork terraces, 29 and 30.
NAMES(msg, HeroIntroActionMessageA, HeroIntroActionMessageB, StartOutroB, StageClearB);
NAMES(prefab, PoolEffectNameA,  // the spark over the hero as the warden's lamp finds him
      PoolEffectNameB);         // the brass token the warden hands over
NAMES(clip, StageObjectName,    // the warden winding himself up
      Stage29FigureClipA, Stage29FigureClipB, Stage29EffectClip, Stage29IntroClip);
NAMES(sound, StageCueB,  // the terraces' battle music
      Stage29FigureSound, HeroActionClipName);

// Stage 32: the Bandmaster's bandstand.
NAMES(msg, StartFight, StartExitOpening, PlayMusicTrackD, SetFadeAlphaA, SetFadeAlphaB, SetFadeAlphaC, SetFadeAlphaD,
      SetFadeAlphaE);
NAMES(clip, EntranceBannerClip, EntranceFigureClipA, EntranceFigureClipB, EntranceAnimClip, CueClip, CameraShakeClipF,
      CameraShakeClipG, FinishClipD, FinishClipE);
NAMES(sound, EntranceSoundE, EntranceSoundF, CueClip, FightStartSound, DepartSound, StageOpeningMusic);
NAMES(prefab, StageObjectName);

// Stage 36: the runaway cog that chases the hero through eight fights in the gearworks.
NAMES(object, Stage36MarkerName4, Stage36MarkerName5, Stage36MarkerName6, Stage36MarkerName7, Stage36MarkerName8);
NAMES(msg, StartChaseEvent, HeroReleaseMessage);
NAMES(prefab, DebrisEffectNameA, DebrisEffectNameB);
NAMES(clip, MoverClip);
NAMES(sound, ChaseMusic36, ChaseSoundA, ChaseSoundB);

// Stage 37, below the observatory: the figures on the stair, the signal mast and the launch from the roof.
NAMES(msg, VariantStartMessage);
NAMES(prefab, VariantPrefabPath);
NAMES(clip, MoveClip, ActionClip, EndPropClipA, EndPropClipB, MarkerClip);
NAMES(sound, MusicTrack37, EndEventSoundA, EndEventSoundB, FinishSoundA, FinishSoundB, FinishSoundC, FinishSoundD);

// Stages 38 and 39, the ramparts of the observatory.
NAMES(sound, Stage38Music, AmbientCallSound, IntroLoopSound, IntroStingSound, GateSound, GateOpeningSoundA,
      GateOpeningSoundB);
NAMES(msg, EnableSection2Spawns, HeroCueMessage, CueMessageA);
NAMES(clip, HeroIntroClip, IntroSceneClip, GateOpenClip, GateClipRight, GateClipLeft, GateCloseClipRight,
      GateCloseClipLeft);
// Stage 40, the hall of hours: the lamp's fight, the storm's clearing and the orrery beneath the floor.
NAMES(msg, StartControls, SetTargetPositionA, SetTargetPositionB, FigureActionA, FigureActionB, FigureActionC,
      StartFigureRoutineA, StartFigureRoutineB, StartPairSpawn, StartChimeRoutine, PlayCueSounds, FadeBackground,
      SetBackgroundColor, StartRevealRoutine, ClearStagePool);
NAMES(msg, RevealHeroMessage);  // to the hero as the floor opens; nothing needs to hear it
NAMES(clip, StageIntroClip, StageFadeClip, RevealClip, GlowClip, GlowIdleClip, FigureBaseClip, FigureBClip);
NAMES(sound, FigureSoundB, FigureSoundD, FigureEndSoundA, FigureEndSoundB, PairLoopSound, ChimeSound, CueSoundD);

// Stage 35: the Bell Colossus in the sump of the gearworks.
NAMES(object, EventMarkerName35);
NAMES(msg, StartArenaChange, ResetArenaChange, StartBossSequence, SetLinkedScriptMode, StartLinkedScript, SpawnNear,
      SpawnFixedEffect, AwardOnce);

// Stage 31, the clockwork maze: its rooms, their two doors and what stands in rooms 1 and 3.
NAMES(prefab, RoomPath1, RoomPath1A1, RoomPath1B1, RoomPath1A2, RoomPath1B2, RoomPath2, RoomPath2A, RoomPath2B,
      RoomPath3, RoomPath3A1, RoomPath3B1, RoomPath3A2, RoomPath3B2, RoomPath4, RoomPath4A, RoomPath4B, RoomPath5,
      RoomPath5A, RoomPath5B,
      PoolEffectNameC);  // the flash of a door passage
NAMES(object, DoorSignNameA, DoorSignNameB, SpriteNameA, SpriteNameB);
NAMES(msg, HeroStateMessageA, HazardResetMessage, PoolEffectMessage, EnterDoor, CountTargetHit);
NAMES(sound, BackgroundAudioB, DoorsAppearSound);

// The shop rooms and the bonus stages at the fair, off the campaign's road.
NAMES(msg, EndIntro, StartStageEvent, StopTimer, ShowResult, TimeUp, CountUp, ActivateMessage);
NAMES(clip, FigureTimedClip, FigureGestureClipA, FigureGestureClipB, FigureEventClip, ExtraIntroClip, CounterPopClip);
NAMES(sound, ExtraIntroSound, TimerShowSound, CountSoundA, CountSoundB, CountPieceSound);
NAMES(prefab, ExtraSpawnPrefab);
NAMES(save, specialClearFlag);

// The sky road: stage 41, the closing stage and the ending, where F flies in the hero's place.
NAMES(msg, PartnerReadyMessage, GroupCueMessage, ActorCueMessage, StartEnding, StartUnitBurst, StartShards,
      StartBossArrival, TransitionValueMessage);
// What the ride's schedules leave out, for a scene that calls for it.
NAMES(msg, StartGroupCAtB, StartGroupDAtA, SpawnLaneEffect, SpawnRowPiece);
NAMES(prefab, SkiffCastPrefab,  // F and her skiff, one per hero
      RideUnitPrefab, RideLaneUnitPrefab, GroupUnitPrefabC, GroupUnitPrefabD, GroundHazardPrefab, VolleyPrefab,
      LaneEffectPrefab, RowPiecePrefab, ShardPrefab);
NAMES(clip, Stage41ClipA, Stage41ClipB, Stage41ClipC, IntroFlashClip, BossEntranceClip, DefaultFigureClip,
      IntroPropClip, RigClipA, RigClipB, RigClipC, SceneClipC, SceneClipD, SceneClipE, SceneClipF, SceneClipG);
NAMES(sound, RideStageMusic, PreBossMusic, EventMusic, Stage41IntroSoundA, Stage41IntroSoundB, PartnerStartSound,
      ClosingSoundA, ClosingSoundB, ArrivalSoundA, ArrivalSoundB, ArrivalSoundC, ArrivalSoundD, EventSoundG,
      EventSoundH, EventSoundI, EventSoundJ, EventLoopSound);

}  // namespace cinder
