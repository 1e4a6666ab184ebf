/*
 * Creates and wires the game's data objects, then moves their state to and from one stored JSON
 * text. initialize builds the objects first, because load restores into them, and reports the
 * purse last so that it shows the restored values. Saving goes the other way, from getAsObject
 * through a text dump to the storage. Services set before initialize are remembered and passed on
 * to the player data when it is created.
 */
#include "zintaro/game/settings/DataAccessor.h"

#include "zintaro/gameplay/board/score/ScoreAggregator.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/sounds/ISoundManager.h"
#include "core/storage/IStorageManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/PlayEvents.h"

namespace zintaro::game::settings {
namespace {
constexpr const char* LOG = "gamedata";
using platform::data::Value;

// The static inside a function is built on first use, so the slot is ready even when asked for
// during program start.
std::unique_ptr<DataAccessor>& slot() {
    static std::unique_ptr<DataAccessor> instance;
    return instance;
}
}  // namespace

DataAccessor& DataAccessor::instance() {
    auto& s = slot();
    if (!s) s = std::make_unique<DataAccessor>();
    return *s;
}

// References and pointers taken from the old instance are dead after this, including those to the
// objects it owns.
void DataAccessor::resetInstance() { slot().reset(); }

// Created on demand, so it can be used before initialize, which then keeps the existing one.
gameplay::board::score::ScoreAggregator& DataAccessor::scoreAggregator() {
    if (!_scoreAggregator) _scoreAggregator = std::make_shared<gameplay::board::score::ScoreAggregator>();
    return *_scoreAggregator;
}

void DataAccessor::initialize(core::app::IApplicationContext& context) {
    _context = &context;
    Services services;
    services.storage = context.getRealization<core::storage::IStorageManager>();
    services.eventBus = context.getRealization<core::eventbus::IQovEventBus>();
    if (auto* sound = context.getRealization<core::sounds::ISoundManager>())
        services.setSoundTypeVolume = [sound](int type, double volume) { sound->setSoundTypeVolume(type, volume); };
    initialize(services);
}

// A second call replaces the levels, statistics, settings and player data, so pointers from their
// getters go stale. The score aggregator survives.
void DataAccessor::initialize(const Services& services) {
    _storage = services.storage;
    _eventBus = services.eventBus;
    _levelSystem = std::make_unique<levels::LevelsSystem>();
    _statistics = std::make_unique<statistics::Statistics>();
    if (!_scoreAggregator) _scoreAggregator = std::make_shared<gameplay::board::score::ScoreAggregator>();
    _gameSettings = std::make_unique<GameSettings>(services.setSoundTypeVolume, _storage);
    PlayerData::BusSend send;
    // Without a bus, send stays an empty function.
    if (auto* bus = _eventBus) send = [bus](std::string_view type, const Value& data) { bus->dispatchSceneEventWith(type, data); };
    _playerData = std::make_unique<PlayerData>(std::move(send), _adMediator);
    _playerData->setNotificationManager(_notificationManager);
    if (_storage && !_storage->isPersistent())
        platform::log::error(LOG, "the game's progress cannot be saved on this device during this run");
    load();
    platform::log::info(LOG, "purse: " + std::to_string(_playerData->numCurrency()) + " coins, " +
                                 std::to_string(_playerData->getNumLivesLeft()) + " lives");
    emitPurse();
}

void DataAccessor::emitPurse() const {
    if (!_playerData) return;
    platform::runtime::PlayEvents::emit("purse", {{"coins", _playerData->numCurrency()},
                                                  {"lives", _playerData->getNumLivesLeft()}});
}

void DataAccessor::setAdMediator(core::ads::IAdMediator* mediator) {
    _adMediator = mediator;
    // Player data that already exists is told at once; otherwise initialize hands over the
    // remembered mediator.
    if (_playerData) _playerData->setAdMediator(mediator);
}

void DataAccessor::setNotificationManager(core::notifications::INotificationManager* manager) {
    _notificationManager = manager;
    if (_playerData) _playerData->setNotificationManager(manager);
}

// Needs a storage: load, where every path to this begins, returns early without one.
bool DataAccessor::keepCopy(const std::string& text) { return _storage->saveData(DAMAGED_STORE_KEY, text); }

std::string DataAccessor::copyNote(bool kept) {
    return kept ? std::string("the record as stored is kept under \"") + DAMAGED_STORE_KEY + "\""
                : std::string("the record as stored could not be copied aside");
}

void DataAccessor::keepDamaged(const std::string& text, const std::string& fault) {
    const bool kept = keepCopy(text);
    platform::log::error(LOG, std::string("saved game data under \"") + STORE_KEY + "\" is damaged (" + fault +
                                  "): starting from defaults; " + copyNote(kept));
}

void DataAccessor::load() {
    if (!_storage) return;
    const Value stored = _storage->loadData(STORE_KEY);
    // Nothing stored yet, as on a first run, is no fault: the defaults stay and no copy is made.
    if (stored.isNull()) return;
    if (!stored.isString()) {
        // A value that is not text is dumped to JSON, so that the copy is text in every case.
        keepDamaged(stored.dump(), "the stored value is not text");
        return;
    }
    std::string error;
    const Value record = Value::parse(stored.str(), &error);
    // Text can parse and still be no record: "[1]" gives no error but is not a map, so it is
    // reported as "not a JSON object".
    if (!error.empty() || !record.isMap()) {
        keepDamaged(stored.str(), error.empty() ? "not a JSON object" : "not JSON: " + error);
        return;
    }
    // Member by member: one that cannot be read keeps its value, the rest load.
    // "ls" is only a copy of the per-level high-score keys and is not read.
    SavedRecord::Faults faults;
    // An absent member is passed over silently, while a null one counts as a fault. Both leave the
    // object's current values alone.
    const auto restore = [&](const char* member, auto&& into) {
        if (!record.has(member)) return;
        if (record[member].isNull())
            faults.push_back({member, "is null: every member of it keeps its value"});
        else
            into(record[member]);
    };
    restore("gs", [&](const Value& gs) { _gameSettings->restoreFrom(gs, &faults); });
    restore("pd", [&](const Value& pd) { _playerData->restoreFrom(pd, &faults); });
    if (faults.empty()) return;
    // One copy of the whole text serves all the faults, and it is taken here, before a later
    // save() writes over the record.
    const std::string note = copyNote(keepCopy(stored.str()));
    for (const auto& f : faults)
        platform::log::error(LOG, std::string("saved game data under \"") + STORE_KEY + "\": member \"" + f.member +
                                      "\" " + f.problem + "; " + note);
}

// An object not built yet is written as an empty map, so the three members are always present.
Value DataAccessor::getAsObject() const {
    return Value::map({
        {"ls", _levelSystem ? _levelSystem->getAsObject() : Value(platform::data::Dict())},
        {"gs", _gameSettings ? _gameSettings->getAsObject() : Value(platform::data::Dict())},
        {"pd", _playerData ? _playerData->getAsObject() : Value(platform::data::Dict())},
    });
}

bool DataAccessor::save() {
    if (!_storage) return false;
    if (!_storage->saveData(STORE_KEY, getAsObject().dump())) return false;
    // The purse goes out only once the record is stored; a failed save emits nothing.
    emitPurse();
    return true;
}

bool DataAccessor::isSavingWorking() const { return _storage && _storage->isSavingWorking(); }

levels::LevelInfo* DataAccessor::getCurrentLevelInfo() {
    // The negative test must precede the cast to size_t, which would turn -1 into a huge number.
    // With 10 levels, index 9 is the last valid one and 10 gives null.
    if (!_levelSystem || _currentLevel < 0 || size_t(_currentLevel) >= _levelSystem->levels().size()) return nullptr;
    return &_levelSystem->levels()[size_t(_currentLevel)];
}

}  // namespace zintaro::game::settings
