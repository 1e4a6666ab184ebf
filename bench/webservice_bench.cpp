// Cost of the web-service client's own work: building, signing and encoding
// a call; parsing and checking a signed answer; and a batch of 100 calls to
// the reference server on loopback, from queueing to the last callback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/UserSaldorDataGetListNetworkCall.h"
#include "core/networking/calls/UserSaldorDataSaveNetworkCall.h"
#include "core/networking/services/CommonService.h"
#include "platform/log/Log.h"
#include "support/WebServiceRig.h"
#include "zintaro-webservice/ReferenceServer.h"

using namespace core::networking;
using namespace core::networking::calls;
using platform::data::Dict;
using platform::data::List;
using platform::data::Value;

namespace {

// The client's trace lines ("signature is OK") are not what is measured.
const bool quiet = [] {
    // This initializer runs before main, so the level is already set when the first benchmark
    // starts.
    platform::log::setMinimumLevel(platform::log::Level::Warning);
    return true;
}();

// Times one save call from construction to encoded text. The loop queue and the service parameters
// are set up once, outside the timed loop.
void BM_BuildSignEncodeCall(benchmark::State& state) {
    platform::runtime::LoopQueue loop;
    platform::runtime::LoopQueue::setMain(&loop);
    auto params = testsupport::WebServiceRig::params("https://ws.example/api");
    params->setData(ServiceParams::START_SERVER_TIME, "1700000000000");
    for (auto _ : state) {
        // A new call object is made in each pass, so its construction counts in the result and no
        // pass reuses fields of an earlier one.
        auto call = std::make_shared<UserSaldorDataSaveNetworkCall>("progress", R"({"level":12,"stars":[3,2,3]})", std::nullopt,
                                                                   std::nullopt, "private");
        call->setServiceParams(params);
        Dict body;
        for (const auto& [name, value] : call->params()) body.set(name, value);
        std::string text = Value(std::move(body)).dump();
        benchmark::DoNotOptimize(text);
    }
    // The queue is a local of this function, so the main pointer is cleared before the queue goes
    // out of scope.
    platform::runtime::LoopQueue::setMain(nullptr);
}
BENCHMARK(BM_BuildSignEncodeCall)->Unit(benchmark::kMicrosecond);

// Builds one signed answer up front, then times only parseAnswer on that same text. The argument
// is the number of key/value items in the answer.
void BM_ParseSignedAnswer(benchmark::State& state) {
    const int items = int(state.range(0));
    List result;
    List fields;
    for (int i = 0; i < items; ++i) {
        result.push_back(Value::map({{"Key", "key" + std::to_string(i)}, {"Value", "value " + std::to_string(i)}}));
        // The signature covers a flat list in item order. Two items give "key0", "value 0",
        // "key1", "value 1", and then the time stamp.
        fields.push_back(Value("key" + std::to_string(i)));
        fields.push_back(Value("value " + std::to_string(i)));
    }
    // The time stamp is signed last and as text, although the answer carries it as a number.
    fields.push_back(Value("1700000000000"));
    const std::string sign = NetworkManagerUtil::createSignature(fields, std::string("reference-salt"));
    const std::string text =
        Value::map({{"response", Value::map({{"ErrorCode", 0}, {"ErrorMessage", "OK"}, {"Result", Value(result)},
                                              {"sign", sign}, {"ts", int64_t(1700000000000)}})}})
            .dump();
    auto call = std::make_shared<UserSaldorDataGetListNetworkCall>("k", "ann");
    call->setServiceParams(testsupport::WebServiceRig::params("https://ws.example/api"));
    for (auto _ : state) {
        CallResultPtr record = call->parseAnswer(text);
        // A non-zero code would mean that the refusal path was timed instead of a full parse.
        if (record->ErrorCode != 0) state.SkipWithError("the signature did not match");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseSignedAnswer)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// Server start and service initialization stay outside the timing. Each pass queues 100 calls,
// flushes them and turns the loop until all have been answered.
void BM_LoopbackBatchOf100(benchmark::State& state) {
    webservice::PlatformOptions options;
    options.sessions = {{"token-1", "ann"}};
    options.gameData = {{"levels/version", "7"}};
    webservice::ReferenceServer server(options);
    testsupport::WebServiceRig rig;
    auto service = std::make_shared<services::CommonService>();
    bool initiated = false;
    service->addEventListener(NetworkManagerEvent::NETWORK_MANAGER_INITIATED, [&](platform::events::Event&) { initiated = true; });
    service->initialize(true, 0, testsupport::WebServiceRig::params(server.url()));
    // Without this wait the first pass would also pay for initialization.
    rig.runUntil([&] { return initiated; });
    for (auto _ : state) {
        int answered = 0;
        // The comparison adds 1 for a record with code 0, and 0 for a null record or another code.
        auto cb = makeCallBack([&](const CallResultPtr& r) { answered += r && r->ErrorCode == 0; });
        for (int i = 0; i < 100; ++i) service->gameData().callGameDataGet(true, "levels", "version", cb, false);
        service->flushBatch();
        while (answered < 100) {
            rig.loop.runTurn();
            // Gives other threads the processor between turns, but not after the last answer,
            // where it would only add time.
            if (answered < 100) std::this_thread::yield();
        }
    }
    service->destroy();
}
// Wall time is reported because part of each batch is spent waiting for the server.
BENCHMARK(BM_LoopbackBatchOf100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
