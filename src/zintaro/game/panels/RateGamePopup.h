#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Button.h"
#include "zintaro/game/panels/BasePopup.h"

namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::game::panels {

// "RateGamePopup", opened over the end-of-level panel after some wins: it
// stays invisible for 2 s (its scrim already takes every touch), then pops in
// with "Rate" and "Later", which answer from 0.8 s into the pop-in on. Rate
// opens the game's store page in the system browser; either button fades the
// popup out, and the buttons answer once.
//
// The store page is "https://" + host + "/store/apps/details?id=" + the app's
// package id (percent-encoded), from the settings "storePageHost" and
// "appPackageId". A host that is no plain host name (letters, digits, dots,
// hyphens and a port) opens nothing, with one log line naming the setting.
class RateGamePopup : public BasePopup {
public:
    static constexpr const char* SETTING_STORE_PAGE_HOST = "storePageHost";
    static constexpr const char* DEFAULT_STORE_PAGE_HOST = "play.google.com";
    static constexpr const char* DEFAULT_APP_PACKAGE_ID = "com.zintaro.game";
    // The desktop program that opens links in the browser (run with the link as
    // its one argument, never through a shell).
    static constexpr const char* SETTING_LINK_OPENER = "linkOpener";
    static constexpr const char* DEFAULT_LINK_OPENER = "xdg-open";
    static constexpr const char* STORE_PAGE_PATH = "/store/apps/details?id=";
    static constexpr double SHOW_DELAY = 2;
    static constexpr double POP_IN_SECONDS = 1.2;
    static constexpr double POP_IN_START_SCALE = 0.8;
    static constexpr double BUTTONS_AFTER = 0.8;
    static constexpr double HIDE_SECONDS = 0.4;
    static constexpr double PICTURE_WIDTH = 528;
    static constexpr double LATER_BELOW_CENTRE = 330;
    static constexpr double RATE_BELOW_CENTRE = 0.22 * 740;
    static constexpr float RATE_SCALE = 1.8f;

    // Hands a link to the system's browser; true when it was handed over.
    using LinkOpener = std::function<bool(const std::string& url)>;

    explicit RateGamePopup(core::app::IApplicationContext& context);
    ~RateGamePopup() override;

    // The store's host, the app's package id and the link opener (from the settings).
    static void configure(std::string storePageHost, std::string appPackageId,
                          std::string linkOpener = DEFAULT_LINK_OPENER);
    // Who opens links instead (tests; null: the configured program through `UrlOpener`).
    static void setLinkOpener(LinkOpener opener);
    // The store page's link, or nothing (one log line) when the host setting is no plain host name.
    static std::optional<std::string> storePageLink();
    static bool isPlainHost(std::string_view host);

    void dispose() override;

    platform::scene::Button* rateButton() const { return _rateButton.get(); }
    platform::scene::Button* laterButton() const { return _laterButton.get(); }
    platform::scene::Image* picture() const { return _picture.get(); }
    bool buttonsAnswer() const { return _buttonsAnswer; }

protected:
    void assetsLoaded() override;
    void startShowAnimation() override;
    void startHideAnimation() override;

private:
    void onRate(platform::events::Event& event);
    void onLater(platform::events::Event& event);
    void openStorePage();
    std::shared_ptr<platform::scene::Button> makeButton(const char* up, const char* down, const char* name,
                                                        const char* label, double size);

    std::shared_ptr<platform::scene::Image> _picture;
    std::shared_ptr<platform::scene::Button> _laterButton, _rateButton;
    bool _buttonsAnswer = false;
};

}  // namespace zintaro::game::panels
