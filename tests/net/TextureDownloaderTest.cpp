/*
 * Follows pictures from a message to the texture store, against the fake server. Msg_DownLoadHead
 * puts a unit in the agent's queue at once; a later frame hands it to one of five pooled
 * downloaders, and a success stores the texture under the unit's id and sends Msg_HeadDownloaded.
 * Name requests go through a queue and a pool of their own. Since work advances with frames, the
 * tests look at the queues right after sending and at the workers after running frames.
 */
#include "net/TextureDownloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/Time.h"
#include "net/BackgroundDownload.h"
#include "net/NetTestSupport.h"
#include "shell/MessageDefine.h"
#include "support/MakePng.h"

namespace {

using M = MessageDefine;
using Reply = FakeGameServer::Reply;

// A PNG of `w` x `h` pixels; the top-left pixel is red, the bottom-left green, the rest blue.
std::string Png(int w, int h) {
    // Four bytes per pixel, rows from the top down. The cast comes before the multiplication so
    // that the size is computed in size_t and not in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    // Offsets 2 and 3 of a pixel are blue and alpha, so the picture starts as opaque blue.
    for (int i = 0; i < w * h; ++i) {
        rgba[static_cast<size_t>(i) * 4 + 2] = 255;
        rgba[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    // Alpha is left alone. In a 4 x 2 picture the bottom-left pixel (0, 1) begins at byte (1 * 4 +
    // 0) * 4 = 16. With a height of 1 both corners are the same pixel and the later green wins.
    auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        size_t at = (static_cast<size_t>(y) * w + x) * 4;
        rgba[at] = r;
        rgba[at + 1] = g;
        rgba[at + 2] = b;
    };
    set(0, 0, 255, 0, 0);
    set(0, h - 1, 0, 255, 0);
    return MakePng(w, h, rgba);
}

// The span does not own the bytes, so the string must outlive it.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class PictureTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        agent = engine::GameObject::Create("background")->AddComponent<BackgroundDownload>();
        messages.Watch(M::Msg_HeadDownloaded);
        messages.Watch(M::Msg_FBRequested);
    }
    // The id names the stored texture and the file names the address, and the two may differ. Each
    // call makes a new unit object even for equal arguments, which the queue test relies on.
    std::shared_ptr<TextureDownloadUnit> Job(const std::string& id, const std::string& file) {
        return std::make_shared<TextureDownloadUnit>(id, server.hostUrl() + "/heads/" + file);
    }
    static void Send(const char* id, const MsgData& data) {
        UnsafeMsgCenter::Instance().RunListener(id, data);
    }
    // Checking both lists also catches a worker that left the busy list without returning to the
    // free one.
    bool AllFree() const { return agent->busyDownloader.empty() && agent->freeDownloader.size() == 5; }

    BackgroundDownload* agent = nullptr;
};

}  // namespace

TEST_F(PictureTest, PoolsAreChildrenOfTheAgent) {
    for (int i = 0; i < BackgroundDownload::kPoolSize; ++i) {
        EXPECT_NE(agent->transform()->Find("Downloader-" + std::to_string(i)), nullptr);
        EXPECT_NE(agent->transform()->Find("FBRequester-" + std::to_string(i)), nullptr);
    }
    EXPECT_EQ(agent->freeDownloader.size(), 5u);
    EXPECT_EQ(agent->freeRequester.size(), 5u);
}

TEST_F(PictureTest, DownloadedPictureIsStoredAnnouncedAndCachedOnDisk) {
    // Being static, it can be reached by the replacement below, which captures nothing. The reset
    // drops a picture left by an earlier run in the same process.
    static std::shared_ptr<engine::Texture2D> own;
    own.reset();
    // The optional lets the override end at swapped.reset(), before the second download, instead
    // of at the end of the test.
    std::optional<decltype(BackgroundDownload::OwnHeadDownloaded)::Override> swapped;
    swapped.emplace(BackgroundDownload::OwnHeadDownloaded,
                    [](const std::shared_ptr<engine::Texture2D>& p) { own = p; });
    server.SetReply("/heads/p1.png", Reply::Raw(Png(4, 2)));
    // The picture's id equals the player's facebook_id, which is what makes it the player's own
    // picture for the hook.
    UserData::GetInstance()->facebook_id = "p1";
    auto job = Job("p1", "p1.png");
    Send(M::Msg_DownLoadHead, job);
    ASSERT_TRUE(RunUntil([&] { return messages.Count(M::Msg_HeadDownloaded) == 1u; }));
    EXPECT_EQ(messages.Texts(M::Msg_HeadDownloaded), std::vector<std::string>{"p1"});
    auto tex = UserData::GetInstance()->GetTexture("p1");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->wrapMode(), engine::TextureWrapMode::Clamp);
    // Texture rows count from the bottom: the file's red top-left pixel is at y = 1 in this
    // picture of height 2, and the green bottom-left one at y = 0.
    EXPECT_EQ(tex->GetPixel(0, 1).r, 255) << "the top row of the file is the top row of the picture";
    EXPECT_EQ(tex->GetPixel(0, 0).g, 255);
    EXPECT_EQ(own, tex) << "the player's own picture";
    swapped.reset();
    // The cache file is found from the unit's path and not from its id, so p2 can later use what
    // p1 stored.
    EXPECT_TRUE(std::filesystem::exists(TextureDownloader::CachePath(job->path)));
    EXPECT_TRUE(AllFree());

    // The same address again, under another id: served from the disk without a download.
    UserData::GetInstance()->ClearTextureCacha();
    Send(M::Msg_DownLoadHead, Job("p2", "p1.png"));
    ASSERT_TRUE(RunUntil([&] { return messages.Count(M::Msg_HeadDownloaded) == 2u; }));
    EXPECT_EQ(Requests("/heads/p1.png"), 1u);
    ASSERT_TRUE(UserData::GetInstance()->GetTexture("p2"));
    EXPECT_EQ(UserData::GetInstance()->GetTexture("p2")->width(), 4);
}

TEST_F(PictureTest, FailingPictureIsTriedTwiceTwoSecondsApartThenTheWorkerIsFree) {
    struct Case {
        const char* file;
        Reply reply;
    };
    // One reply fails by its status, the other arrives normally but does not decode; both must
    // take the same retry path.
    for (const Case& c : std::vector<Case>{{"missing.png", Reply::Raw("", 404)},
                                           {"broken.png", Reply::Raw("not a picture at all")}}) {
        SCOPED_TRACE(c.file);
        server.SetReply(std::string("/heads/") + c.file, c.reply);
        Send(M::Msg_DownLoadHead, Job(c.file, c.file));
        ASSERT_TRUE(RunUntil([&] { return Requests(std::string("/heads/") + c.file) == 1; }));
        float first = engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return Requests(std::string("/heads/") + c.file) == 2; }));
        // Times are read between frames of 1/60 second, so the tolerance of 0.05 allows for about
        // three frames.
        EXPECT_GE(engine::Time::time() - first, TextureDownloader::kRetryDelay - 0.05f);
        float second = engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return AllFree(); }));
        // The worker is not freed at the second failure: it stays busy for one more delay.
        EXPECT_GE(engine::Time::time() - second, TextureDownloader::kRetryDelay - 0.05f);
        // Three further seconds give a third attempt time to show, and the count must still be
        // two.
        RunFor(3.0f);
        EXPECT_EQ(Requests(std::string("/heads/") + c.file), 2u);
    }
    EXPECT_EQ(messages.Count(M::Msg_HeadDownloaded), 0u);
    EXPECT_TRUE(UserData::GetInstance()->heads.empty());
}

TEST_F(PictureTest, OnlyHttpsAddressesAreFetched) {
    server.SetReply("/heads/p.png", Reply::Raw(Png(1, 1)));
    // The fixture allows plain http to loopback; with that withdrawn, even the fake server's own
    // address must be refused.
    TextureDownloader::AllowLoopbackHttpForTests(false);
    for (const std::string& url : {server.hostUrl() + "/heads/p.png", std::string("http://example.com/p.png"),
                                   std::string("ftp://127.0.0.1/p.png")}) {
        SCOPED_TRACE(url);
        Send(M::Msg_DownLoadHead, std::make_shared<TextureDownloadUnit>("p", url));
        // A single frame is enough because a refused address skips the retries and their delay.
        Frame();
        EXPECT_TRUE(AllFree()) << "the job fails at once";
    }
    RunFor(3.0f);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(messages.Count(M::Msg_HeadDownloaded), 0u);
    EXPECT_TRUE(TextureDownloader::IsFetchable("https://pictures.example.com/1.png"));
}

TEST_F(PictureTest, QueueDropsTheSameUnitAndIdsBeingDownloaded) {
    // The delayed reply keeps the first job busy while the later messages arrive.
    server.SetReply("/heads/a.png", Reply::Raw(Png(1, 1)).Delay(300));
    auto a = Job("a", "a.png");
    Send(M::Msg_DownLoadHead, a);
    Send(M::Msg_DownLoadHead, a);
    EXPECT_EQ(agent->downloadQueue.size(), 1u) << "the same unit object waits once";
    // Waiting units are compared by object, running ones by id, so this new unit is accepted now
    // while the one sent after the frame is dropped.
    Send(M::Msg_DownLoadHead, Job("a", "a.png"));
    EXPECT_EQ(agent->downloadQueue.size(), 2u) << "another unit of the same id waits too";
    // The frame moves one unit from the queue to a worker, so the queue goes from two to one.
    Frame();
    EXPECT_EQ(agent->busyDownloader.size(), 1u) << "one job starts per frame";
    Send(M::Msg_DownLoadHead, Job("a", "a.png"));
    EXPECT_EQ(agent->downloadQueue.size(), 1u) << "an id being downloaded is dropped";
    // The second unit was queued before its id became busy, so it still runs and is announced too.
    ASSERT_TRUE(RunUntil([&] { return messages.Count(M::Msg_HeadDownloaded) == 2u; }));
}

TEST_F(PictureTest, NameRequestersFailTheirJobsInsteadOfStayingBusy) {
    // Seven ids for five requesters: the last two can be served only once a requester is free
    // again.
    for (int i = 0; i < 7; ++i) Send(M::Msg_RequesteFB, std::string("fb") + std::to_string(i));
    // Name jobs are plain id strings, so a repeated id is caught while it is still waiting, unlike
    // a picture unit.
    Send(M::Msg_RequesteFB, std::string("fb0"));
    EXPECT_EQ(agent->fbQueue.size(), 7u) << "an id already waiting is dropped";
    Frames(10);
    EXPECT_TRUE(agent->fbQueue.empty()) << "later ids are not starved by the first five";
    EXPECT_TRUE(agent->busyRequester.empty());
    EXPECT_EQ(agent->freeRequester.size(), 5u);
    // A failed name request sends no message and stores no name.
    EXPECT_EQ(messages.Count(M::Msg_FBRequested), 0u);
    EXPECT_TRUE(UserData::GetInstance()->fbNames.empty());
}

TEST_F(PictureTest, DecoderRefusesWhatIsNotAReasonablePng) {
    std::string good = Png(3, 2);
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    };
    // The last picture is a valid PNG one pixel over the width limit, so its size alone is the
    // reason for refusal.
    const std::vector<Case> cases = {
        {"good", good, true},
        {"empty", "", false},
        {"truncated", good.substr(0, good.size() / 2), false},
        {"not a PNG", "GIF89a....", false},
        {"too wide", Png(TextureDownloader::kMaxPictureSide + 1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = TextureDownloader::DecodePng(Bytes(c.bytes), "t");
        EXPECT_EQ(tex != nullptr, c.decodes);
        if (tex) {
            // Three by two pixels at four bytes each make 24 bytes.
            EXPECT_EQ(tex->pixels().size(), 3u * 2u * 4u);
        }
    }
}
