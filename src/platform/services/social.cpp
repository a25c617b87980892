/*
 * Queues sign-in requests for a later step and forwards achievement progress once a sign-in has
 * succeeded.
 */
#include "platform/services/social.h"

#include <utility>

namespace cinder {

void Social::Authenticate(Ref<Script> asker, std::function<void(bool)> done) {
    asked.push_back({asker, std::move(done)});
}

bool Social::ReportProgress(const std::string& achievement, double percent) {
    if (authenticated) platform->Report(achievement, percent);
    return authenticated;
}

void Social::EndStep() {
    // Runs `due` and refills it from `asked`: a request made in step 1 is answered at the end of
    // step 2.
    for (const Request& request : std::exchange(due, std::exchange(asked, {}))) {
        authenticated = platform->SignIn();
        try {
            if (request.asker) request.done(authenticated);
        } catch (const std::exception& error) {
            Log::Error("after signing in: ", error.what());
        }
    }
}

}  // namespace cinder
