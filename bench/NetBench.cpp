// Message codec beside raw zlib on the same bytes at the same level, and a loopback request round trip.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "net/NetMsgHelper.h"
#include "net/VTForm.h"
#include "net/WebRequest.h"

namespace {

// About 16 KiB shaped like a login answer: the envelope, the player record and lists of items and mails.
const std::string& LoginJson() {
    // The text is built once, on the first call, and the same string is handed out afterwards, so
    // the codec and the raw zlib runs work on identical bytes. Every benchmark here fetches it
    // before its timing loop, which keeps the building out of the results.
    static const std::string text = [] {
        std::string s = R"({"code":"200","success":"true","data":{"user_id":"1048576","user_name":"Robin",)"
                        R"("coin":"125000","cash":"340","level":"87","head":"12","frame":"3","items":[)";
        int i = 0;
        while (s.size() < 15 * 1024) {
            if (i) s += ',';
            // The fields vary with i so that the rows are similar but not identical, which affects
            // how well they compress. For i = 3 the row has item_id 10121, level 4, exp 393, count
            // 3 and expire 1700000291.
            s += R"({"item_id":")" + std::to_string(10100 + i * 7) + R"(","level":")" +
                 std::to_string(i % 10 + 1) + R"(","exp":")" + std::to_string(i * 131 % 5000) +
                 R"(","count":")" + std::to_string(i % 4) + R"(","name":"item )" + std::to_string(i) +
                 R"(","expire":")" + std::to_string(1700000000 + i * 97) + R"("})";
            ++i;
        }
        s += R"(],"mails":[)";
        // Mails fill the rest until 16,320 bytes are reached. One mail adds at most 36 bytes and
        // the closing brackets 3, so the text stays below 16 KiB.
        for (int m = 0; s.size() < 16 * 1024 - 64; ++m)
            s += (m ? "," : "") + std::string(R"({"id":")") + std::to_string(m) +
                 R"(","title":"Weekly reward"})";
        s += "]}}";
        return s;
    }();
    return text;
}

void BM_NetCodecEncode(benchmark::State& state) {
    const std::string& json = LoginJson();
    for (auto _ : state) benchmark::DoNotOptimize(VT::Net::NetMsgHelper::Encode(json));
    // Throughput counts the plain JSON bytes, not the encoded ones. The other three codec and zlib
    // benchmarks do the same, so their rates can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_NetCodecEncode);

void BM_NetRawZlibCompress(benchmark::State& state) {
    const std::string& json = LoginJson();
    // compressBound gives the worst-case size for this input, so compress2 cannot run out of room.
    std::vector<Bytef> out(compressBound(json.size()));
    for (auto _ : state) {
        // len is both input and output: capacity going in, compressed size coming out. It is set
        // again on each pass so that the whole buffer is offered every time.
        uLongf len = out.size();
        compress2(out.data(), &len, reinterpret_cast<const Bytef*>(json.data()), json.size(),
                  Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(len);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_NetRawZlibCompress);

void BM_NetCodecDecode(benchmark::State& state) {
    const std::string& json = LoginJson();
    std::string encoded = VT::Net::NetMsgHelper::Encode(json);
    for (auto _ : state) benchmark::DoNotOptimize(VT::Net::NetMsgHelper::Decode(encoded));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_NetCodecDecode);

void BM_NetRawZlibDecompress(benchmark::State& state) {
    const std::string& json = LoginJson();
    std::vector<Bytef> packed(compressBound(json.size()));
    // Starts as the capacity of packed and becomes the compressed length, which uncompress later
    // takes as its input length.
    uLongf packedLen = packed.size();
    compress2(packed.data(), &packedLen, reinterpret_cast<const Bytef*>(json.data()), json.size(),
              Z_DEFAULT_COMPRESSION);
    // zlib's format does not tell uncompress the plain size, so the buffer is sized from the known
    // original.
    std::vector<Bytef> out(json.size());
    for (auto _ : state) {
        uLongf len = out.size();
        uncompress(out.data(), &len, packed.data(), packedLen);
        benchmark::DoNotOptimize(len);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_NetRawZlibDecompress);

// One request through the codec and libcurl to a codec server on 127.0.0.1, frames driven until done.
void BM_NetLoopbackRoundTrip(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    httplib::Server server;
    // Headers and body go out in separate writes: without this they wait for the delayed ACK.
    server.set_tcp_nodelay(true);
    server.Post(".*", [](const httplib::Request& req, httplib::Response& res) {
        // The value starts after the first '='. Without one, find returns npos, and npos + 1 wraps
        // to 0, so the whole body is decoded.
        auto eq = req.body.find('=');
        auto json = VT::Net::NetMsgHelper::Decode(std::string_view(req.body).substr(eq + 1));
        res.set_content(VT::Net::NetMsgHelper::Encode(json ? R"({"code":"200","success":"true"})" : "{}"),
                        "text/plain");
    });
    // The system picks a free port. Binding comes before the thread starts because the URL below
    // needs the number.
    int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server stops, so it gets its own thread, and the loop
    // after it holds back the first request until the server is running.
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::WebRequest::SetLoopbackOnly(true);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/Vantoril/heartbeat";

    std::vector<double> micros;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        VTForm form;
        form.AddField("user_id", "1048576");
        form.AddField("connection_id", "abcdef0123456789");
        auto req = VT::Net::WebRequest::Post(url, form, true);
        req->setTimeout(15);
        auto op = req->Send();
        // The turn limit ends the wait even if the request never reports done. Each turn waits for
        // network activity first and then steps the engine.
        for (int i = 0; i < 100000 && !op->isDone(); ++i) {
            engine::WebRequest::WaitForActivity(1);
            engine::Engine::Step(1.0f / 60.0f);
        }
        benchmark::DoNotOptimize(req->text());
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // With an even count this is the upper of the two middle values: of four samples, index 2, the
    // third smallest. The guard covers a run that recorded no samples.
    if (!micros.empty()) state.counters["median_us"] = micros[micros.size() / 2];
    engine::WebRequest::SetLoopbackOnly(false);
    // stop must come before join: it makes listen_after_bind return, and without that the join
    // would wait forever.
    server.stop();
    thread.join();
    engine::Engine::Reset();
}
BENCHMARK(BM_NetLoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
