/*
 * Keeps the objects to tick and the views to render; updateLogic walks the first list and render
 * the second. Bus events are unpacked to a pointer and end in the public add and remove methods.
 * The lists hold raw pointers without owning them, so an entry must be removed before it is freed.
 * A running pass shares its index through a cursor member, so that removals made by visited code
 * can correct it.
 */
#include "zintaro/gameplay/board/base/ObjectUpdateController.h"

#include <algorithm>
#include <utility>

#include "zintaro/gameplay/board/base/BaseObject.h"
#include "zintaro/gameplay/board/base/BaseObjectView.h"
#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"

namespace zintaro::gameplay::board::base {

namespace {
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    // Null and duplicates are dropped, so an object announced twice is still ticked once per pass.
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// A pass running over the list is moved back when the entry removed is the
// one it visits or one before it, so that it goes on with the entry after it.
template <class T>
void removeOne(std::vector<T*>& list, T* item, std::ptrdiff_t* cursor) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    const std::ptrdiff_t at = it - list.begin();
    list.erase(it);
    // With A, B, C listed and B being visited (index 1), removing A or B sets the index to 0, and
    // the loop's increment then lands on C. Removing the first entry during its own visit gives
    // -1, which is why the index is signed.
    if (cursor && at <= *cursor) --*cursor;
}
// Calls visit on each entry in order while `cursor` points at the position.
template <class T, class Visit>
void pass(std::vector<T*>& list, std::ptrdiff_t*& cursor, Visit visit) {
    std::ptrdiff_t i = 0;
    // Puts the previous cursor back however the pass ends, so the member does not keep the address
    // of a local that is gone.
    struct Guard {
        std::ptrdiff_t*& slot;
        std::ptrdiff_t* outer;
        ~Guard() { slot = outer; }
    } guard{cursor, std::exchange(cursor, &i)};
    for (; i < std::ptrdiff_t(list.size()); ++i) visit(list[size_t(i)]);
}
BaseObject* objectOf(platform::events::Event& e) {
    // An event of another class is accepted too, its pointer taken from the data. A null result
    // changes nothing: addOnce skips it and removeOne does not find it.
    if (auto* u = dynamic_cast<ObjectUpdateEvent*>(&e)) return u->object();
    return e.data().as<BaseObject>();
}
BaseObjectView* viewOf(platform::events::Event& e) {
    if (auto* u = dynamic_cast<ObjectUpdateEvent*>(&e)) return u->view();
    return e.data().as<BaseObjectView>();
}
}  // namespace

ObjectUpdateController::~ObjectUpdateController() { dispose(); }

// The bus must not be null and has to stay alive until dispose, which unsubscribes through the
// stored pointer.
void ObjectUpdateController::initilize(::core::eventbus::IQovEventBus* bus) {
    _bus = bus;
    _bus->addEventListener(ObjectUpdateEvent::AddObject, this, &ObjectUpdateController::onAddObject);
    _bus->addEventListener(ObjectUpdateEvent::RemoveObject, this, &ObjectUpdateController::onRemoveObject);
    _bus->addEventListener(ObjectUpdateEvent::AddViewObject, this, &ObjectUpdateController::onAddViewObject);
    _bus->addEventListener(ObjectUpdateEvent::RemoveViewObject, this, &ObjectUpdateController::onRemoveViewObject);
}

void ObjectUpdateController::onAddObject(platform::events::Event& e) { addObject(objectOf(e)); }
void ObjectUpdateController::onRemoveObject(platform::events::Event& e) { removeObject(objectOf(e)); }
void ObjectUpdateController::onAddViewObject(platform::events::Event& e) { addViewObject(viewOf(e)); }
void ObjectUpdateController::onRemoveViewObject(platform::events::Event& e) { removeViewObject(viewOf(e)); }

void ObjectUpdateController::addObject(BaseObject* object) { addOnce(_objects, object); }
void ObjectUpdateController::removeObject(BaseObject* object) { removeOne(_objects, object, _objectCursor); }
void ObjectUpdateController::addViewObject(BaseObjectView* view) { addOnce(_views, view); }
void ObjectUpdateController::removeViewObject(BaseObjectView* view) { removeOne(_views, view, _viewCursor); }

void ObjectUpdateController::updateLogic(double dt) {
    pass(_objects, _objectCursor, [dt](BaseObject* object) { object->updateLogic(dt); });
}

void ObjectUpdateController::render(double alpha) {
    pass(_views, _viewCursor, [alpha](BaseObjectView* view) { view->renderView(alpha); });
}

void ObjectUpdateController::dispose() {
    // Emptying the lists also ends a pass in progress, because its loop rereads the size at each
    // step.
    _objects.clear();
    _views.clear();
    if (_bus) {
        _bus->removeEventListener(ObjectUpdateEvent::AddObject, this, &ObjectUpdateController::onAddObject);
        _bus->removeEventListener(ObjectUpdateEvent::RemoveObject, this, &ObjectUpdateController::onRemoveObject);
        _bus->removeEventListener(ObjectUpdateEvent::AddViewObject, this, &ObjectUpdateController::onAddViewObject);
        _bus->removeEventListener(ObjectUpdateEvent::RemoveViewObject, this, &ObjectUpdateController::onRemoveViewObject);
        _bus = nullptr;
    }
}

}  // namespace zintaro::gameplay::board::base
