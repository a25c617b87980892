#pragma once

namespace cinder {

class ScriptRegistry;

/// Every script class and declared name of the game, for an `Engine`.
const ScriptRegistry& GameRegistry();

}  // namespace cinder
