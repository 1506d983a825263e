// The pending-purchase file and the shop page.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UI.h"
#include "net/HttpNetWork.h"
#include "shell/HomePageContent.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shop/ShopCache.h"

namespace {

// Gives a benchmark its own data folder for as long as the object lives. Declare it before
// anything that reads or writes saved data: the constructor redirects the persistent data path,
// and the destructor resets the user data, game data and application path before deleting the
// folder.
struct TempData {
    std::filesystem::path dir;
    explicit TempData(benchmark::State& state) {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string. After the call the same string holds the real folder name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "shop_bench_XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            state.SkipWithError("no temporary folder");
            return;
        }
        dir = tmpl;
        engine::Application::SetPersistentDataPath(tmpl);
    }
    ~TempData() {
        UserData::ResetForTests();
        GameData::ResetForTests();
        engine::Application::ResetForTests();
        // Passing an error code selects the overload that reports failure without throwing. An
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// 50 pending payments with receipts of a store's usual size.
void Fill50() {
    UserData* user = UserData::GetInstance();
    user->user_id = "u1";
    // The user id is set before this read, and the read comes before purchaseRecordList is used in
    // the loop below. Keep that order.
    user->ReadPurchaseRecord();
    for (int i = 0; i < 50; ++i) {
        PurchaseRecord r;
        r.user_id = "u1";
        // Product numbers run from 1 to 6 and repeat, while the order numbers from 1000 to 1049
        // are different for each record. The same order number goes into both the record and its
        // JSON receipt.
        r.identifier = "vantoril.shooting.free.game.android.cash." + std::to_string(1 + i % 6);
        r.signature = std::string(344, 's');
        r.oder = "GPA.3372-" + std::to_string(1000 + i);
        r.json = R"({"orderId":"GPA.3372-)" + std::to_string(1000 + i) + R"(","purchaseToken":")" +
                 std::string(180, 't') + R"("})";
        r.cashNum = 60;
        user->purchaseRecordList->list.push_back(r);
    }
}

void BM_WritePendingFile50(benchmark::State& state) {
    TempData temp(state);
    engine::Debug::SetEcho(false);
    Fill50();
    // The list is not changed between passes, so each one writes the same 50 records.
    for (auto _ : state) benchmark::DoNotOptimize(UserData::GetInstance()->WritePurchaseRecord());
    engine::Debug::SetEcho(true);
}
BENCHMARK(BM_WritePendingFile50)->Unit(benchmark::kMicrosecond);

void BM_ReadPendingFile50(benchmark::State& state) {
    TempData temp(state);
    engine::Debug::SetEcho(false);
    Fill50();
    // Writes the file once, outside the timing, so that the reads below have 50 records to load.
    UserData::GetInstance()->WritePurchaseRecord();
    for (auto _ : state) benchmark::DoNotOptimize(UserData::GetInstance()->ReadPurchaseRecord());
    engine::Debug::SetEcho(true);
}
BENCHMARK(BM_ReadPendingFile50)->Unit(benchmark::kMicrosecond);

// The page switched on with every section (offers, cash, chest and coin packs): the worst of its first
// frames, the list answers included.
void BM_ShopPageOpenWorstFrame(benchmark::State& state) {
    engine::Engine::Reset();
    // Lives until the function returns, so the engine reset at the end still runs while the folder
    // exists.
    TempData temp(state);
    engine::Debug::SetEcho(false);
    GameData::GetInstance()->GetData();
    HttpNetWork::isLogin = true;
    UIManager* ui = UIManager::BuildUIRoot();
    ShopCache* cache = ShopCache::Instance();
    // The lists are put straight into the cache, so no request has to be answered by a server.
    // They are filled before the page is built and switched on.
    cache->cashData = std::vector<CashShopData>(6, CashShopData{100, true});
    cache->cardData = std::vector<ShopCardsData>(3, ShopCardsData{1, 100, 2, "1000", "20", "4", "0"});
    auto offers = std::make_shared<SpecialDataList>();
    // The three offers differ only in their frame value.
    for (int frame : {0, 2, 4}) {
        SpecialData d;
        d.item_id = 112;
        d.coin = 5000;
        d.cash = 100;
        d.price = "4.99";
        d.discount = "50";
        d.frame = frame;
        d.reset_time = 86400;
        d.identifier = "vantoril.shooting.free.game.android.pack.499";
        offers->list.push_back(d);
    }
    cache->specialDataList = offers;
    engine::RectTransform* page = engine::UI::CreateObject("pageShop", ui->transform());
    // The page is built while switched off, so that the switching on happens inside the loop, once
    // per pass.
    page->gameObject()->SetActive(false);
    HomePageContent::Of(HomePageEnum::Shop)->build(page->gameObject());
    auto& centre = UnsafeMsgCenter::Instance();
    double worst = 0;
    for (auto _ : state) {
        double frameWorst = 0;
        page->gameObject()->SetActive(true);
        for (int f = 0; f < 4; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            // The answers arrive in the second of the four frames, after the page has already run
            // one. The clock has started by then, so the listeners' work counts towards that
            // frame.
            if (f == 1) {
                centre.RunListener(MessageDefine::Msg_RequestCashInfoComplete, MsgData(true));
                centre.RunListener(MessageDefine::Msg_RequestCardInfoComplete, MsgData(true));
                centre.RunListener(MessageDefine::Msg_RequestHotInfoComplete, MsgData(true));
                centre.RunListener(MessageDefine::Msg_RequestHalloweenBoxInfoComplete, MsgData(true));
            }
            engine::Engine::Step(1.0f / 60);
            frameWorst = std::max(frameWorst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        // The manual time is in seconds and is the slowest of the pass's four frames. The reported
        // time is therefore an average of worst frames, while worst_ms keeps the highest: passes
        // of 2 ms and 5 ms would give 3.5 ms and 5.
        state.SetIterationTime(frameWorst);
        worst = std::max(worst, frameWorst);
        // Switching off and stepping once more, untimed, lets the next pass start again from a
        // hidden page.
        page->gameObject()->SetActive(false);
        engine::Engine::Step(1.0f / 60);
    }
    state.counters["worst_ms"] = worst * 1000.0;
    // The login flag is a static that outlives this function, so it is put back for the benchmarks
    // that follow.
    HttpNetWork::isLogin = false;
    engine::Debug::SetEcho(true);
    engine::Engine::Reset();
}
BENCHMARK(BM_ShopPageOpenWorstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
