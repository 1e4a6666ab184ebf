/*
 * Picks the view class for a cell environment by its run-time type and leaves initialising it to
 * the caller.
 */
#include "zintaro/gameplay/view/board/enviroment/EnviromentFactory.h"

#include "zintaro/gameplay/board/grid/IceEnviroment.h"
#include "zintaro/gameplay/view/board/enviroment/IceEnviromentView.h"

namespace zintaro::gameplay::view::board::enviroment {

std::shared_ptr<BaseEnviromentView> EnviromentFactory::create(
    ::zintaro::gameplay::board::grid::BaseCellEnviroment* environment, ::core::app::IApplicationContext* context) {
    // The cast gives null for a null environment as well as for another type, so both end in the
    // null result.
    if (auto* seed = dynamic_cast<::zintaro::gameplay::board::grid::IceEnviroment*>(environment))
        return std::make_shared<IceEnviromentView>(context, seed);
    return nullptr;
}

}  // namespace zintaro::gameplay::view::board::enviroment
