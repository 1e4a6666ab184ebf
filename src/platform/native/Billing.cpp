/*
 * Plays the part of an in-app store on the desktop: it keeps purchase records in memory, mirrors
 * them to a saved state and reports results as events. Operations record the call, load state on
 * first use and ask the hub for the scripted outcome. Purchases and consumptions are saved before
 * their success is answered, so a success event speaks of something already stored. startService
 * has to be answered first, because _ready turns true only in that answer and the other operations
 * fail without it. Loading obtains the signing key before it completes any record, as completion
 * signs with that key.
 */
#include "platform/native/Billing.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Guid.h"
#include "platform/log/Log.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Clock.h"

namespace platform::native {
namespace {
constexpr const char* LOG = "standin";
using data::Dict;
using data::List;
using data::Value;
namespace fs = std::filesystem;

// ok tells a file that would not open from an empty one; both come back as empty text.
std::string readText(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::ostringstream s;
    if (in) s << in.rdbuf();
    return s.str();
}

// A record of the state file: an object with a product id; other members are
// taken when they have the right type, and completed otherwise.
std::optional<Billing::Record> readRecord(const Value& v, std::string& fault) {
    if (!v.isMap()) {
        fault = "is not an object";
        return std::nullopt;
    }
    if (!v["productId"].isString() || v["productId"].str().empty()) {
        fault = "has no productId text";
        return std::nullopt;
    }
    // A member of the wrong type keeps its default, which completed() then takes as missing: a
    // purchaseTime given as the text "5" stays 0 and is replaced by the current time.
    Billing::Record r;
    r.productId = v["productId"].str();
    if (v["purchaseToken"].isString()) r.purchaseToken = v["purchaseToken"].str();
    if (v["purchaseTime"].isNumber()) r.purchaseTime = v["purchaseTime"].asInt();
    if (v["purchaseData"].isString()) r.purchaseData = v["purchaseData"].str();
    if (v["signature"].isString()) r.signature = v["signature"].str();
    return r;
}

}  // namespace

// The same form goes to the state file and into the events, so a member renamed here must be
// renamed in readRecord too, or saved records no longer read back whole.
Value Billing::Record::toValue() const {
    return Value::map({{"productId", productId},
                       {"purchaseToken", purchaseToken},
                       {"purchaseTime", purchaseTime},
                       {"purchaseData", purchaseData},
                       {"signature", signature}});
}

// Nothing is read from disk yet; that waits for the first operation, which leaves room for
// useSigningKey().
Billing::Billing(Standins& hub) : _hub(hub) { _hub.record(NAME, "create"); }

Billing::~Billing() = default;

bool Billing::isSupported(Standins& hub) { return hub.supported(NAME); }

// A key set before loading makes loadKey() return at its first test, so neither the key file nor
// the hub's key is consulted.
void Billing::useSigningKey(crypto::RsaSha1Signer key) { _key = std::move(key); }

// Takes the first key it finds: one already set, the key file, the hub's key, and last a generated
// one. With a folder, a key from the last two sources is written to the file, so the file decides
// on the next run.
void Billing::loadKey() {
    if (_key) return;
    const std::string folder = _hub.store().folder();
    auto given = [this]() -> std::optional<crypto::RsaSha1Signer> {
        if (_hub.billingKey().empty()) return std::nullopt;
        return crypto::RsaSha1Signer::fromPrivatePem(_hub.billingKey());
    };
    // Without a folder there is nowhere to keep a key, so a generated one lives only as long as
    // this object.
    if (folder.empty()) {
        _key = given();
        if (!_key) _key = crypto::RsaSha1Signer::generate();
        return;
    }
    const std::string path = (fs::path(folder) / KEY_FILE).string();
    std::error_code ec;
    // The error_code overload answers false instead of throwing when the check itself fails, and
    // loading goes on to the other sources.
    if (fs::exists(path, ec)) {
        bool ok = false;
        std::string pem = readText(path, ok);
        if (ok) _key = crypto::RsaSha1Signer::fromPrivatePem(pem);
        if (_key) return;
        // Has to come before the write below, which uses the same path.
        StandinStore::setAside(path, ok ? "holds no RSA private key" : "cannot be read", "a new key is made");
    }
    _key = given();
    if (!_key) _key = crypto::RsaSha1Signer::generate();
    fs::create_directories(folder, ec);
    std::string error;
    // Mode 0600 leaves the private key readable and writable by its owner alone. When the write
    // fails _key stays set, so signing still works in this run.
    if (StandinStore::writeAtomically(path, _key->privatePem(), &error, 0600))
        log::info(LOG, "the desktop store made its signing key " + path);
    else
        log::error(LOG, "the desktop store's signing key could not be written (" + error +
                            "): its records are signed with a key that lasts this run only");
}

std::string Billing::newToken() const { return "desktop." + crypto::Guid::generate(); }

// Fills the gaps of a record in dependency order: purchaseData contains the token and time, and
// the signature covers purchaseData, so no step can move up. A bare record given the token "t1"
// gets the order id "DESKTOP.t1". changed is set but never cleared, so one flag can gather the
// result over many records. _key must already be set.
Billing::Record Billing::completed(Record r, bool& changed) {
    if (r.purchaseToken.empty()) {
        r.purchaseToken = newToken();
        changed = true;
    }
    if (r.purchaseTime == 0) {
        r.purchaseTime = runtime::wallClock().nowEpochMs();
        changed = true;
    }
    if (r.purchaseData.empty()) {
        r.purchaseData = Value::map({{"orderId", "DESKTOP." + r.purchaseToken},
                                     {"productId", r.productId},
                                     {"purchaseTime", r.purchaseTime},
                                     {"purchaseState", 0},
                                     {"purchaseToken", r.purchaseToken}})
                             .dump();
        changed = true;
    }
    if (r.signature.empty()) {
        // The signature covers this exact text; dumping the data again with other spacing or
        // member order would no longer match it.
        r.signature = crypto::Base64::encode(_key->sign(r.purchaseData));
        changed = true;
    }
    return r;
}

void Billing::ensureLoaded() {
    if (_loaded) return;
    // Set before the work, so loading is tried once and later calls return at once.
    _loaded = true;
    loadKey();
    // Runs readRecord only for its fault text; an empty text means that the record is usable.
    const auto recordFault = [](const Value& v) {
        std::string fault;
        readRecord(v, fault);
        return fault;
    };
    const Value state = _hub.store().load(STATE, [&](Value& s, std::vector<std::string>& faults) {
        for (const char* member : {"owned", "incoming"}) StandinStore::keepRecords(s, member, recordFault, faults);
    });
    bool changed = false;
    auto readList = [&](const char* member, std::vector<Record>& into) {
        for (const Value& v : state[member].asList()) {
            std::string fault;
            if (auto r = readRecord(v, fault)) into.push_back(completed(std::move(*r), changed));
        }
    };
    readList("owned", _owned);
    readList("incoming", _incoming);
    // Entries are taken as they are; loadItemDetails checks each one when it searches.
    if (state["products"].isList()) _products = state["products"].asList();
    // Tokens and signatures made just now must reach the file, or the next run would make
    // different ones for the same records.
    if (changed) save();
}

// Writes the whole state each time. No operation changes the products, yet they are written along,
// since leaving them out would drop them from the saved value. On false, the callers that changed
// the lists put them back.
bool Billing::save() {
    List owned, incoming;
    for (const auto& r : _owned) owned.push_back(r.toValue());
    for (const auto& r : _incoming) incoming.push_back(r.toValue());
    Dict state{{"owned", Value(std::move(owned))}, {"incoming", Value(std::move(incoming))}};
    if (!_products.empty()) state.set("products", Value(_products));
    return _hub.store().save(STATE, Value(std::move(state)));
}

void Billing::send(std::string_view type, Value data) { dispatchEventWith(type, false, std::move(data)); }

void Billing::startService(const std::string&) {
    _hub.record(NAME, "startService");
    ensureLoaded();
    const StandinOutcome o = _hub.outcome(NAME, "startService");
    const bool ok = o.performed();
    _hub.answer(o, [this, ok] {
        // Set inside the answer and before the event: a purchase made right after startService()
        // is still refused, while a SERVICE_READY listener can buy at once.
        _ready = ok;
        send(ok ? SERVICE_READY : SERVICE_NOT_SUPPORTED, Value());
    });
}

void Billing::stopService() {
    _hub.record(NAME, "stopService");
    // Records and key stay loaded, so a later start carries on with them.
    _ready = false;
}

std::string Billing::desktopPublicKey() {
    // Makes sure that _key is set, so the public key can be had before the service is started.
    ensureLoaded();
    return _key->publicPem();
}

void Billing::purchase(const std::string& productId) {
    _hub.record(NAME, "purchase " + productId);
    buy(productId, "purchase");
}

void Billing::testPurchase() {
    _hub.record(NAME, "testPurchase");
    // The separate operation name lets the script give test purchases an outcome of their own. The
    // product is recorded like any other, so a second call fails as already owned until it is
    // consumed.
    buy(TEST_PRODUCT_ID, "testPurchase");
}

// The order of the checks decides which error is reported: not ready, scripted failure, scripted
// cancel, already owned. Buying an owned product under a scripted cancel therefore reports
// USER_CANCELED.
void Billing::buy(const std::string& productId, std::string_view operation) {
    ensureLoaded();
    const StandinOutcome o = _hub.outcome(NAME, operation);
    // Holds its own copy of productId, because it runs after this method has returned.
    auto fail = [this, productId](std::string error) {
        send(PURCHASE_FAILED, Value::map({{"productId", productId}, {"error", std::move(error)}}));
    };
    if (!_ready) return _hub.later([fail] { fail(BILLING_UNAVAILABLE); });
    if (o.kind == StandinOutcome::Kind::Fail) return _hub.later([fail, t = o.text] { fail(t); });
    if (o.kind == StandinOutcome::Kind::Cancel) return _hub.later([fail] { fail(USER_CANCELED); });
    for (const auto& r : _owned)
        if (r.productId == productId) return _hub.later([fail] { fail(ITEM_ALREADY_OWNED); });
    // The store commits the purchase now; its answer may still be late or lost.
    bool changed = false;
    Record r = completed(Record{productId, "", 0, "", ""}, changed);
    _owned.push_back(r);
    if (!save()) {
        // Memory must match the file again, or a purchase reported as failed would show up as
        // owned.
        _owned.pop_back();
        return _hub.later([fail] { fail("the store could not record the purchase"); });
    }
    _hub.record(NAME, "committed purchase " + productId);
    _hub.answer(o, [this, r] { send(PURCHASE_SUCCEEDED, Value::map({{"purchases", Value::list({r.toValue()})}})); });
}

void Billing::loadItemDetails(const std::vector<std::string>& productIds) {
    std::string ids;
    for (const auto& id : productIds) ids += (ids.empty() ? "" : ",") + id;
    _hub.record(NAME, "loadItemDetails " + ids);
    ensureLoaded();
    const StandinOutcome o = _hub.outcome(NAME, "loadItemDetails");
    if (!_ready) return _hub.later([this] { send(ITEM_DETAILS_FAILED, Value::map({{"error", BILLING_UNAVAILABLE}})); });
    if (!o.performed())
        return _hub.later([this, t = o.kind == StandinOutcome::Kind::Cancel ? std::string(USER_CANCELED) : o.text] {
            send(ITEM_DETAILS_FAILED, Value::map({{"error", t}}));
        });
    // Details follow the order of the requested ids, and the first matching product wins. Unknown
    // ids are left out without an error: asking for "a" and "x" when only "a" is listed still ends
    // in ITEM_DETAILS_LOADED, with one entry.
    List details;
    for (const auto& id : productIds)
        for (const auto& p : _products)
            if (p.isMap() && p["productId"].isString() && p["productId"].str() == id) {
                details.push_back(Value::map({{"productId", id},
                                              {"title", p["title"].asString(id)},
                                              {"description", p["description"].asString("")},
                                              {"price", p["price"].asString("")}}));
                break;
            }
    _hub.answer(o, [this, details] { send(ITEM_DETAILS_LOADED, Value::map({{"details", Value(details)}})); });
}

void Billing::loadInventory() {
    _hub.record(NAME, "loadInventory");
    ensureLoaded();
    const StandinOutcome o = _hub.outcome(NAME, "loadInventory");
    if (!_ready) return _hub.later([this] { send(INVENTORY_FAILED, Value::map({{"error", BILLING_UNAVAILABLE}})); });
    if (!o.performed())
        return _hub.later([this, t = o.kind == StandinOutcome::Kind::Cancel ? std::string(USER_CANCELED) : o.text] {
            send(INVENTORY_FAILED, Value::map({{"error", t}}));
        });
    List purchases;
    // A snapshot from the time of the call; a purchase made before the answer arrives is not in
    // it.
    for (const auto& r : _owned) purchases.push_back(r.toValue());
    _hub.answer(o, [this, purchases] {
        send(INVENTORY_LOADED, Value::map({{"purchases", Value(purchases)}}));
        // Only the first successful answer starts the incoming purchases, which puts them after an
        // INVENTORY_LOADED. A failed inventory does not use up this chance.
        if (!_inventoryAnswered) {
            _inventoryAnswered = true;
            announceIncoming();
        }
    });
}

void Billing::announceIncoming() {
    if (_incoming.empty()) return;
    _hub.later([this] {
        // Bought elsewhere: owned from now on, then announced one by one.
        std::vector<Record> arriving;
        // Emptying _incoming first lets a single save move the records from one list to the other.
        arriving.swap(_incoming);
        for (const auto& r : arriving) _owned.push_back(r);
        if (!save()) {
            log::error(LOG, "the desktop store could not record its incoming purchases; they stay incoming");
            // The arrivals sit at the end, so cutting the tail undoes the move: 2 owned and 1
            // arriving make 3, and the resize returns to 2.
            _owned.resize(_owned.size() - arriving.size());
            _incoming = arriving;
            return;
        }
        // Walks the local copy, since a listener may consume or buy during send() and so change
        // _owned.
        for (const auto& r : arriving) {
            _hub.record(NAME, "incoming " + r.productId);
            send(PURCHASE_SUCCEEDED, Value::map({{"purchases", Value::list({r.toValue()})}}));
        }
    });
}

void Billing::consume(const std::string& productId) {
    _hub.record(NAME, "consume " + productId);
    ensureLoaded();
    const StandinOutcome o = _hub.outcome(NAME, "consume");
    auto fail = [this, productId](std::string error) {
        send(CONSUME_FAILED, Value::map({{"productId", productId}, {"error", std::move(error)}}));
    };
    if (!_ready) return _hub.later([fail] { fail(BILLING_UNAVAILABLE); });
    if (o.kind == StandinOutcome::Kind::Fail) return _hub.later([fail, t = o.text] { fail(t); });
    if (o.kind == StandinOutcome::Kind::Cancel) return _hub.later([fail] { fail(USER_CANCELED); });
    auto it = std::find_if(_owned.begin(), _owned.end(), [&](const Record& r) { return r.productId == productId; });
    // This error goes through answer() with the scripted outcome, unlike the failures above, which
    // use later().
    if (it == _owned.end()) return _hub.answer(o, [fail] { fail(ITEM_NOT_OWNED); });
    // Erasing invalidates the iterator, so the record and its index are kept; a failed save puts
    // it back in the same place.
    const Record gone = *it;
    const size_t at = size_t(it - _owned.begin());
    _owned.erase(it);
    if (!save()) {
        _owned.insert(_owned.begin() + long(at), gone);
        return _hub.later([fail] { fail("the store could not record the consumption"); });
    }
    _hub.record(NAME, "committed consume " + productId);
    _hub.answer(o, [this, productId] { send(CONSUME_SUCCEEDED, Value::map({{"productId", productId}})); });
}

std::vector<Billing::Record> Billing::owned() {
    ensureLoaded();
    return _owned;
}

std::vector<Billing::Record> Billing::incoming() {
    ensureLoaded();
    return _incoming;
}

}  // namespace platform::native
