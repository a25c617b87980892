#pragma once

#include "platform/engine/name.h"

namespace cinder {

// The engine's callbacks are bound like any message: `type.On(msg::Update, &Hero::Move)`.
NAMES(msg, Awake, OnEnable, Start, OnDisable, OnDestroy, OnApplicationQuit);
// Once per step, in this order. `ReadInput` and `Animate` are for the kits; routines resume before `Animate`.
NAMES(msg, ReadInput, Update, AfterUpdate, Animate, LateUpdate, OnGUI);
// These receive the other `Ref<Collider>`.
NAMES(msg, OnTriggerEnter, OnTriggerStay, OnTriggerExit, OnCollisionEnter);

}  // namespace cinder
