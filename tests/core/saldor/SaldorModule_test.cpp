// The page-bridge module started through an application context after the
// encryption module, as start-up starts it on a device.
#include "core/saldor/SaldorModule.h"

#include <gtest/gtest.h>

#include "core/app/ApplicationContext.h"
#include "core/crypto/EncryptionModule.h"
#include "core/localization/LocalizationModule.h"
#include "core/saldor/SaldorModuleInfo.h"
#include "platform/crypto/Base64.h"
#include "support/FakePageBridge.h"

using namespace core;
using platform::data::Dict;
using platform::data::Value;

namespace {
// The encryption module takes its key as Base64 text; the encoded string is 32 bytes long.
const std::string KEY = platform::crypto::Base64::encode(std::string_view("0123456789abcdef0123456789abcdef"));
}

// Start-up works with these strings: the dependency name puts the encryption module first, and the
// interface name is what getRealization is asked for. Before start-up that lookup must give null
// and not a half-built manager.
TEST(SaldorModule, DescribesItselfAsStartUpNeedsIt) {
    saldor::SaldorModule module;
    EXPECT_EQ(module.getModuleInfo()->getName(), "SaldorModule");
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.0");
    EXPECT_EQ(module.getModuleInfo()->getDependencies(), (std::vector<std::string>{"EncryptionModule"}));
    EXPECT_EQ(module.getInterfaces(), (std::vector<std::string>{"core::saldor::ICommunicationManager"}));
    EXPECT_TRUE(module.getRealization("core::saldor::ICommunicationManager").isNull());  // not started yet
}

// The modules are added in the reverse of the order they need, so the test also covers the sorting
// by dependencies.
TEST(SaldorModule, IsReadyWithinItsInitializationWithoutAPage) {
    app::ApplicationContext ctx;
    auto bridgeModule = std::make_shared<saldor::SaldorModule>();
    ctx.addModule(bridgeModule);
    ctx.addModule(std::make_shared<crypto::EncryptionModule>());
    Dict params;
    params.set(crypto::EncryptionModule::PARAM_KEY, KEY);
    params.set(saldor::SaldorModule::PARAM_CALLBACK_TIME_EXPIRATION, 2000);
    params.set(saldor::SaldorModule::PARAM_GAME_SECRET, "");
    bool contextReady = false;
    // The listener has to be in place before initialize, because the event is raised during that
    // call and contextReady is checked right after it.
    ctx.addEventListener("event.appContext.initialized", [&](platform::events::Event&) { contextReady = true; });
    ctx.initialize(params);
    EXPECT_TRUE(contextReady);
    // SaldorModule was added first but is solved second, since it names EncryptionModule as its
    // dependency.
    EXPECT_EQ(ctx.registrator().solvedModules(), (std::vector<std::string>{"EncryptionModule", "SaldorModule"}));
    auto* manager = ctx.getRealization<saldor::ICommunicationManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->inited());
    EXPECT_FALSE(manager->configuration().saldorWithGameProtocol());
    EXPECT_FALSE(manager->configuration().userIsRegistered());
    EXPECT_EQ(manager->configuration().language(), "en_US");
    // A module answers an interface name it does not provide with null.
    EXPECT_TRUE(ctx.getModule("SaldorModule")->getRealization("other").isNull());
    // decryptResult is the encryption service's decryption.
    auto* encryption = ctx.getRealization<crypto::IEncryptionManager>();
    // One service encrypts and the other decrypts, so the text only comes back if both work with
    // the same key.
    EXPECT_EQ(manager->decryptResult(encryption->encrypt("balance:5")), "balance:5");
    ctx.destroy();
}

// An expiry that is absent, zero, empty or negative falls back to 2000, while numeric text counts
// as a number: "4500" gives 4500. An absent secret and an empty one both end as an empty string.
TEST(SaldorModule, ReadsItsParametersWithTheirFallbacks) {
    struct Case {
        Value expiry, secret;
        uint32_t expectedExpiry;
        std::string expectedSecret;
    };
    for (const Case& c : std::vector<Case>{{Value(), Value(), 2000, ""},
                                           {0, "", 2000, ""},
                                           {"", "s", 2000, "s"},
                                           {-5, Value(), 2000, ""},
                                           {3000, "k", 3000, "k"},
                                           {"4500", Value(), 4500, ""}}) {
        app::ApplicationContext ctx;
        auto module = std::make_shared<saldor::SaldorModule>();
        ctx.addModule(module);
        ctx.addModule(std::make_shared<crypto::EncryptionModule>());
        Dict params;
        // A null in the table means that the parameter is left out altogether, not that it is set
        // to null.
        if (!c.expiry.isNull()) params.set(saldor::SaldorModule::PARAM_CALLBACK_TIME_EXPIRATION, c.expiry);
        if (!c.secret.isNull()) params.set(saldor::SaldorModule::PARAM_GAME_SECRET, c.secret);
        // "es_AR" is not among the supported locales set below, so the language match gives es_ES.
        // The list reaches the configuration although no localization module is added to this
        // context.
        params.set(saldor::SaldorModule::PARAM_CONFIGURATION_PARAMS, Value::map({{"events", "user"}, {"locale", "es_AR"}}));
        params.set(localization::LocalizationModule::PARAM_SUPPORTED_LOCALES, "en-US,es-ES");
        ctx.initialize(params);
        const auto& conf = module->manager()->configuration();
        EXPECT_EQ(conf.callbackExpirationTime(), c.expectedExpiry) << c.expiry.dump();
        EXPECT_EQ(conf.gameSecret(), c.expectedSecret);
        EXPECT_TRUE(conf.userIsRegistered());
        EXPECT_EQ(conf.language(), "es_ES");
        ctx.destroy();
    }
}

// The fake page is set up before the context, so it is already there when the module starts and
// looks for a host.
TEST(SaldorModule, WaitsForTheHandshakeWhereAPageHostsThePlayer) {
    testsupport::FakePageBridge page;
    page.answerHandshakeWith("undefined");
    app::ApplicationContext ctx;
    auto module = std::make_shared<saldor::SaldorModule>();
    ctx.addModule(module);
    ctx.addModule(std::make_shared<crypto::EncryptionModule>());
    Dict params;
    ctx.initialize(params);
    // Nothing runs between initialize and this check, so the page's answer must have been handled
    // by the time initialize returns. An answer of "undefined" still completes the start.
    EXPECT_TRUE(module->manager()->inited());
    EXPECT_EQ(module->getModuleInfo()->getModuleState().state(), modules::ModuleState::STATE_INITIALIZED);
    // Exactly one call is expected: an answer without content must not lead to a second request.
    EXPECT_EQ(page.callsOf("getQovPageInfofromPage"), 1u);
    ctx.destroy();
}
