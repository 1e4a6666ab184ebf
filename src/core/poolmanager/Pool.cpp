/*
 * Hands out free objects from the end of a vector and takes them back there. The pointer set
 * mirrors the vector so that a second return is found without a search; each change to one must be
 * made to the other.
 */
#include "core/poolmanager/Pool.h"

#include "core/poolmanager/DuplicateItemInPoolError.h"

namespace core::poolmanager {

Pool::Pool(std::string objectType, std::optional<std::string> objectInfo, IObjectFactory* factory, int32_t initialCapacity,
           int32_t incrementValue)
    : _objectType(std::move(objectType)),
      _objectInfo(std::move(objectInfo)),
      _objectFactory(factory),
      _initialCapacity(initialCapacity),
      // A pool that grew by nothing would hand out from an empty stack.
      _incrementValue(incrementValue < 1 ? 1 : incrementValue) {}

// With an increment of 3, an empty pool creates a, b and c, hands out c and keeps two free.
std::shared_ptr<IPoolable> Pool::getObject() {
    if (_pool.empty() && _objectFactory) {
        const std::optional<std::string_view> info =
            _objectInfo ? std::optional<std::string_view>(*_objectInfo) : std::nullopt;
        for (int32_t i = 0; i < _incrementValue; ++i) {
            std::shared_ptr<IPoolable> created = _objectFactory->createObject(_objectType, info);
            // A null from the factory uses up its turn, so fewer objects than the increment may be
            // added.
            if (!created) continue;
            _duplicationChecker.insert(created.get());
            _pool.push_back(std::move(created));
        }
    }
    if (_pool.empty()) return nullptr;
    std::shared_ptr<IPoolable> object = std::move(_pool.back());
    _pool.pop_back();
    // The object has left both containers before its hook runs, so the hook sees it as handed out.
    _duplicationChecker.erase(object.get());
    object->onGetFromPool();
    return object;
}

void Pool::returnObject(IPoolable& object) {
    // The reset comes before the duplicate check, so an object returned twice is reset twice
    // before the throw.
    object.onReturnToPool();
    if (_duplicationChecker.count(&object)) throw DuplicateItemInPoolError();
    std::shared_ptr<IPoolable> held = object.weak_from_this().lock();
    // An object that nobody shares is kept by reference; its owner keeps it alive.
    if (!held) held = std::shared_ptr<IPoolable>(std::shared_ptr<IPoolable>(), &object);
    _duplicationChecker.insert(&object);
    _pool.push_back(std::move(held));
}

void Pool::clear() {
    _pool.clear();
    _duplicationChecker.clear();
}

}  // namespace core::poolmanager
