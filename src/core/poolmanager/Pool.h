#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/poolmanager/IObjectFactory.h"
#include "core/poolmanager/IPoolable.h"

namespace core::poolmanager {

// One pool: a stack of the free objects and an identity set of the same.
// Objects that are handed out are not tracked.
class Pool {
public:
    Pool(std::string objectType, std::optional<std::string> objectInfo, IObjectFactory* factory, int32_t initialCapacity,
         int32_t incrementValue);

    // Pops the object given back or created last; creates `increment` objects first when empty.
    // Null when the factory made none.
    std::shared_ptr<IPoolable> getObject();
    // Resets the object, then keeps it; throws DuplicateItemInPoolError when it is already free here.
    void returnObject(IPoolable& object);
    void clear();

    size_t freeCount() const { return _pool.size(); }
    int32_t initialCapacity() const { return _initialCapacity; }
    int32_t incrementValue() const { return _incrementValue; }

private:
    std::vector<std::shared_ptr<IPoolable>> _pool;
    std::unordered_set<const IPoolable*> _duplicationChecker;
    std::string _objectType;
    std::optional<std::string> _objectInfo;
    IObjectFactory* _objectFactory;
    int32_t _initialCapacity = 0;
    int32_t _incrementValue = 1;
};

}  // namespace core::poolmanager
