/*
 * Holds the switches and settings that the analytics senders read when they are built and when
 * they deliver. The settings objects are shared and const, while the flags are fixed at
 * construction and have no setters. The minimum importances are the one part that can change
 * later, and only through a non-const reference to the configuration. AnalyticManager and the
 * multi-provider sender take it as pointer to const, so set the minimums before handing it over.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "tavrin/analytics/GAInfo.h"
#include "tavrin/analytics/GAMInfo.h"
#include "tavrin/analytics/TAInfo.h"
#include "tavrin/analytics/TapjoyInfo.h"

namespace tavrin::analytics {

// Which analytics providers are on, each provider's settings and its minimum
// importance to skip (1000 by default, so every event passes).
class AnalyticConfiguration {
public:
    // Stores what it is given without checking that a flag and its settings agree: useTapjoy may
    // be true with a null tjInfo. Code that reads a settings pointer has to test it, as
    // AnalyticManager does with taInfo.
    AnalyticConfiguration(bool useGoogleAnalytic, std::shared_ptr<const GAInfo> gaInfo, bool useTapjoy,
                          std::shared_ptr<const TapjoyInfo> tjInfo, bool useTavrinAnalytic,
                          std::shared_ptr<const TAInfo> taInfo, bool useGoogleAnalyticMobile,
                          std::shared_ptr<const GAMInfo> gamInfo)
        : _useGoogleAnalytic(useGoogleAnalytic),
          _gaInfo(std::move(gaInfo)),
          _useTapjoy(useTapjoy),
          _tjInfo(std::move(tjInfo)),
          _useTavrinAnalytic(useTavrinAnalytic),
          _taInfo(std::move(taInfo)),
          _useGoogleAnalyticMobile(useGoogleAnalyticMobile),
          _gamInfo(std::move(gamInfo)) {}

    bool useGoogleAnalytic() const { return _useGoogleAnalytic; }
    const std::shared_ptr<const GAInfo>& gaInfo() const { return _gaInfo; }
    bool useTapjoy() const { return _useTapjoy; }
    const std::shared_ptr<const TapjoyInfo>& tjInfo() const { return _tjInfo; }
    // The multi-provider sender doesn't consult this flag; it needs taInfo to be set and creates
    // its telemetry sender from that.
    bool useTavrinAnalytic() const { return _useTavrinAnalytic; }
    const std::shared_ptr<const TAInfo>& taInfo() const { return _taInfo; }
    bool useGoogleAnalyticMobile() const { return _useGoogleAnalyticMobile; }
    const std::shared_ptr<const GAMInfo>& gamInfo() const { return _gamInfo; }

    // By the rule in AnalyticConstants, an event passes while its importance is below the minimum.
    // With a minimum of 2, HIGH (0) and NORMAL (1) pass, while LOW (2) and VERY_LOW (3) are
    // skipped; a minimum of 0 skips all four.
    int32_t gaMinEventImportanceToSkip() const { return _gaMin; }
    void setGaMinEventImportanceToSkip(int32_t v) { _gaMin = v; }
    int32_t gamMinEventImportanceToSkip() const { return _gamMin; }
    void setGamMinEventImportanceToSkip(int32_t v) { _gamMin = v; }
    int32_t taMinEventImportanceToSkip() const { return _taMin; }
    void setTaMinEventImportanceToSkip(int32_t v) { _taMin = v; }
    int32_t tjMinEventImportanceToSkip() const { return _tjMin; }
    void setTjMinEventImportanceToSkip(int32_t v) { _tjMin = v; }

private:
    // Far above the largest named importance, 3, so none of the named levels is skipped until a
    // setter lowers the minimum.
    static constexpr int32_t DEFAULT_MIN_EVENT_IMPORTANCE_TO_SKIP = 1000;

    bool _useGoogleAnalytic;
    std::shared_ptr<const GAInfo> _gaInfo;
    bool _useTapjoy;
    std::shared_ptr<const TapjoyInfo> _tjInfo;
    bool _useTavrinAnalytic;
    std::shared_ptr<const TAInfo> _taInfo;
    bool _useGoogleAnalyticMobile;
    std::shared_ptr<const GAMInfo> _gamInfo;
    int32_t _gaMin = DEFAULT_MIN_EVENT_IMPORTANCE_TO_SKIP;
    int32_t _gamMin = DEFAULT_MIN_EVENT_IMPORTANCE_TO_SKIP;
    int32_t _taMin = DEFAULT_MIN_EVENT_IMPORTANCE_TO_SKIP;
    int32_t _tjMin = DEFAULT_MIN_EVENT_IMPORTANCE_TO_SKIP;
};

}  // namespace tavrin::analytics
