/*
 * Defines what a machine needs from a state: a name to index it by, a link back to the machine,
 * and the enter and exit calls made around a change.
 */
#pragma once
#include <string>

#include "platform/data/Value.h"

namespace core::fsm {

class IFSM;

class IState {
public:
    virtual ~IState() = default;
    virtual const std::string& name() const = 0;
    virtual void enter() = 0;
    virtual void exit() = 0;
    virtual const platform::data::Value& data() const = 0;
    virtual void setData(platform::data::Value data) = 0;
    // The owning machine (not owned).
    virtual IFSM* fsm() const = 0;
    virtual void setFsm(IFSM* fsm) = 0;
    virtual void dispose() = 0;
};

}  // namespace core::fsm
