/*
 * Gathers the parts of one hero into a single object and builds them together. Each part receives
 * the hero and this struct, so a part works on the hero's shared state and calls its siblings
 * through `parts`, as the vitals do with `parts.fx.Popup`. The members are built from top to
 * bottom and destroyed in reverse, which makes their order part of the design.
 */
#pragma once

// All that the source file of a part needs. The rest of the game includes only "hero_controller.h".
#include "game/combat/effects.h"
#include "game/hero/controller/hero_figure.h"
#include "game/hero/controller/hero_fx.h"
#include "game/hero/controller/hero_input.h"
#include "game/hero/controller/hero_ledger.h"
#include "game/hero/controller/hero_motor.h"
#include "game/hero/controller/hero_stats.h"
#include "game/hero/controller/hero_vitals.h"
#include "game/hero/controller/partner_link.h"
#include "game/hero/controller/slow_motion.h"
#include "game/hero/controller/special_gauge.h"
#include "game/hero/controller/stop_lists.h"
#include "game/hero/controller/striker.h"
#include "game/hero/sequences/charge_skills.h"
#include "game/hero/sequences/combos.h"
#include "game/hero/sequences/cues.h"
#include "game/hero/sequences/dodge.h"
#include "game/hero/sequences/finishers.h"
#include "game/hero/sequences/flurries.h"
#include "game/hero/sequences/holds.h"
#include "game/hero/sequences/hurt.h"
#include "game/hero/sequences/jumps.h"
#include "game/hero/sequences/specials.h"
#include "game/hero/sequences/spin.h"
#include "game/names/hero.h"
#include "game/names/hero_cues.h"
#include "game/names/hero_routines.h"
#include "game/names/names.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"

namespace cinder {

/// The parts of one hero.
struct HeroParts {
    // In the initializer the outer `hero` is the member and the inner one the parameter.
    explicit HeroParts(HeroController& hero) : hero(hero) {}

    // Must stay the first member: the initializers below read this reference, not the
    // constructor's parameter. The struct doesn't own the hero, which has to outlive it.
    HeroController& hero;

    // `*this` is handed out while the struct is still being built, so a part's constructor may
    // keep the reference but must not use a part declared further down.
    HeroFigure figure{hero, *this};
    HeroMotor motor{hero, *this};
    HeroInput input{hero, *this};
    HeroStats stats{hero, *this};
    HeroVitals vitals{hero, *this};
    SpecialGauge gauge{hero, *this};
    HeroLedger ledger{hero, *this};
    SlowMotion slowMotion{hero, *this};
    PartnerLink link{hero, *this};
    Striker striker{hero, *this};
    HeroFx fx{hero, *this};
    StopLists stopper{hero, *this};

    HeroCombos combos{hero, *this};
    HeroSpin spin{hero, *this};
    HeroJumps jumps{hero, *this};
    HeroDodge dodge{hero, *this};
    HeroHurt hurt{hero, *this};
    HeroHolds holds{hero, *this};
    ChargeSkills skills{hero, *this};
    HeroFlurries flurries{hero, *this};
    HeroSpecials specials{hero, *this};
    HeroFinishers finishers{hero, *this};
    HeroCues cues{hero, *this};
};

}  // namespace cinder
