#pragma once
#include "zintaro/gameplay/board/base/BaseObjectView.h"

namespace zintaro::gameplay::view::board::enviroment {

// The view of a cell environment.
class BaseEnviromentView : public ::zintaro::gameplay::board::base::BaseObjectView {
public:
    virtual void initialize() {}
};

}  // namespace zintaro::gameplay::view::board::enviroment
