#include "zintaro/game/settings/DataAccessor.h"

#include "zintaro/gameplay/board/score/ScoreAggregator.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/sounds/ISoundManager.h"
#include "core/storage/IStorageManager.h"
#include "platform/log/Log.h"

namespace zintaro::game::settings {
namespace {
constexpr const char* LOG = "gamedata";
using platform::data::Value;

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

void DataAccessor::resetInstance() { slot().reset(); }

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

void DataAccessor::initialize(const Services& services) {
    _storage = services.storage;
    _eventBus = services.eventBus;
    _levelSystem = std::make_unique<levels::LevelsSystem>();
    _statistics = std::make_unique<statistics::Statistics>();
    _gameSettings = std::make_unique<GameSettings>(services.setSoundTypeVolume, _storage);
    PlayerData::BusSend send;
    if (auto* bus = _eventBus) send = [bus](std::string_view type, const Value& data) { bus->dispatchSceneEventWith(type, data); };
    _playerData = std::make_unique<PlayerData>(std::move(send), _adMediator);
    _playerData->setNotificationManager(_notificationManager);
    if (_storage && !_storage->isPersistent())
        platform::log::error(LOG, "the game's progress cannot be saved on this device during this run");
    load();
}

void DataAccessor::setAdMediator(core::ads::IAdMediator* mediator) {
    _adMediator = mediator;
    if (_playerData) _playerData->setAdMediator(mediator);
}

void DataAccessor::setNotificationManager(core::notifications::INotificationManager* manager) {
    _notificationManager = manager;
    if (_playerData) _playerData->setNotificationManager(manager);
}

void DataAccessor::keepDamaged(const std::string& text, const std::string& fault) {
    const bool kept = _storage->saveData(DAMAGED_STORE_KEY, text);
    platform::log::error(LOG, std::string("saved game data under \"") + STORE_KEY + "\" is damaged (" + fault +
                                  "): starting from defaults; " +
                                  (kept ? std::string("the damaged record is kept under \"") + DAMAGED_STORE_KEY + "\""
                                        : std::string("the damaged record could not be copied aside")));
}

void DataAccessor::load() {
    if (!_storage) return;
    const Value stored = _storage->loadData(STORE_KEY);
    if (stored.isNull()) return;
    if (!stored.isString()) {
        keepDamaged(stored.dump(), "the stored value is not text");
        return;
    }
    std::string error;
    const Value record = Value::parse(stored.str(), &error);
    std::string fault;
    const bool valid = error.empty() && record.isMap() &&
                       (!record.has("gs") || GameSettings::isValidRecord(record["gs"], &fault)) &&
                       (!record.has("pd") || PlayerData::isValidRecord(record["pd"], &fault));
    if (!valid) {
        if (!error.empty()) fault = "not JSON: " + error;
        else if (!record.isMap()) fault = "not a JSON object";
        keepDamaged(stored.str(), fault);
        return;
    }
    if (record.has("gs")) _gameSettings->restoreFrom(record["gs"]);
    if (record.has("pd")) _playerData->restoreFrom(record["pd"]);
}

Value DataAccessor::getAsObject() const {
    return Value::map({
        {"ls", _levelSystem ? _levelSystem->getAsObject() : Value(platform::data::Dict())},
        {"gs", _gameSettings ? _gameSettings->getAsObject() : Value(platform::data::Dict())},
        {"pd", _playerData ? _playerData->getAsObject() : Value(platform::data::Dict())},
    });
}

bool DataAccessor::save() {
    if (!_storage) return false;
    return _storage->saveData(STORE_KEY, getAsObject().dump());
}

bool DataAccessor::isSavingWorking() const { return _storage && _storage->isSavingWorking(); }

levels::LevelInfo* DataAccessor::getCurrentLevelInfo() {
    if (!_levelSystem || _currentLevel < 0 || size_t(_currentLevel) >= _levelSystem->levels().size()) return nullptr;
    return &_levelSystem->levels()[size_t(_currentLevel)];
}

}  // namespace zintaro::game::settings
