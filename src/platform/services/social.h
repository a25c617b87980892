#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/script.h"
#include "platform/engine/service.h"

namespace cinder {

/// An online achievement service.
class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;
    /// Says whether the player is now signed in.
    virtual bool SignIn() = 0;
    virtual void Report(const std::string& achievement, double percent) = 0;
    virtual void ShowAchievements() = 0;
};

/// The platform of a desktop build: it always signs in, and only remembers what it is told.
class LocalSocialPlatform final : public SocialPlatform {
public:
    bool SignIn() override { return true; }
    void Report(const std::string& achievement, double percent) override { reports[achievement] = percent; }
    void ShowAchievements() override { ++timesShown; }

    std::map<std::string, double> reports;
    int timesShown = 0;
};

/// The player's account: `Shared<Social>()`.
class Social final : public Service {
public:
    /// Answers in the next step, if `asker` still lives.
    void Authenticate(Ref<Script> asker, std::function<void(bool)> done);
    bool IsAuthenticated() const { return authenticated; }
    /// Says whether it was accepted, which needs a signed-in player.
    bool ReportProgress(const std::string& achievement, double percent);
    void ShowAchievements() { platform->ShowAchievements(); }
    void EndStep() override;

    std::unique_ptr<SocialPlatform> platform = std::make_unique<LocalSocialPlatform>();

private:
    struct Request {
        Ref<Script> asker;
        std::function<void(bool)> done;
    };

    std::vector<Request> asked, due;
    bool authenticated = false;
};

}  // namespace cinder
