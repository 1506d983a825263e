// What a server or a peer on the path can send the client: answers past the size bound, decompression
// bombs, forged gzip lengths, and plain-http addresses. Memory is measured, not assumed: the largest single
// allocation made on this thread while a decode runs is recorded.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>

#include "engine/Codec.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "net/HttpNetWork.h"
#include "net/NetMsgHelper.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"

namespace {

// Per thread, so that allocations of the fake server or of network threads do not enter the
// measurement. The constant initial values also matter because operator new can run before main.
thread_local bool t_tracking = false;
thread_local size_t t_largest = 0;

// Built on malloc, since using new in here would call the replaced operator again without end. The
// size is noted before the attempt, so a huge request counts even when it fails.
void* Allocate(size_t n) {
    if (t_tracking && n > t_largest) t_largest = n;
    // malloc may return null for 0 bytes, which would look like exhausted memory, while operator
    // new must return a valid pointer; so at least one byte is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Replacement operators must stand in the global namespace, which is why the anonymous one closes
// above. They take effect for the whole test program, not for this file alone.
void* operator new(size_t n) {
    return Allocate(n);
}
void* operator new[](size_t n) {
    return Allocate(n);
}
// Memory from Allocate comes from malloc, so each matching delete has to use free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The compiler may choose the sized forms, so they are replaced as well; free does not need the
// size.
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using VT::Net::NetMsgHelper;
using Reply = FakeGameServer::Reply;

constexpr size_t kMiB = 1024 * 1024;

// The largest allocation `run` makes on this thread.
template <class F>
size_t LargestAllocation(F run) {
    // Starts from zero so an earlier measurement cannot show through. The result is the biggest
    // single request, not the sum.
    t_largest = 0;
    t_tracking = true;
    run();
    t_tracking = false;
    return t_largest;
}

// `zeros` zero bytes as one gzip member, made piece by piece (the content is never held whole).
std::vector<uint8_t> GzipOfZeros(size_t zeros) {
    // The zeroed structure leaves the allocator hooks null, which makes zlib use its own defaults.
    z_stream zs{};
    // 15 is the largest window, and adding 16 asks for a gzip header and trailer instead of the
    // zlib ones.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> piece(kMiB, 0), out;
    uint8_t buf[65536];
    for (size_t left = zeros; left > 0 || zs.avail_in > 0;) {
        size_t n = std::min(left, piece.size());
        zs.next_in = piece.data();
        zs.avail_in = static_cast<uInt>(n);
        left -= n;
        // Only the last piece finishes the stream. With 256 MiB and pieces of 1 MiB, 255 rounds
        // pass without a flush and the 256th closes the member.
        int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        // A full output buffer means deflate may hold more, so it is called again. On the last
        // piece, the loop goes on until the end of the stream is reported; otherwise the trailer
        // could be missing.
        do {
            zs.next_out = buf;
            zs.avail_out = sizeof buf;
            rc = deflate(&zs, flush);
            // avail_out is the unused room, so the difference is what deflate wrote this time.
            out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&zs);
    return out;
}

// Gzip bytes through the rest of the codec: the cipher, Base64 and the substitutes.
std::string EncodePacked(std::vector<uint8_t> packed) {
    // Encrypts in place; the order cipher, Base64, substitutes has to mirror what Decode undoes.
    NetMsgHelper::Encrypt(packed);
    std::string body = engine::Codec::Base64Encode(packed);
    for (char& c : body) {
        if (c == '+') c = NetMsgHelper::kPlus;
        if (c == '/') c = NetMsgHelper::kSlash;
        if (c == '=') c = NetMsgHelper::kPad;
    }
    return body;
}

// Built once at first use and shared by the tests, as compressing 256 MiB takes time. Code that
// measures allocations has to call it beforehand.
const std::string& Bomb() {
    static const std::string body = EncodePacked(GzipOfZeros(256 * kMiB));
    return body;
}

// A short message whose gzip trailer claims `claimed` bytes of content.
std::string ForgedLength(uint32_t claimed) {
    std::vector<uint8_t> packed = engine::Codec::Gzip(engine::Codec::Bytes(R"({"code":"200"})"));
    // The last four bytes of a gzip member hold the content length, lowest byte first. A claim of
    // 64 MiB, 0x04000000, is written as 00 00 00 04.
    for (int i = 0; i < 4; ++i) packed[packed.size() - 4 + i] = static_cast<uint8_t>(claimed >> (8 * i));
    return EncodePacked(packed);
}

// Offers two ways to the fake server: Fetch uses a bare web request, Exchange the game-server
// client with its codec and callback.
class BoundedAnswerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::ResetForTests();
        engine::WebRequest::SetLoopbackOnly(true);
        HttpNetWork::ResetForTests();
        // Taken after the reset, so that the pointer belongs to the new instance.
        net = HttpNetWork::GetInstance();
    }
    // Settings and the loopback switch are shared by the whole process, so they are put back for
    // the tests that follow.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Settings::ResetForTests();
        engine::WebRequest::SetLoopbackOnly(false);
    }
    // Alternates waiting for network activity with running a frame. The condition is evaluated
    // once more for the result, so it must be repeatable and free of side effects.
    template <class P>
    bool RunUntil(P done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine::WebRequest::WaitForActivity(5);
            Frame();
        }
        return done();
    }
    // Returns the finished request whether it succeeded or failed; the caller judges the outcome.
    std::shared_ptr<engine::WebRequest> Fetch(const std::string& url) {
        auto req = engine::WebRequest::Get(url);
        req->timeout = 30;
        req->SendWebRequest();
        EXPECT_TRUE(RunUntil([&] { return req->isDone(); }));
        return req;
    }
    // Waits for the coroutine and not for the callback, so an exchange that ends without answering
    // its caller comes back as nullopt, distinct from an answered failure.
    std::optional<NetResponse> Exchange(const std::string& path) {
        std::optional<NetResponse> got;
        VTForm form;
        form.AddField("k", "v");
        auto co = net->Send(server.baseUrl() + path, std::move(form),
                            NetCallback(this, [&got](NetResponse r) { got = std::move(r); }), 30);
        EXPECT_TRUE(RunUntil([&] { return !co->IsRunning(); }));
        return got;
    }

    FakeGameServer server;
    HttpNetWork* net = nullptr;
};

}  // namespace

// The bound has to hold in both forms: an announced length can be judged from the header, while a
// chunked answer must be counted as it arrives.
TEST_F(BoundedAnswerTest, AHundredMegabyteAnswerIsRefusedAtTheBoundWhetherOrNotItsLengthIsAnnounced) {
    for (bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "announced length" : "chunked");
        server.SetReply("/huge", Reply::Large(100 * kMiB, announced));
        auto start = std::chrono::steady_clock::now();
        auto req = Fetch(server.hostUrl() + "/huge");
        EXPECT_TRUE(req->isNetworkError());
        // 4194304 bytes is 4 MiB, the bound in force while the setting is untouched.
        EXPECT_NE(req->error().find("larger than 4194304 bytes"), std::string::npos) << req->error();
        // A refused answer hands over no partial content.
        EXPECT_TRUE(req->downloadHandler().text().empty());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }

    // Through the game-server client: one failed answer, like any lost exchange.
    server.SetReply("huge", Reply::Large(100 * kMiB, false));
    // Without a leading slash, the reply belongs under the base URL that Exchange uses; "/huge"
    // above lay at the root of the host.
    auto got = Exchange("huge");
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->IsError);
    EXPECT_TRUE(got->NetWorkError);
    EXPECT_EQ(got->Data, "");

    // The bound is a setting; an answer within it arrives whole.
    engine::Settings::Set("http_max_answer_bytes", std::to_string(200 * 1024));
    // With the bound at 200 KiB, 150 KiB arrives complete and 250 KiB is refused, even when its
    // length is not announced.
    server.SetReply("/small", Reply::Large(150 * 1024, true));
    EXPECT_EQ(Fetch(server.hostUrl() + "/small")->downloadHandler().text().size(), 150u * 1024);
    server.SetReply("/small", Reply::Large(250 * 1024, false));
    EXPECT_TRUE(Fetch(server.hostUrl() + "/small")->isNetworkError());
}

// Checks that the bound stops the inflating itself, since a size check after the fact would
// already have taken the memory.
TEST_F(BoundedAnswerTest, ADecompressionBombFailsClearlyWithinTheInflateBound) {
    struct Case {
        const char* name;
        size_t maxOutput;
        size_t bound;  // in force
    };
    // Read before the setting changes, so this is the default.
    EXPECT_EQ(NetMsgHelper::ServerMaxOutput(), 8 * kMiB);
    engine::Settings::Set("server_max_inflate_bytes", std::to_string(2 * kMiB));
    // Passing kServerMaxOutput makes the setting decide, so 2 MiB applies and not the default 8.
    // The LAN constant applies as it stands.
    const std::vector<Case> cases = {
        {"game server, its setting", NetMsgHelper::kServerMaxOutput, 2 * kMiB},
        {"LAN peer", NetMsgHelper::kLanMaxOutput, NetMsgHelper::kLanMaxOutput},
    };
    // Built here, outside the measured call, so that compressing it does not count.
    const std::string& bomb = Bomb();
    ASSERT_LT(bomb.size(), 2 * kMiB) << "256 MiB of content in a small answer";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> decoded;
        std::string why;
        size_t largest =
            LargestAllocation([&] { decoded = NetMsgHelper::Decode(bomb, true, {}, &why, c.maxOutput); });
        EXPECT_FALSE(decoded.has_value());
        EXPECT_EQ(why, "the message inflates past " + std::to_string(c.bound) + " bytes");
        // The encoded text itself is decoded into bytes first; the content never takes more than twice
        // its bound on top of that.
        EXPECT_LT(largest, std::max(bomb.size(), 2 * c.bound) + 64 * 1024);
    }

    // A LAN message that is simply too long is refused the same way; one within the bound decodes.
    std::string big(NetMsgHelper::kLanMaxOutput + 1, 'x');
    std::string why;
    EXPECT_FALSE(
        NetMsgHelper::Decode(NetMsgHelper::Encode(big), true, {}, &why, NetMsgHelper::kLanMaxOutput));
    EXPECT_EQ(why, "the message inflates past 65536 bytes");
    // One character less makes exactly 65536 bytes, which shows that the bound itself is still
    // allowed.
    big.pop_back();
    EXPECT_EQ(NetMsgHelper::Decode(NetMsgHelper::Encode(big), true, {}, nullptr, NetMsgHelper::kLanMaxOutput),
              big);
}

TEST_F(BoundedAnswerTest, AForgedGzipLengthAllocatesNothingLargeAndFails) {
    // The real content is 14 bytes long, so the three claims are far too large, the largest 32-bit
    // value, and too small.
    for (uint32_t claimed : {64u << 20, 0xFFFFFFFFu, 7u}) {
        SCOPED_TRACE(claimed);
        std::string body = ForgedLength(claimed);
        ASSERT_LE(body.size(), 48u);
        std::optional<std::string> decoded;
        std::string why;
        // The forged message is built before the measurement, which therefore covers Decode alone.
        size_t largest = LargestAllocation([&] { decoded = NetMsgHelper::Decode(body, true, {}, &why); });
        EXPECT_FALSE(decoded.has_value());
        EXPECT_EQ(why, "not a complete gzip stream");
        // Sizing a buffer from the claim of 64 MiB would break this limit a thousandfold.
        EXPECT_LT(largest, 64u * 1024);
    }
}

// The HTTP exchange itself succeeds here; the failure arises while decoding, yet the caller sees
// the same error flags as for a lost connection.
TEST_F(BoundedAnswerTest, ABombAnsweredByTheServerReachesTheCallerAsAFailedExchange) {
    server.SetReply("bomb", Reply::Raw(Bomb()));
    auto got = Exchange("bomb");
    ASSERT_TRUE(got.has_value()) << "the request is answered";
    EXPECT_TRUE(got->IsError);
    EXPECT_TRUE(got->NetWorkError);
    EXPECT_EQ(got->Data, "can not deCompress");
}

// Three steps with one server: plain http refused, the LAN call let through under the same
// setting, then the setting switched on.
TEST_F(BoundedAnswerTest, PlainHttpIsRefusedUnlessTheDeveloperSettingOrTheLanPeerAllowsIt) {
    const std::string host = server.hostUrl();
    engine::Settings::Set("server_base_url", server.baseUrl());
    engine::Settings::Set("dev_allow_plain_http", "false");

    auto picture = Fetch(host + "/picture.png");
    EXPECT_TRUE(picture->isNetworkError());
    EXPECT_EQ(picture->error(), "Plain http is refused: the address must use https");
    std::optional<NetResponse> feedback;
    net->FeedBack("a", "b", "c", NetCallback(this, [&feedback](NetResponse r) { feedback = std::move(r); }));
    ASSERT_TRUE(RunUntil([&] { return feedback.has_value(); }));
    EXPECT_TRUE(feedback->IsError);
    // Covers both the picture and the feedback: the refusal happens before anything is sent, not
    // when an answer arrives.
    EXPECT_EQ(server.RequestCount(), 0u) << "nothing left the device";

    // The LAN exchange between the two phones stays plain HTTP.
    HttpNetWork::localIP = host;
    // The developer setting is still false here, so the join succeeds because of the LAN
    // exception.
    std::optional<NetResponse> joined;
    net->JoinRoom(NetCallback(this, [&joined](NetResponse r) { joined = std::move(r); }));
    ASSERT_TRUE(RunUntil([&] { return joined.has_value(); }));
    EXPECT_FALSE(joined->IsError);
    EXPECT_TRUE(server.Last("/room/join").has_value());

    // A developer's local test server.
    engine::Settings::Set("dev_allow_plain_http", "true");
    // Without the reset, the wait below would end at once on the refused answer from before.
    feedback.reset();
    net->FeedBack("a", "b", "c", NetCallback(this, [&feedback](NetResponse r) { feedback = std::move(r); }));
    ASSERT_TRUE(RunUntil([&] { return feedback.has_value(); }));
    EXPECT_FALSE(feedback->IsError);
}
