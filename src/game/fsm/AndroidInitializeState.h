#pragma once
// The device's start-up state: the UI language from the page configuration,
// the global game data, the fonts, every panel built so far, the level
// catalogue and the coin shop, then on to the title.
#include "zintaro/game/fsm/states/InitializeState.h"

namespace game::fsm {

class AndroidInitializeState : public zintaro::game::fsm::states::InitializeState {
public:
    static constexpr const char* Name = "InitializeState";

    using InitializeState::InitializeState;

    void enter() override;

    // "en_US" -> "en-US": the first "_" becomes "-".
    static std::string languageOf(std::string configured);

protected:
    void registerPanels() override;
    void setLanguage();
    void initializeStore();
};

}  // namespace game::fsm
