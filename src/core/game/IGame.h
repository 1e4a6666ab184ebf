/*
 * Adds start-up and pause control to the object that the main loop drives.
 */
#pragma once
#include "core/game/IGameObject.h"

namespace core::game {

class IGame : public IGameObject {
public:
    virtual void initialize() = 0;
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
};

}  // namespace core::game
