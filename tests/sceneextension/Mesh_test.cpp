// The mesh display object, its materials and the shared program cache, on a
// headless context that notes programs and texture slots.
#include <gtest/gtest.h>

#include "RecordingGpuContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/texture/ConcreteTexture.h"
#include "sceneextension/display/graphics/AbstractMethodError.h"
#include "sceneextension/display/graphics/Plane.h"
#include "sceneextension/display/materials/StandardMaterial.h"
#include "sceneextension/display/shaders/ShaderProgramCache.h"
#include "sceneextension/display/shaders/fragment/AlphaThresholdFragmentShader.h"
#include "sceneextension/display/shaders/fragment/VertexColorFragmentShader.h"
#include "sceneextension/display/shaders/vertex/StandardVertexShader.h"

using namespace mesh_test;
using namespace sceneextension::display;
using graphics::Plane;
using materials::StandardMaterial;
using shaders::ShaderProgramCache;

namespace {

// Renders with a recording context in place of a real one. The renderer owns the context; the raw
// pointer is taken before the move and stays good as long as the renderer lives.
struct MeshScope {
    RecordingGpuContext* context;
    std::unique_ptr<Renderer> renderer;
    platform::scene::Stage stage{200, 200};

    MeshScope() {
        auto owned = std::make_unique<RecordingGpuContext>();
        context = owned.get();
        renderer = std::make_unique<Renderer>(std::move(owned));
        stage.setViewPort(200, 200);
    }
    // Runs before the members are destroyed, so meshes are removed while the renderer and its
    // context still exist.
    ~MeshScope() { stage.removeChildren(0, -1, true); }
    void draw() { renderer->renderStage(stage); }
    // Draws a material without a mesh or a stage, under an identity matrix. The draw is what
    // fetches the program from the cache, so tests read program() after it.
    void drawWith(StandardMaterial& material) {
        float mvp[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        material.drawTriangles(*context, mvp, 1, 2);
    }
};

using Triangles = std::vector<std::array<uint32_t, 3>>;

Triangles triangles(const graphics::Graphic& g) {
    Triangles out;
    // With i + 2 kept below the size, an incomplete group at the end is left out instead of read
    // past.
    for (size_t i = 0; i + 2 < g.indices().size(); i += 3)
        out.push_back({g.indices()[i], g.indices()[i + 1], g.indices()[i + 2]});
    return out;
}

// A mesh with two indices only.
class Stub : public graphics::Graphic {
public:
    // Marks the geometry as out of date, so that the first draw calls buildGeometry.
    explicit Stub(bool provide) : _provide(provide) { setGeometryInvalid(); }

protected:
    void buildGeometry() override {
        // Falls back to the base class, whose version throws AbstractMethodError, as for a mesh
        // that supplies no geometry.
        if (!_provide) return Graphic::buildGeometry();
        // Three vertices of nine floats, but two indices: too few for one triangle.
        _vertices.assign(27, 0);
        _indices = {0, 1};
    }
    bool _provide;
};

}  // namespace

TEST(Plane, GridTriangles) {
    struct Case {
        // Numbers of vertices across and down, not of cells.
        int nx, ny;
        Triangles expected;
    };
    // A cell whose first vertex is i gives {i, i+1, i+nx} and {i+nx, i+nx+1, i+1}. In the 3 x 2
    // grid the second cell has i = 1: {1, 2, 4} and {4, 5, 2}.
    const Case cases[] = {
        {2, 2, {{0, 1, 2}, {2, 3, 1}}},
        {3, 2, {{0, 1, 3}, {3, 4, 1}, {1, 2, 4}, {4, 5, 2}}},
        {2, 3, {{0, 1, 2}, {2, 3, 1}, {2, 3, 4}, {4, 5, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        Plane plane(100, 100, c.nx, c.ny);
        plane.validateNow();
        EXPECT_EQ(triangles(plane), c.expected);
        size_t vertices = plane.vertices().size() / Plane::VERTEX_STRIDE;
        EXPECT_EQ(vertices, size_t(c.nx * c.ny));
        for (uint32_t i : plane.indices()) EXPECT_LT(i, vertices);
    }
    // The default plane's vertices: position, white, u v.
    Plane plane;
    plane.validateNow();
    // Nine floats a vertex: three for position, four for colour, two for u and v. The first row
    // comes first, so the second vertex is (100, 0) with u = 1.
    const std::vector<float> expected = {0,   0, 0, 1, 1, 1, 1, 0, 0, 100, 0,   0, 1, 1, 1, 1, 1, 0,
                                         0, 100, 0, 1, 1, 1, 1, 0, 1, 100, 100, 0, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(plane.vertices(), expected);
}

TEST(Plane, UvMatrixAndVertexFunction) {
    Plane plane;
    platform::scene::Matrix twice;
    twice.a = 2, twice.d = 2;
    plane.setUvMatrix(twice);
    plane.validateNow();
    // 27 is the start of the fourth vertex (3 * 9), 7 the offset of u and 8 that of v. This corner
    // has u = 1 before the matrix doubles it.
    EXPECT_FLOAT_EQ(plane.vertices()[27 + 7], 2);
    platform::scene::Matrix thrice;
    thrice.a = 3, thrice.d = 3;
    plane.setUvMatrix(thrice);  // never on top of the earlier matrix
    plane.validateNow();
    EXPECT_FLOAT_EQ(plane.vertices()[27 + 7], 3);
    EXPECT_FLOAT_EQ(plane.vertices()[27 + 8], 3);

    // std::function::target gives a non-null pointer only if a plain function of this very
    // signature is stored, so the check further down shows that the default is one.
    auto previous = plane.vertexFunction().target<void (*)(int, int, float, float, int, int, std::vector<float>&,
                                                           const std::optional<platform::scene::Matrix>&)>();
    try {
        plane.setVertexFunction(nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Value must not be null");
    }
    // The refused null has left a usable function in place.
    EXPECT_NE(plane.vertexFunction(), nullptr);
    EXPECT_NE(previous, nullptr);
    // A vertex function of its own changes the vertices, not the bounds.
    plane.setVertexFunction([](int c, int r, float, float, int, int, std::vector<float>& v,
                               const std::optional<platform::scene::Matrix>&) {
        // Appends one vertex of nine floats for each call, as the grid's indices count on. Column
        // 1 lands at x = 500, while the bounds still come from the 100 x 100 size.
        const float one[9] = {float(c) * 500, float(r) * 500, 0, 1, 1, 1, 1, 0, 0};
        v.insert(v.end(), one, one + 9);
    });
    plane.validateNow();
    EXPECT_FLOAT_EQ(plane.vertices()[9], 500);
    EXPECT_EQ(plane.getBounds(&plane), (platform::scene::Rectangle{0, 0, 100, 100}));
}

TEST(Plane, PrecisionMargin) {
    auto parent = std::make_shared<platform::scene::Sprite>();
    auto plane = std::make_shared<Plane>(100, 50);
    parent->addChild(plane);
    // hitTest takes the plane's own coordinates, so the scale does not matter to it: x = 108 is 8
    // beyond a width of 100.
    plane->setScale(2);
    EXPECT_EQ(plane->hitTest({108, 25}), nullptr);
    plane->setPrecisionHitTest(true);
    plane->setPrecisionHitTestDistance(10);
    EXPECT_EQ(plane->hitTest({108, 25}), plane.get());  // 8 outside, within the margin
    EXPECT_EQ(plane->hitTest({111, 25}), nullptr);
    EXPECT_EQ(plane->getBounds(plane.get()), (platform::scene::Rectangle{-10, -10, 120, 70}));
    // The margin is added after the scaling: 100 * 2 + 20 wide and 50 * 2 + 20 high, starting at
    // -10 and not -20.
    EXPECT_EQ(plane->getBounds(parent.get()), (platform::scene::Rectangle{-10, -10, 220, 120}));
    // The shape test has no margin.
    EXPECT_FALSE(plane->shapeHitTest(205, 25));
    // Here the scaled size counts, 200 x 100, and the corner itself is inside.
    EXPECT_TRUE(plane->shapeHitTest(200, 100));
}

TEST(Graphic, DrawsNothingWithoutTrianglesAndFailsWithoutGeometry) {
    MeshScope scope;
    auto stub = std::make_shared<Stub>(true);
    scope.stage.addChild(stub);
    scope.draw();
    EXPECT_EQ(scope.renderer->frameStats().drawCalls, 0u);
    auto abstract = std::make_shared<Stub>(false);
    scope.stage.addChild(abstract);
    EXPECT_THROW(scope.draw(), graphics::AbstractMethodError);
    // Has to leave the stage, or the later draws would throw again.
    abstract->removeFromParent(true);
    // Disposing twice raises nothing, and a disposed mesh draws nothing.
    auto plane = std::make_shared<Plane>();
    scope.stage.addChild(plane);
    scope.draw();
    plane->dispose();
    plane->dispose();
    EXPECT_EQ(plane->material(), nullptr);
    EXPECT_NO_THROW(scope.draw());
}

TEST(ProgramCache, SharedProgramsAndReleases) {
    MeshScope scope;
    auto vs = std::make_shared<shaders::vertex::StandardVertexShader>();
    auto fs = std::make_shared<shaders::fragment::VertexColorFragmentShader>();
    StandardMaterial a(vs, fs), b(vs, fs);
    scope.drawWith(a);
    scope.drawWith(b);
    ASSERT_NE(a.program(), nullptr);
    EXPECT_EQ(a.program(), b.program());
    EXPECT_EQ(ShaderProgramCache::referenceCount(*a.program()), 2);
    // Held by the test, so the program can still be examined after both materials have let go.
    auto program = a.program();
    a.dispose();
    EXPECT_EQ(ShaderProgramCache::referenceCount(*program), 1);
    // One user remains, so the GPU program must still be alive.
    EXPECT_EQ(scope.context->livePrograms.count(program->id()), 1u);
    // Materials made without shaders have shaders of their own: no sharing.
    StandardMaterial c, d;
    scope.drawWith(c);
    scope.drawWith(d);
    EXPECT_NE(c.program(), d.program());
    // A count of 1 released twice throws the second time.
    b.dispose();
    // Disposing b has brought the count to 0; the extra release must throw and leave it there, not
    // at -1.
    EXPECT_THROW(ShaderProgramCache::releaseShaderProgram(program), std::logic_error);
    EXPECT_EQ(ShaderProgramCache::referenceCount(*program), 0);
}

TEST(ProgramCache, TheNinthProgram) {
    struct Case {
        const char* name;
        int unreferenced;  // of the first eight
        size_t cached;
        int disposed;
    };
    // A ninth program pushes out one unreferenced program, 8 + 1 - 1 = 8, even when three could
    // go. If all are in use, the cache grows to 9 instead of taking a program away from its
    // material.
    for (const Case& c : {Case{"all eight referenced: nothing goes", 0, 9, 0},
                          Case{"some unreferenced: exactly one goes", 3, 8, 1}}) {
        SCOPED_TRACE(c.name);
        MeshScope scope;
        std::vector<std::unique_ptr<StandardMaterial>> materials;
        for (int i = 0; i < 8; ++i) {
            materials.push_back(std::make_unique<StandardMaterial>());
            scope.drawWith(*materials.back());
        }
        EXPECT_EQ(ShaderProgramCache::numPrograms(), 8u);
        // Lowers the count of these programs to 0 but leaves them cached; they go only when room
        // is needed.
        for (int i = 0; i < c.unreferenced; ++i) materials[size_t(i)]->dispose();
        auto ninth = std::make_unique<StandardMaterial>();
        scope.drawWith(*ninth);
        EXPECT_EQ(ShaderProgramCache::numPrograms(), c.cached);
        EXPECT_EQ(scope.context->programsMade - int(scope.context->livePrograms.size()), c.disposed);
        EXPECT_EQ(ShaderProgramCache::referenceCount(*ninth->program()), 1);
    }
}

TEST(ProgramCache, ShaderChangeAndTextureSlots) {
    MeshScope scope;
    StandardMaterial material;
    scope.drawWith(material);
    auto first = material.program();
    auto threshold = std::make_shared<shaders::fragment::AlphaThresholdFragmentShader>();
    material.setFragmentShader(threshold);
    EXPECT_EQ(material.program(), nullptr);  // released at once
    EXPECT_EQ(ShaderProgramCache::referenceCount(*first), 0);
    for (int i = 0; i < 3; ++i)
        material.textures().push_back(platform::texture::ConcreteTexture::fromColor(4, 4, 0xFF000000u | uint32_t(i)));
    // A marker that shows up slots left alone: the draw must fill 0 to 2 and clear 3 to 7.
    scope.context->slots.fill(99);
    scope.drawWith(material);
    ASSERT_NE(material.program(), nullptr);
    EXPECT_NE(material.program(), first);
    for (int slot = 0; slot < 8; ++slot) {
        if (slot < 3) EXPECT_NE(scope.context->slots[size_t(slot)], 0u) << slot;
        else EXPECT_EQ(scope.context->slots[size_t(slot)], 0u) << slot;
    }
    // Without a fragment shader the draw fails.
    material.setFragmentShader(nullptr);
    EXPECT_THROW(scope.drawWith(material), std::logic_error);
}

TEST(ProgramCache, AContextLossClearsTheWholeCache) {
    MeshScope scope;
    auto vs = std::make_shared<shaders::vertex::StandardVertexShader>();
    auto fs = std::make_shared<shaders::fragment::VertexColorFragmentShader>();
    // Two materials share a pair; a third program is unreferenced.
    StandardMaterial a(vs, fs), b(vs, fs), spare;
    scope.drawWith(a);
    scope.drawWith(b);
    scope.drawWith(spare);
    spare.dispose();
    // Keeps the old program object alive, so a new one cannot get the same address and the
    // comparison below means something.
    auto lost = a.program();
    // No stage is given, so the materials are not told and the test calls restoreOnLostContext
    // itself. The cache is emptied although a and b still refer to its program.
    scope.renderer->simulateContextLoss();
    EXPECT_EQ(ShaderProgramCache::numPrograms(), 0u);
    // Both give their program up after the loss; the flushes raise nothing.
    EXPECT_NO_THROW(a.restoreOnLostContext());
    EXPECT_NO_THROW(b.restoreOnLostContext());
    scope.drawWith(a);
    scope.drawWith(b);
    ASSERT_NE(a.program(), nullptr);
    EXPECT_NE(a.program(), lost);  // never a program of the lost context
    EXPECT_EQ(a.program(), b.program());
    EXPECT_EQ(a.program()->generation(), scope.context->generation());
    EXPECT_EQ(ShaderProgramCache::numPrograms(), 1u);
}

TEST(Graphic, AfterAContextLossTheNextRenderBuildsAnew) {
    MeshScope scope;
    auto plane = std::make_shared<Plane>(50, 50);
    scope.stage.addChild(plane);
    scope.draw();
    auto* material = dynamic_cast<StandardMaterial*>(plane->material().get());
    ASSERT_NE(material, nullptr);
    auto before = material->program();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(scope.renderer->frameStats().drawCalls, 1u);
    // With the stage given, the loss reaches the plane, whose material drops its program before
    // the next draw.
    scope.renderer->simulateContextLoss(&scope.stage);
    EXPECT_EQ(material->program(), nullptr);  // given up on the event
    scope.draw();
    EXPECT_EQ(scope.renderer->frameStats().drawCalls, 1u);
    ASSERT_NE(material->program(), nullptr);
    EXPECT_EQ(material->program()->generation(), scope.context->generation());
    // Default materials share the scene's default shaders, so one program.
    auto other = std::make_shared<Plane>(10, 10);
    scope.stage.addChild(other);
    scope.draw();
    EXPECT_EQ(dynamic_cast<StandardMaterial*>(other->material().get())->program(), material->program());
}
