#pragma once
#include <cstddef>
#include <vector>

#include "core/eventbus/IQovEventBus.h"

namespace zintaro::gameplay::board::base {

class BaseObject;
class BaseObjectView;

// The registry of ticked logic objects and rendered views of one level.
// Objects join and leave through ObjectUpdateEvents on the bus. A pass walks
// its list in order and reads the length at each step: an object added during
// a pass is visited in it; an object removed during a pass is not visited
// afterwards, and every other entry is still visited once.
class ObjectUpdateController {
public:
    ObjectUpdateController() = default;
    ~ObjectUpdateController();
    ObjectUpdateController(const ObjectUpdateController&) = delete;
    ObjectUpdateController& operator=(const ObjectUpdateController&) = delete;

    void initilize(::core::eventbus::IQovEventBus* bus);
    void addObject(BaseObject* object);
    void removeObject(BaseObject* object);
    void addViewObject(BaseObjectView* view);
    void removeViewObject(BaseObjectView* view);
    void updateLogic(double dt);
    void render(double alpha);
    void dispose();

    const std::vector<BaseObject*>& objects() const { return _objects; }
    const std::vector<BaseObjectView*>& views() const { return _views; }

private:
    void onAddObject(platform::events::Event& e);
    void onRemoveObject(platform::events::Event& e);
    void onAddViewObject(platform::events::Event& e);
    void onRemoveViewObject(platform::events::Event& e);

    ::core::eventbus::IQovEventBus* _bus = nullptr;
    // The position of the running pass over each list (a removal before it moves it back), or none.
    std::ptrdiff_t* _objectCursor = nullptr;
    std::ptrdiff_t* _viewCursor = nullptr;
    std::vector<BaseObject*> _objects;
    std::vector<BaseObjectView*> _views;
};

}  // namespace zintaro::gameplay::board::base
