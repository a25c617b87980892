/*
 * Drives SaveWeb's routines against LoopbackServer over real connections and checks what was
 * posted, what came back and which errors were logged. Routines advance with game steps while the
 * server answers on its own threads, so the tests step until a condition holds. Where a reply is
 * held back, it must be released before the test ends, because the server's destructor waits for
 * its workers.
 */
#include <atomic>
#include <chrono>

#include "kits/save/scene/saved_components.h"
#include "kits/save/web/save_web.h"
#include "loopback_server.h"
#include "save_test.h"

namespace cinder {
namespace {

using std::string;
using Form = LoopbackServer::Form;
using Reply = LoopbackServer::Reply;
using Request = LoopbackServer::Request;

const string kLogin = "?webuser=ann&webpassword=abc";

class WebSave : public SaveTest {
protected:
    RunHandle Start(Routine routine) { return GameObject::Create("Host")->Add<MeshFilter>()->StartRoutine(routine); }

    void StepUntil(const std::function<bool()>& condition) {
        // Gives up after 10,000 rounds, at least ten seconds; the sleep leaves the server's
        // threads time to work.
        for (int left = 10'000; left > 0 && !condition(); --left) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Leaves only this function when it fails; the calling test goes on.
        ASSERT_TRUE(condition());
    }

    void Await(RunHandle run) {
        StepUntil([&] { return !run.IsRunning(); });
    }

    void Complete(Routine routine) { Await(Start(routine)); }
};

TEST_F(WebSave, PostsTheFormsAndKeepsPasswordsOutOfTheAddress) {
    LoopbackServer server([](const Request&) { return Reply{"a\n\nb\n"}; });
    // Both webpassword and the upper-case PASSWORD have to vanish from the target, while the other
    // parameters stay.
    SaveWeb web(server.Address() + kLogin + "&tag=t&PASSWORD=hush&webfile=f");
    SaveApi::SaveBytes("local", Hex("00 01"));
    Complete(web.Upload(std::list{1, 2}));
    Complete(web.UploadFile("local"));
    Complete(web.UploadText("h\u00e9"));
    Complete(web.Download());
    Complete(web.Delete());
    Complete(web.ListFiles());
    EXPECT_TRUE(web.isDone && !web.isError);
    EXPECT_EQ(web.Filenames(), (std::vector<string>{"a", "b"}));

    const string withParameters = "/saves?webuser=ann&tag=t&webfile=f";
    // Lists only what follows the four common fields. Uploading a value goes to the bare address,
    // with the tag inside its entry; the other calls keep the parameters.
    const Request expected[] = {{"/saves", {{"mode", "upload"}, {"data", EntryOf(std::list{1, 2}, "t")}}},
                                {withParameters, {{"mode", "upload"}, {"data", Hex("00 01")}}},
                                {withParameters, {{"mode", "upload"}, {"data", Hex("68 C3 A9")}}},
                                {withParameters, {{"mode", "download"}, {"scope", "tag"}}},
                                {withParameters, {{"mode", "delete"}, {"scope", "tag"}}},
                                {withParameters, {{"mode", "list"}}}};
    ASSERT_EQ(server.Requests().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        Form form = {
            {"filename", "f"}, {"tag", "t"}, {"username", "ann"}, {"password", "9098b617171e5464c43a69093fed6963"}};
        form.insert(form.end(), expected[i].form.begin(), expected[i].form.end());
        EXPECT_EQ(server.Requests()[i].target, expected[i].target);
        EXPECT_EQ(server.Requests()[i].form, form);
    }
}

TEST_F(WebSave, OnlyASuccessfulReplyReachesTheLocalSave) {
    // The body counts as well as the status: E5 and E2 are errors though they come with 200, while
    // 500 and 302 give T0 whether or not there is a body.
    const std::pair<Reply, string> cases[] = {
        {{"E5"}, "E5"}, {{"E2"}, "E2"}, {{"oops", 500}, "T0"}, {{"", 302}, "T0"}, {{"ok"}, ""}};
    for (const auto& [reply, code] : cases) {
        LoopbackServer server([&reply = reply](const Request&) { return reply; });
        SaveApi::SaveBytes("local", "old");
        SaveWeb web(server.Address() + kLogin);
        const RunHandle run = Start(web.Download());
        EXPECT_THROW(web.SaveToFile("local"), SaveException);
        Await(run);
        EXPECT_EQ(web.errorCode, code);
        if (web.isError) {
            EXPECT_THROW(web.SaveToFile("local"), SaveException);
            EXPECT_THROW(web.AppendToFile("local"), SaveException);
        } else {
            // SaveToFile replaces the file even with append set: "old" becomes "ok", and
            // AppendToFile then makes it "okok".
            SaveSettings appending;
            appending.append = true;
            web.SaveToFile({"local", appending});
            web.AppendToFile("local");
        }
        EXPECT_EQ(SaveApi::LoadBytes("local"), code.empty() ? "okok" : "old");
    }
}

TEST_F(WebSave, AFaultyRequestIsNeverSentButAMissingLoginIsTheServersToJudge) {
    struct Unknown {};
    LoopbackServer server([](const Request& request) { return Reply{request.form[2].second.empty() ? "E2" : ""}; });
    // The third address names a local file, which must not be read as though it were a reply.
    SaveWeb noLogin(server.Address()), noHandler(server.Address() + kLogin), notWeb("file:///etc/hostname" + kLogin);
    Complete(noLogin.Delete());
    Complete(noHandler.Upload(Unknown{}));
    Complete(notWeb.Download());
    EXPECT_EQ(TakeErrors("no handler"), 1);
    EXPECT_EQ(TakeErrors("no type to name in its header"), 1);
    EXPECT_TRUE(noLogin.isError && noHandler.isError && notWeb.isError);
    EXPECT_EQ(noLogin.errorCode, "E2");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].form, (Form{{"filename", "cinderlane.save"},
                                               {"tag", ""},
                                               {"username", ""},
                                               {"password", "d47674ac2c7e54972b55dccb0338e717"},
                                               {"mode", "delete"},
                                               {"scope", "file"}}));
}

TEST_F(WebSave, StepsGoOnDuringARequestAndEachRoutineJudgesItsOwn) {
    std::atomic<bool> released = false;
    LoopbackServer server([&](const Request& request) {
        // The mode is the last field of a list request; a download ends with its scope and so
        // waits below.
        if (request.form.back().second == "list") return Reply{"fine"};
        released.wait(false);
        return Reply{"E4"};
    });
    SaveWeb web(server.Address() + kLogin);
    const RunHandle slow = Start(web.Download());
    // Finishes while the download still hangs, and its own success decides isError for the moment;
    // the download's E4 replaces it later.
    Complete(web.ListFiles());
    EXPECT_EQ(TakeErrors("in progress"), 1);
    EXPECT_TRUE(slow.IsRunning() && !web.isError);
    released = true;
    // Storing the value alone does not wake a waiting thread.
    released.notify_all();
    Await(slow);
    EXPECT_EQ(web.errorCode, "E4");
}

TEST_F(WebSave, ASlowServerIsWaitedForWithoutATimeLimit) {
    std::atomic<bool> released = false;
    LoopbackServer server([&](const Request&) {
        released.wait(false);
        return Reply{"late"};
    });
    SaveWeb web(server.Address() + kLogin);
    const RunHandle run = Start(web.Download());
    // Real time is measured, as a time limit on the connection would not count game steps.
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(1500)) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(run.IsRunning() && !web.isDone);
    released = true;
    released.notify_all();
    Await(run);
    EXPECT_FALSE(web.isError) << web.errorMessage;
    EXPECT_EQ(web.Text(), "late");
}

TEST_F(WebSave, TheExampleCarriesATextureThereAndBack) {
    // Capturing the server in its own argument works because the function runs only once a request
    // arrives. The first request is the upload, so its last field is the data handed back to a
    // download.
    LoopbackServer server([&server](const Request& request) {
        return Reply{request.form[4].second == "download" ? server.Requests()[0].form.back().second : ""};
    });
    const auto example = [&](const char* colour, const char* download) {
        return Make(Concat("MeshRenderer: {texture: [[\"", colour,
                           "\"]]}\nSaveWebExample: {userName: ann, password: abc, ", "address: \"", server.Address(),
                           "\", downloadOnStart: ", download, "}"));
    };
    example("#ff8000", "false");
    // The upload has to be the first request recorded, so the second example may start only now.
    StepUntil([&] { return server.Requests().size() == 1; });
    const Ref<GameObject> receiver = example("#000000", "true");
    // Upload, download and delete. The texture is read right after the delete arrives, so the
    // example has to apply it before it sends that.
    StepUntil([&] { return server.Requests().size() == 3; });
    EXPECT_EQ(server.Requests()[2].form[4].second, "delete");
    const auto& texture = *receiver->Get<MeshRenderer>()->material->textures.at("main").texture;
    EXPECT_EQ(dynamic_cast<const saved::Texture2D&>(texture).pixels.at(0), (saved::Color32{255, 128, 0, 255}));
}

}  // namespace
}  // namespace cinder
