#pragma once

#include "platform/engine/name.h"

// The messages that cross folders; docs/architecture.md tells the protocols.
namespace cinder {

// A blow at an enemy or prop, in this order: a side (A: it travels left), one kind of damage, the count.
NAMES(msg, HitSideAMessage, HitSideBMessage, HitCountMessage, FirstHitMessage);
NAMES(msg,
      DamageMessage,           // light: a flinch
      DamageMessageB,          // heavy: a launch
      DamageMessageC,          // from the air, a finisher or a relay
      DamageMessageD,          // a thrown body, a boss or a hazard
      DamageMessageE,          // holds the victim
      SpecialHitMessage,       // seconds of damage ticks
      HitLevelMessage,         // a partner's heavy blow tells its weight; nothing answers it
      RelayStrikeMessage,      // the overlay status
      StunHitMessage,          // renews the short stun
      BurstDamageMessage,      // auras and bombs
      AreaDamageMessage,       // a falling bomb's blast, taken as a burst
      HitParamMessage,         // an area hit's seconds of damage ticks, as SpecialHitMessage
      ShockwaveDamageMessage,  // stuns and launches
      ThrowGrabMessage,        // the hero seizes an enemy to throw it
      ScatterMessage, RelayDamageMessage, ShockwaveMessage, CounterMessage, RelayPreHitMessageA, RelayPreHitMessageB);

// A blow at the hero. The first of each pair comes from the hero's right.
NAMES(msg, HeroDamageMessageA, HeroDamageMessageB,  // a hit
      HeroDamageMessageC, HeroDamageMessageD,       // a strike, ignored during a knock-back
      HeroDamageMessageE, HeroDamageMessageF,       // a heavy hit
      HeroDamageMessageI, HeroDamageMessageH,       // a blast
      HeroDamageMessageG, HazardDamageMessageB,     // both sideless: a chip hit
      HazardDamageMessage,                          // a hit that nothing guards against
      ZoneDamageMessage,                            // the same, from a zone the hero stands over
      HitKindMessage);                              // after a blast's hit, its kind; nothing answers it
NAMES(msg, HeroFollowUpMessage);                    // a frame after a heavy hit; nothing answers it yet

// Holding the hero.
NAMES(msg,
      GrabHeroMessage,    // holder to hero, with the holder's object
      HoldStartMessage,   // the hero's reply
      HeroEscapeMessage,  // hero to holder, on breaking free
      ItemTouchMessage,   // snare to hero, with the snare's object
      CatchMessage);      // the hero's reply

// Pickups, to the hero; the potion's heal also by name.
NAMES(msg, AddRecord, Heal, HealWithEffect);

// Directing the hero.
NAMES(msg, WalkToMessage, FaceOnArrivalMessage, WalkArrivedMessage, PlaceHeroMessage, ExitWalkMessage, IntroWalkMessage,
      IntroWalkEndMessage, ModelHiddenMessage, LockInputMessage, UnlockInputMessage, IntroHeroMessageA,
      IntroHeroMessageB);

// To the controls and to directors; a partner takes them as link and unlink.
NAMES(msg, ShowControlsMessage, HideControlsMessage);
NAMES(msg, PartnerStrengthMessage, PartnerCostumeMessage, PartnerReleaseMessage, SkillFormBindMessage);

// The attack token: a fighter hands it back to the stage state, which picks the next.
NAMES(msg, KillCountMessage, KillCountMessageC, PickedMessage);
// Stage state to fighters.
NAMES(msg, HeroHitMessage, EnemyBroadcastMessage, FightersSignalMessage, CrossToLeftMessage, CrossToRightMessage,
      SetTargetMessage);
// Stage state to hero.
NAMES(msg, SpecialChosenMessage1, SpecialChosenMessage2, SpecialChosenMessage3);

// Tint flashes, sent by a character to its own object.
NAMES(msg, DamageShownMessage, DefeatedMessage, SkillStartMessage, HealMessage, HealMessageB);

// To something just spawned.
NAMES(msg, CritNumberMessage, ItemTypeMessage, SpawnSetupMessage, SpawnParamMessage, SpawnParamMessageB,
      SpawnParamMessageC, SpawnParamMessageD, AwardIdMessage, GoLeftMessage, GoRightMessage);
NAMES(msg, ReleaseHoldEffectMessage);

// The end of a life or a stage, to the stage state's object.
NAMES(msg, FlashDoneMessage, StageFail, StageClear, StartClear, ResultDoneMessage, RelayTriggeredMessage,
      RelayForwardedMessage);
NAMES(msg, UnitDefeatedMessage);  // required: a unit is gone for good
NAMES(msg, BossAppearedMessage, BossDefeatMessageA, BossDefeatMessageB, BossDefeatMessageC, BossDefeatMessageD,
      BossDefeatMessageE, BossDefeatMessageF, BossDefeatMessageG, BossDefeatMessageH, BossDefeatEndMessage);
// What the great units of the last stages tell the stage as they move and as they fall.
NAMES(msg, StageCueMessageA, StageCueMessageB, StageCueMessageC, SpecialSignalA, SpecialSignalB, LinkedUnitDownMessage);
// Later bosses' cues: a landing's two shakes, a long attack's start and end, a cue the stage answers as it likes,
// and the end of a defeat's bursts.
NAMES(msg, ImpactCueMessage, ImpactEndCueMessage, EmitStartCueMessage, EmitEndCueMessage, StageCueMessageF,
      DefeatEndCueMessage);
NAMES(msg, EntranceCueMessage, StageCueMessageG, StageCueMessageH, StageCueMessageI);
// To a boss, from its director.
NAMES(msg, AppearRoutine, BossReadyMessage);

// To the scene fader and the go signs.
NAMES(msg, SceneEnterMessage, SceneExitMessage, TransitionModeMessage, GoSignMessage);

}  // namespace cinder
