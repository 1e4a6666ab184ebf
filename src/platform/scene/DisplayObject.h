#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/render/BlendMode.h"
#include "platform/render/Redraw.h"
#include "platform/scene/Matrix.h"
#include "platform/scene/Point.h"
#include "platform/scene/Rectangle.h"
#include "platform/tween/ITweenable.h"

namespace platform::render {
class Painter;
struct ColorMatrix;
}

namespace platform::scene {

class DisplayObjectContainer;
class Stage;

// A node of the display tree. Display objects are shared (std::shared_ptr);
// a container holds its children, and an object disposed inside its own
// dispatch lives on until the dispatch is over. Numeric properties can be
// tweened by name: x, y, pivotX, pivotY, scaleX, scaleY, scale, rotation,
// alpha, width, height.
class DisplayObject : public events::EventDispatcher,
                      public tween::ITweenable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    float x() const { return _x; }
    void setX(float v);
    float y() const { return _y; }
    void setY(float v);
    void setPosition(float x, float y);
    float pivotX() const { return _pivotX; }
    void setPivotX(float v);
    float pivotY() const { return _pivotY; }
    void setPivotY(float v);
    void alignPivotToCentre();
    float scaleX() const { return _scaleX; }
    void setScaleX(float v);
    float scaleY() const { return _scaleY; }
    void setScaleY(float v);
    // Uniform scale: reads scaleX, writes both.
    float scale() const { return _scaleX; }
    void setScale(float v);
    // Radians, kept in [-pi, pi].
    float rotation() const { return _rotation; }
    void setRotation(float radians);
    float alpha() const { return _alpha; }
    void setAlpha(float v);
    bool visible() const { return _visible; }
    void setVisible(bool v);
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    const std::string& name() const { return _name; }
    void setName(std::string_view n) { _name = n; }
    render::BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(render::BlendMode m);
    // A colour matrix over everything the object draws (null: none, the
    // usual case, which costs the drawing nothing).
    const render::ColorMatrix* colorMatrix() const { return _colorMatrix.get(); }
    void setColorMatrix(const render::ColorMatrix* matrix);
    // Whether the system pointer shows a hand over this object.
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool v) { _useHandCursor = v; }

    // Size of the bounds in the parent's space; the setters scale to reach it.
    virtual float width() const;
    virtual void setWidth(float v);
    virtual float height() const;
    virtual void setHeight(float v);

    DisplayObjectContainer* parent() const { return _parent; }
    // The topmost ancestor, and the stage when the object is on one.
    const DisplayObject* base() const;
    DisplayObject* base();
    Stage* stage() const;
    bool isOnStage() const { return stage() != nullptr; }

    // Local to parent (worked out again only after a change).
    Matrix transformationMatrix() const {
        if (_matrixDirty) updateMatrix();
        return _matrix;
    }
    // From local space to `targetSpace` (null: the root's space, i.e. the stage).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds in `targetSpace` (null: the root's space).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    // NaN when the object is flattened (a scale of 0): no point of its space lies there.
    Point globalToLocal(Point global) const;
    // The object under a local point, or null. With `forTouch`, invisible and
    // untouchable objects (and everything inside them) are passed over.
    virtual DisplayObject* hitTest(Point local, bool forTouch = false);

    // Whether anything of it would show.
    bool hasVisibleArea() const { return !_disposed && _visible && _alpha > 0 && _scaleX != 0 && _scaleY != 0; }
    // Draws the object; the painter's state is already this object's.
    // Objects that draw their own mesh override it (call
    // painter.finishQuadBatch() before drawing).
    virtual void render(render::Painter& painter) { (void)painter; }

    void removeFromParent(bool dispose = false);
    // Releases listeners, tweens and delayed calls (and children); idempotent.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

    // The shared handle of this object (null when it is not shared).
    std::shared_ptr<DisplayObject> shared() { return weak_from_this().lock(); }

    void dispatchEvent(events::Event& event) override;

    bool tweenGet(std::string_view name, double& value) const override;
    bool tweenSet(std::string_view name, double value) override;
    bool isTweenTargetDisposed() const override { return _disposed; }

protected:
    events::EventDispatcher* bubbleParent() const override;
    // Something of the object that shows has changed: the next frame is drawn.
    // An object that is not drawn (off a stage, or it or a container above it
    // hidden, transparent or scaled to nothing) shows nothing: an animation
    // running in a hidden clip costs no frames. Coming onto a stage or being
    // drawn again is a change of its own.
    void changed() const {
        if (!render::Redraw::pending() && isDrawn()) render::Redraw::changed();
    }
    // For the stage: it is the root of a tree that is drawn.
    void setIsStage() { _isStage = true; }
    // A local rectangle drawn by the object (bounds helper for leaves).
    Rectangle boundsOfLocalRect(const Rectangle& local, const DisplayObject* targetSpace) const;

private:
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* p) { _parent = p; }
    void updateMatrix() const;
    // The matrix is to be worked out again, and the picture has changed.
    void transformed();
    // The root of this object's tree is a stage (no cast: a flag), and the
    // object and every container below the root have a visible area.
    bool isDrawn() const;
    // Sets something that decides whether the object is drawn (visibility,
    // alpha, scale): a change when it was drawn before or is after.
    template <class Set>
    void setDrawnState(Set&& set) {
        const bool was = !render::Redraw::pending() && isDrawn();
        set();
        if (was) render::Redraw::changed();
        else changed();
    }

    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0;
    float _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true, _touchable = true, _useHandCursor = false, _disposed = false, _isStage = false;
    std::string _name;
    render::BlendMode _blendMode = render::BlendMode::Auto;
    std::unique_ptr<render::ColorMatrix> _colorMatrix;
    DisplayObjectContainer* _parent = nullptr;
    mutable Matrix _matrix;
    mutable bool _matrixDirty = true;
};

}  // namespace platform::scene
