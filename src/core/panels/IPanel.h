#pragma once
#include <string>

#include "platform/data/Value.h"

namespace core::panels {

// A panel as its callers see it.
class IPanel {
public:
    virtual ~IPanel() = default;

    // The name it was registered and opened under.
    virtual const std::string& name() const = 0;
    virtual bool isInitialized() const = 0;
    // The layer of the panel manager it goes on (1 to 6).
    virtual int layer() const = 0;
    // The data object given to the manager's open.
    virtual const platform::data::Value& data() const = 0;
    virtual void setData(platform::data::Value data) = 0;
    virtual int panelWidth() const = 0;
    virtual int panelHeight() const = 0;
    // Starts the hide transition; callers close panels through the manager.
    virtual void close() = 0;
};

}  // namespace core::panels
