/*
 * Flies an effect along a straight line: aim sets the velocity and puts both tick positions at the
 * start, each update shifts next into previous and advances next, and renderView places the
 * movable object between the two.
 */
#include "zintaro/gameplay/view/effects/MovableEffect.h"

#include <cmath>

#include "core/app/Application.h"
#include "core/game/BaseGameObjectView.h"

namespace zintaro::gameplay::view::effects {

MovableEffect::MovableEffect() : NORMAL_DT(1000.0 / double(::core::app::Application::TICKS_PER_SECOND)) {}

double MovableEffect::distance(Vec a, Vec b) { return std::hypot(b.x - a.x, b.y - a.y); }

void MovableEffect::aim(Vec from, Vec to, double speed) {
    const double d = distance(from, to);
    // Coinciding points get a zero velocity, since dividing by d = 0 would turn the positions into
    // NaN.
    _velocity = d > 0 ? Vec{(to.x - from.x) / d * speed, (to.y - from.y) / d * speed} : Vec{};
    _previous = _next = from;
}

void MovableEffect::update(double dt) {
    // Has to precede the move: otherwise both positions would be equal and the drawing would jump
    // once per tick.
    _previous = _next;
    _next.x += _velocity.x * dt / NORMAL_DT;
    _next.y += _velocity.y * dt / NORMAL_DT;
}

void MovableEffect::renderView(double factor) {
    using ::core::game::BaseGameObjectView;
    _current = {BaseGameObjectView::lintrp(_previous.x, _next.x, factor),
                BaseGameObjectView::lintrp(_previous.y, _next.y, factor)};
    if (_movable) _movable->setPosition(float(_current.x), float(_current.y));
}

void MovableEffect::dispose() {
    if (isDisposed()) return;
    _movable.reset();
    _velocity = {};
    ComplexEffect::dispose();
}

}  // namespace zintaro::gameplay::view::effects
