/*
 * Checks that sign-in answers arrive after a delay and only for scripts that still exist, and that
 * the browser opens a narrow set of addresses. Both tests work on shared services and look at what
 * gets through to the far end.
 */
#include "platform/services/browser.h"
#include "platform/services/social.h"
#include "support/game_test.h"

namespace cinder {
namespace {

using ServicesTest = GameTest;

TEST_F(ServicesTest, SigningInAnswersAStepLaterAndOnlyTheLiving) {
    const auto asker = Make("Camera: {}")->Get<Script>(), gone = Make("Camera: {}")->Get<Script>();
    Social& social = Shared<Social>();
    int answers = 0;
    for (const Ref<Script>& script : {asker, gone})
        social.Authenticate(script, [&](bool signedIn) { answers += signedIn; });
    gone->Object()->Destroy();
    Step();
    // One step is too soon: the report is refused and not passed on, so the platform ends with one
    // report, not two.
    EXPECT_FALSE(social.ReportProgress("early", 100));
    Step();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(social.ReportProgress("award1", 100));
    EXPECT_EQ(static_cast<LocalSocialPlatform&>(*social.platform).reports.size(), 1u);
}

TEST_F(ServicesTest, OnlyWebAddressesAndLocalPagesAreOpened) {
    std::string opened;
    Shared<Browser>().open = [&](const std::string& url) { opened += url + ' '; };
    for (const char* url : {"file:///etc/passwd", "--help", "https://example.org", "file:///home/page.html",
                            "file://host/page.html", "page.html"})
        Shared<Browser>().OpenUrl(url);
    EXPECT_EQ(opened, "https://example.org file:///home/page.html ");
    EXPECT_EQ(TakeErrors("not a web address"), 4);
}

}  // namespace
}  // namespace cinder
