#pragma once

namespace cinder {

class ScriptRegistry;

/// The buttons and the slider that work a sequence, and the scripts that play one after a delay or on a trigger.
void RegisterSequenceControls(ScriptRegistry& registry);

}  // namespace cinder
