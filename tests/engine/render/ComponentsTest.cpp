/*
 * Checks the data side of the render components: which material a renderer draws, how a camera
 * maps between world and screen, what a light hands on, and how JSON becomes materials and
 * templates. Material parsing is tested on plain strings. The template tests go the whole way:
 * register component types and assets, load a template, instantiate its root into a scene, then
 * inspect the components on the new node. Pointer comparisons matter here, since they tell a
 * shared asset from an equal copy.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace ash {
namespace {

// Every renderer with a shared material and an own copy of it behaves alike.
template <class R>
class OwnMaterialTest : public ::testing::Test {};
using MaterialRenderers = ::testing::Types<MeshRenderer, SkinnedMeshRenderer, LineRenderer>;
// The suite runs once per listed type, with TypeParam as the renderer. The list needs its alias
// because commas inside template arguments would be split by the macro.
TYPED_TEST_SUITE(OwnMaterialTest, MaterialRenderers);

TYPED_TEST(OwnMaterialTest, IsCopiedOnceAndNeverShared) {
    Application app;
    Scene& scene = app.GetScene();
    auto shared = std::make_shared<Material>(ShaderKind::Lit, "Grey");
    shared->SetMainColor({0.5f, 0.5f, 0.5f, 1.f});
    auto* a = scene.CreateNode("a")->AddComponent<TypeParam>();
    auto* b = scene.CreateNode("b")->AddComponent<TypeParam>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Drawing must not make a copy by itself; asking with GetMaterial does.
    EXPECT_EQ(a->DrawnMaterial(), shared.get()) << "until asked, renderers draw the shared material";

    // Kept as a reference so that later checks can compare addresses: a repeated call must return
    // this same object, and the renderer must draw it.
    Material& own = a->GetMaterial();
    EXPECT_EQ(&a->GetMaterial(), &own) << "one copy per renderer, made once";
    own.SetMainColor({1.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(a->DrawnMaterial(), &own);
    // `b` and the shared material stay grey after `a` turns red, which shows that GetMaterial made
    // a real copy.
    EXPECT_EQ(b->DrawnMaterial()->MainColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(shared->MainColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));

    // A clone of a tinted object gets its own copy of the tint, not a second handle on the original's.
    Node* clone = scene.Instantiate(a->GetNode());
    auto* c = clone->GetComponent<TypeParam>();
    ASSERT_TRUE(c->HasOwnMaterial());
    EXPECT_NE(&c->GetMaterial(), &own);
    EXPECT_EQ(c->GetMaterial().MainColor(), glm::vec4(1.f, 0.f, 0.f, 1.f));
    // Different addresses alone would not rule out common data underneath, so the clone is turned
    // blue and the original must still be red.
    c->GetMaterial().SetMainColor({0.f, 0.f, 1.f, 1.f});
    EXPECT_EQ(own.MainColor(), glm::vec4(1.f, 0.f, 0.f, 1.f));
    // A base part can sit at another address than the whole component, so both sides are compared
    // as Object pointers.
    EXPECT_EQ(&c->RendererObject(), static_cast<const Object*>(c));

    // `own` refers to the copy that this call replaces and must not be used from here on.
    a->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit));
    EXPECT_FALSE(a->HasOwnMaterial()) << "a new shared material replaces the old copy";
    EXPECT_EQ(a->DrawnMaterial()->Shader(), ShaderKind::Unlit);

    auto* bare = scene.CreateNode("bare")->AddComponent<TypeParam>();
    EXPECT_EQ(bare->DrawnMaterial(), nullptr);
    // Without a shared material: a white copy, unlit for lines (a ribbon has no normals to light).
    const ShaderKind plain = std::is_same_v<TypeParam, LineRenderer> ? ShaderKind::Unlit : ShaderKind::Lit;
    EXPECT_EQ(bare->GetMaterial().Shader(), plain);
}

TEST(Camera, ProjectsOurSpaceWithoutMirroring) {
    Application app;
    Node* node = app.GetScene().CreateNode("camera");
    node->SetPosition({1.f, 2.f, 3.f});
    node->SetEulerAngles({0.f, 90.f, 0.f});  // looking along +X
    Camera* camera = node->AddComponent<Camera>();
    const CameraView view = camera->View();
    // Taller than wide, so swapping the two sizes would show. The centre is (270, 582).
    const glm::vec2 size(540.f, 1164.f);
    // With forward along +X this is (11, 2, 3). The camera's right is then world -Z, so the "to
    // the right" case is (11, 2, 2), and a mirrored projection would put it in the left half.
    const glm::vec3 ahead = node->Position() + node->Forward() * 10.f;

    struct Case {
        const char* name;
        glm::vec3 world;
        int xSide;  // -1 left half, 0 centre, 1 right half
        int ySide;  // -1 upper half, 0 centre, 1 lower half
    };
    const std::vector<Case> cases{
        {"straight ahead", ahead, 0, 0},
        {"to the right", ahead + node->Right(), 1, 0},
        {"above", ahead + node->Up(), 0, -1},
        {"below and left", ahead - node->Up() - node->Right(), -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 p = WorldToScreenPoint(view, c.world, size);
        // z is the depth along the camera's forward axis, not the distance to the point, so one
        // unit sideways or up leaves it at 10.
        EXPECT_NEAR(p.z, 10.f, 1e-3f);
        // Within half a pixel of the middle counts as centred, which absorbs rounding.
        const auto side = [](float v, float mid) { return std::abs(v - mid) < 0.5f ? 0 : (v > mid ? 1 : -1); };
        EXPECT_EQ(side(p.x, size.x / 2.f), c.xSide) << p.x;
        EXPECT_EQ(side(p.y, size.y / 2.f), c.ySide) << p.y;
        // And back: the ray through that pixel passes through the point.
        const Ray ray = ScreenPointToRay(view, glm::vec2(p), size);
        const glm::vec3 toPoint = c.world - ray.origin;
        // The cross product's length is |direction| |toPoint| sin(angle). Dividing by |toPoint|
        // leaves the sine of the angle for a unit direction, so 0 means that the point lies on the
        // ray's line.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)) / glm::length(toPoint), 0.f, 1e-3f);
    }
    // The sign of z is how a caller tells a point behind the camera, since x and y alone do not
    // show it.
    EXPECT_LT(WorldToScreenPoint(view, node->Position() - node->Forward(), size).z, 0.f) << "behind the camera";
}

TEST(Light, ShinesAlongItsNodesForward) {
    Application app;
    Node* node = app.GetScene().CreateNode("sun");
    // The target is one unit down and one along +Z, so the light points 45 degrees downwards.
    node->LookAt(node->Position() + glm::vec3(0.f, -1.f, 1.f));
    Light* light = node->AddComponent<Light>();
    light->intensity = 2.f;
    const Lighting l = light->ToLighting();
    // Both sides are normalized, so the test fixes the direction and leaves its length open.
    EXPECT_NEAR(glm::distance(glm::normalize(l.sun.direction), glm::normalize(glm::vec3(0.f, -1.f, 1.f))), 0.f, 1e-5f);
    EXPECT_EQ(l.sun.intensity, 2.f);
    EXPECT_EQ(l.ambient, glm::vec3(light->ambientColor));
}

// The log level is set through a free function and not per test, so TearDown has to turn it back
// up, or later tests in the same program would run silent.
class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override { log::SetLevel(log::Level::Off); }
    void TearDown() override { log::SetLevel(log::Level::Info); }
};

TEST_F(MaterialFiles, ReadEveryMemberAndKeepDefaultsForBadOnes) {
    const auto m = ParseMaterial(R"({"shader": "Lit", "color": "#FF000080", "blend": "Transparent", "queue": 3100,
        "doubleSided": true, "keywords": ["EMISSION"], "colors": {"emissionColor": "yellow"},
        "floats": {"rimStrength": 0.4}})",
                                 "fade.json");
    ASSERT_TRUE(m);
    // The digits are read as red, green, blue, alpha: the last pair, 80 in hex, is 128, so alpha
    // is 128 / 255, about 0.5.
    EXPECT_EQ(m->MainColor(), glm::vec4(1.f, 0.f, 0.f, 128.f / 255.f));
    EXPECT_EQ(m->Blend(), BlendMode::Transparent);
    EXPECT_FALSE(m->DepthWrite()) << "blending implies no depth writes unless stated";
    // A queue stated in the JSON wins over the one that the blend mode would pick.
    EXPECT_EQ(m->RenderQueue(), 3100);
    EXPECT_TRUE(m->DoubleSided());
    EXPECT_TRUE(m->IsKeywordEnabled(material::kEmissionKeyword));
    EXPECT_EQ(m->GetColor(material::kEmissionColor), glm::vec4(1.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(m->GetFloat(material::kRimStrength), 0.4f);

    struct Case {
        const char* name;
        const char* json;
        ShaderKind shader;
        glm::vec4 color;
        bool parsed;
    };
    // A bad member costs just that member: "#XYZ" leaves the colour white, yet "Unlit" beside it
    // is still read. The whole text is refused when it is not JSON or its top level is not an
    // object; `shader` and `color` in those two rows are not compared.
    const std::vector<Case> cases{
        {"empty object: all defaults", "{}", ShaderKind::Lit, glm::vec4(1.f), true},
        {"unknown shader falls back to lit", R"({"shader": "Toon", "color": "#00FF00"})", ShaderKind::Lit,
         glm::vec4(0.f, 1.f, 0.f, 1.f), true},
        {"bad colour stays white", R"({"shader": "Unlit", "color": "#XYZ"})", ShaderKind::Unlit, glm::vec4(1.f), true},
        {"wrong kind of value is skipped", R"({"shader": "Transparent", "queue": "late"})", ShaderKind::Transparent,
         glm::vec4(1.f), true},
        {"not JSON", "{shader: Lit", ShaderKind::Lit, glm::vec4(1.f), false},
        {"not an object", "[1, 2]", ShaderKind::Lit, glm::vec4(1.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ParseMaterial(c.json, "case.json");
        ASSERT_EQ(r.has_value(), c.parsed);
        if (!r) continue;
        EXPECT_EQ(r->Shader(), c.shader);
        EXPECT_EQ(r->MainColor(), c.color);
    }
    // The table has no queue column, so this is checked apart: "late" is not a number, and the
    // queue falls back to the one for the Transparent shader.
    EXPECT_EQ(ParseMaterial(R"({"shader": "Transparent", "queue": "late"})", "q.json")->RenderQueue(), kQueueTransparent);
    // The shader here is Unlit, so it is the blend mode that moves the material to the transparent
    // queue and turns depth writes off.
    const auto glow = ParseMaterial(R"({"shader": "Unlit", "blend": "Additive"})", "glow.json");
    EXPECT_EQ(glow->Blend(), BlendMode::Additive);
    EXPECT_FALSE(glow->DepthWrite());
    EXPECT_EQ(glow->RenderQueue(), kQueueTransparent);
}

TEST_F(MaterialFiles, TemplatesReferToMeshAndMaterialAssets) {
    Application app;
    Resources resources(app, Resources::Settings{.root = ASH_TEST_DATA});
    // Both registrations come before the first Load, so that the template's components and the
    // mesh and material it names can be resolved.
    RegisterRenderTypes(resources.Components());
    RegisterRenderAssets(resources);
    const auto mesh = resources.Load<Mesh>("wedge");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TriangleCount(), 2u);
    const auto grey = resources.Load<Material>("grey");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->MainColor(), glm::vec4(glm::vec3(128.f / 255.f), 1.f));

    const auto monster = resources.Load<Template>("monster");
    ASSERT_TRUE(monster);
    Node* node = app.GetScene().Instantiate(monster->Root());
    const auto* renderer = node->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh.Get(), mesh.get()) << "the template shares the cached mesh";
    // Pointer equality: the renderer holds the same cached material, not another one with the same
    // colour.
    EXPECT_EQ(renderer->SharedMaterial(), grey.get());
    const Camera* camera = node->FindInSubtree<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->clear, CameraClear::DepthOnly);
    EXPECT_EQ(camera->fieldOfView, 40.f);
}

TEST_F(MaterialFiles, TemplatesDescribeRigsEffectsAndLines) {
    Application app;
    Resources resources(app, Resources::Settings{.root = ASH_TEST_DATA});
    RegisterRenderTypes(resources.Components());
    RegisterRenderAssets(resources);
    const auto rig = resources.Load<Template>("rig");
    ASSERT_TRUE(rig);
    Node* node = app.GetScene().Instantiate(rig->Root());

    const auto* skin = node->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->parts.size(), 2u);
    // Looked up from the new node, so a bone still pointing into the template's own tree would
    // fail.
    EXPECT_EQ(skin->parts[1].bone.Get(), node->Find("Body/Arm")) << "bones refer into the instance";
    EXPECT_EQ(skin->parts[1].scale, glm::vec3(0.5f));
    // glm matrices are stored by column, so index 3 is the translation: the part's position in the
    // world.
    EXPECT_EQ(glm::vec3((*skin->PartToWorld(1))[3]), glm::vec3(1.5f, 1.f, 0.f));
    EXPECT_EQ(skin->SharedMaterial(), resources.Load<Material>("grey").get());
    EXPECT_EQ(node->GetComponent<Outline>()->color, glm::vec4(0.f, 1.f, 0.f, 1.f));

    auto* sparks = node->FindInSubtree<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(sparks->stopAction, ParticleStopAction::Destroy);
    EXPECT_EQ(sparks->shape.type, EmitterShapeType::Sphere);
    EXPECT_EQ(sparks->startColor.max, glm::vec4(1.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(sparks->sizeOverLifetime.Evaluate(0.5f), 0.5f);
    // Particles are counted after one frame without an explicit play call. The stop action is
    // Destroy, so `sparks` may not outlive the effect and longer runs should not rely on the
    // pointer.
    app.RunFrames(1);
    EXPECT_EQ(sparks->ParticleCount(), 12u) << "played as it was instantiated";

    const auto* beam = node->FindInSubtree<LineRenderer>();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->PositionCount(), 2u);
    EXPECT_EQ(beam->textureMode, LineTextureMode::Tile);
    // The negative value shows that the sign, which sets the scroll direction, survives loading.
    EXPECT_EQ(beam->textureScrollSpeed, -8.f);
}

}  // namespace
}  // namespace ash
