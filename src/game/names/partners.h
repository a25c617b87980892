#pragma once

#include "game/names/skills.h"

// The two machines that the hero rides: B is the brass lion, C the furnace colossus.
namespace cinder {

NAMES(clip, clipStandby, clipIdle, clipRide, clipMount, clipDismount, clipHurt, clipGather, clipSkillStrike,
      clipSkillEnd);
NAMES(clip, clipStrike, clipPound);  // B
NAMES(clip, clipRun,                 // C; the chimney's smoke
      clipWindup1, clipWindup2, clipWindup3, clipWindup4, clipAttack1, clipAttack2, clipAttack3, clipAttack4,
      clipReturn1, clipReturn2, clipReturn4, clipSpecial, clipSpecialEnd, FootShakeClip);

NAMES(sound, sfxStepB, sfxMountB, sfxDismountB, sfxStrikeA, sfxStrikeB, sfxSkillA, sfxSkillB, sfxPoundA, sfxPoundB);
NAMES(sound, sfxMount, sfxDismount, sfxImpact, sfxCue, sfxSwing, sfxMotion, sfxHitA, sfxHitB, sfxStrikeTail,
      sfxSkillStrike, sfxSkillEnd, sfxSpecial);

NAMES(prefab, PartnerB, PartnerC, VacantMarkerPrefab, SlashEffectPrefab, DashEffectPrefab, PoundBlastPrefab);

NAMES(msg, PartnerStrikeMessage,  // C to whatever it hits
      PartnerRamMessage,          // C to the hero, at the end of its skill
      ShowDamageNumber, StopAllAttacks, ManageLinkBehaviour);
// Their routines.
NAMES(msg, PartnerAttack, PartnerSkill, PartnerSpecial, PoundSweeps, ComboStep1, ComboStep2, ComboStep3, ComboStep4);

}  // namespace cinder
