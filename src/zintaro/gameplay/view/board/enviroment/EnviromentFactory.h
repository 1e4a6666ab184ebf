#pragma once
#include <memory>

#include "zintaro/gameplay/view/board/enviroment/BaseEnviromentView.h"

namespace core::app {
class IApplicationContext;
}
namespace zintaro::gameplay::board::grid {
class BaseCellEnviroment;
}

namespace zintaro::gameplay::view::board::enviroment {

class EnviromentFactory {
public:
    EnviromentFactory() = delete;
    // A liana seed's view (not yet initialised); null for any other environment.
    static std::shared_ptr<BaseEnviromentView> create(::zintaro::gameplay::board::grid::BaseCellEnviroment* environment,
                                                      ::core::app::IApplicationContext* context);
};

}  // namespace zintaro::gameplay::view::board::enviroment
