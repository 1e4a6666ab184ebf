#pragma once
#include <map>

#include "platform/store/IKeyValueStore.h"

namespace platform::store {

// A store that lives only as long as the process: the fall-back when no file
// can be used, and a quick double in tests.
class MemoryStore final : public IKeyValueStore {
public:
    explicit MemoryStore(std::string name = {}) : _name(std::move(name)) {}

    const std::string& name() const override { return _name; }
    bool persistent() const override { return false; }
    bool ok() const override { return true; }
    const std::string& lastError() const override { return _error; }

    bool put(const std::string& key, const StoreValue& value) override;
    std::optional<StoreValue> get(const std::string& key) const override;
    bool remove(const std::string& key) override;
    bool clear() override;
    std::vector<std::string> keys() const override;

private:
    std::string _name;
    std::string _error;
    std::map<std::string, StoreValue> _values;
};

}  // namespace platform::store
