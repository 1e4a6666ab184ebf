#pragma once
#include <string>

#include "core/fsm/IState.h"

namespace core::fsm {

// The base of every state: enter and exit do nothing; concrete states
// override them and call the base.
class State : public IState {
public:
    explicit State(std::string name, platform::data::Value data = {}) : _name(std::move(name)), _data(std::move(data)) {}

    const std::string& name() const override { return _name; }
    void enter() override {}
    void exit() override {}
    const platform::data::Value& data() const override { return _data; }
    void setData(platform::data::Value data) override { _data = std::move(data); }
    IFSM* fsm() const override { return _fsm; }
    void setFsm(IFSM* fsm) override { _fsm = fsm; }
    void dispose() override {
        _fsm = nullptr;
        _data = nullptr;
    }

private:
    std::string _name;
    IFSM* _fsm = nullptr;
    platform::data::Value _data;
};

}  // namespace core::fsm
