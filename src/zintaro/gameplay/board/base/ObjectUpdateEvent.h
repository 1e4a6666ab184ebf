/*
 * Carries one logic object or one view to the update registry, with the type string telling
 * whether it joins or leaves. The constructor overload decides which of the two pointers is set;
 * the other stays null.
 */
#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::board::base {

class BaseObject;
class BaseObjectView;

// Joins and leaves of the update registry, sent on the bus's general channel without a topic.
class ObjectUpdateEvent : public platform::events::Event {
public:
    static constexpr std::string_view AddObject = "ObjectUpdateEvent.AddObject";
    static constexpr std::string_view RemoveObject = "ObjectUpdateEvent.RemoveObject";
    static constexpr std::string_view AddViewObject = "ObjectUpdateEvent.AddViewObject";
    static constexpr std::string_view RemoveViewObject = "ObjectUpdateEvent.RemoveViewObject";

    ObjectUpdateEvent(std::string_view type, BaseObject* object, bool bubbles = false, bool cancelable = false);
    // The third argument means isViewObject here but bubbles in the overload above. A bare nullptr
    // as the second argument fits both overloads and does not compile.
    ObjectUpdateEvent(std::string_view type, BaseObjectView* view, bool isViewObject = true, bool bubbles = false,
                      bool cancelable = false);

    BaseObject* object() const { return _object; }
    BaseObjectView* view() const { return _view; }
    bool isViewObject() const { return _isViewObject; }
    bool cancelable() const { return _cancelable; }
    // Copies the pointers only, so the clone refers to the same object or view.
    ObjectUpdateEvent clone() const { return *this; }

private:
    BaseObject* _object = nullptr;
    BaseObjectView* _view = nullptr;
    bool _isViewObject = false;
    bool _cancelable = false;
};

}  // namespace zintaro::gameplay::board::base
