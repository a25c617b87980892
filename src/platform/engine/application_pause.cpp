/*
 * Sends the pause message from a copied list of references, skipping those that have become null
 * by their turn.
 */
#include "platform/engine/application_pause.h"

#include "platform/engine/game_object.h"

namespace cinder {

void Application::NotifyPaused(bool paused) {
    const std::vector<Ref<GameObject>> objects(AllObjects().begin(), AllObjects().end());
    for (Ref<GameObject> object : objects)
        if (object) object->Send(msg::OnApplicationPause, paused);
}

}  // namespace cinder
