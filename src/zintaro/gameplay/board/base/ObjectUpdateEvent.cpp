/*
 * Both constructors store the subject twice: as a typed pointer for the accessors, and as a
 * reference in the base event's data for listeners that handle a plain Event.
 */
#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"

#include "zintaro/gameplay/board/base/BaseObject.h"
#include "zintaro/gameplay/board/base/BaseObjectView.h"

namespace zintaro::gameplay::board::base {

ObjectUpdateEvent::ObjectUpdateEvent(std::string_view type, BaseObject* object, bool bubbles, bool cancelable)
    : Event(type, bubbles, platform::data::Value::ref(object)), _object(object), _cancelable(cancelable) {}

// The object pointer stays null here, so a view sent under AddObject is ignored by the registry.
ObjectUpdateEvent::ObjectUpdateEvent(std::string_view type, BaseObjectView* view, bool isViewObject, bool bubbles,
                                     bool cancelable)
    : Event(type, bubbles, platform::data::Value::ref(view)), _view(view), _isViewObject(isViewObject), _cancelable(cancelable) {}

}  // namespace zintaro::gameplay::board::base
