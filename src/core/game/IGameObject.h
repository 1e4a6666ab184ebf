#pragma once

namespace core::game {

// What the main loop drives.
class IGameObject {
public:
    virtual ~IGameObject() = default;
    // One logic step of dt milliseconds (33 in the fixed-step loop).
    virtual void updateLogic(double dt) = 0;
    // Brings the display up to date; factor is the loop's render factor,
    // which consumers clamp to [0, 1].
    virtual void render(double factor) = 0;
    virtual void destroy() = 0;
};

}  // namespace core::game
