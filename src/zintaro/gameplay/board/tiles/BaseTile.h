#pragma once
#include <cstdint>
#include <memory>

#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/IFSM.h"
#include "zintaro/gameplay/board/base/BaseObject.h"

namespace zintaro::gameplay::board::tiles {

// The base of tiles and of the hanging objects under cells. Held by
// shared_ptr: listeners may dispose it inside its own dispatch, and long-lived
// references to it are weak.
class BaseTile : public base::BaseObject, public std::enable_shared_from_this<BaseTile> {
public:
    BaseTile();
    ~BaseTile() override;

    static inline int32_t unicIdCounter = 0;

    ::core::fsm::IFSM* fsm() const { return _fsm.get(); }
    ::core::eventbus::IQovEventBus* eventBus() const { return _eventBus; }
    void setEventBus(::core::eventbus::IQovEventBus* bus) { _eventBus = bus; }
    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double x) { _x = x; }
    void setY(double y) { _y = y; }
    int32_t tileDiameter() const { return _tileDiameter; }
    void setTileDiameter(double d) { _tileDiameter = int32_t(d); }
    bool destroyed() const { return _destroyed; }
    int32_t unicId() const { return _unicId; }

    void updateLogic(double dt) override;
    virtual void dispose();

protected:
    // Sends an update-registry event with this object on the bus's general channel.
    void sendRegistryEvent(std::string_view type);

    bool _destroyed = false;
    std::shared_ptr<::core::fsm::IFSM> _fsm;
    ::core::eventbus::IQovEventBus* _eventBus = nullptr;
    double _x = 0;
    double _y = 0;
    int32_t _tileDiameter = 0;
    int32_t _unicId;
};

}  // namespace zintaro::gameplay::board::tiles
