#include "engine/render/MeshBuilders.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace ash {
namespace {

/// A two-bone rig: body at the root, an arm bone under it; the renderer on the root carries a head on the
/// body and a hand on the arm.
struct Rig {
    explicit Rig(Scene& scene) {
        root = scene.CreateNode("monster");
        arm = scene.CreateNode("arm", root);
        arm->SetLocalPosition({1.f, 0.f, 0.f});
        renderer = root->AddComponent<SkinnedMeshRenderer>();
        renderer->AddPart(*root, mesh, {0.f, 1.f, 0.f});
        renderer->AddPart(*arm, mesh, {0.5f, 0.f, 0.f}, glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 0.f, 1.f)),
                          glm::vec3(0.5f));
    }

    std::shared_ptr<const Mesh> mesh = std::make_shared<Mesh>(MakeBox());
    Node* root = nullptr;
    Node* arm = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
};

glm::vec3 Origin(const std::optional<glm::mat4>& m) { return glm::vec3((*m)[3]); }

TEST(SkinnedMeshRenderer, PartsFollowTheirBones) {
    Application app;
    Rig rig(app.GetScene());
    EXPECT_EQ(Origin(rig.renderer->PartToWorld(0)), glm::vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(Origin(rig.renderer->PartToWorld(1)), glm::vec3(1.5f, 0.f, 0.f));

    // Moving the root carries both parts; bending the arm moves only the hand, offset included.
    rig.root->SetPosition({0.f, 0.f, 10.f});
    rig.arm->SetLocalEulerAngles({0.f, 90.f, 0.f});  // local +X now points along -Z
    EXPECT_NEAR(glm::distance(Origin(rig.renderer->PartToWorld(0)), glm::vec3(0.f, 1.f, 10.f)), 0.f, 1e-5f);
    const glm::mat4 hand = *rig.renderer->PartToWorld(1);
    EXPECT_NEAR(glm::distance(glm::vec3(hand[3]), glm::vec3(1.f, 0.f, 9.5f)), 0.f, 1e-5f);
    const glm::mat4 expected = rig.arm->LocalToWorld() * rig.renderer->parts[1].Offset();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(hand[c][r], expected[c][r], 1e-6f);
    EXPECT_NEAR(glm::length(glm::vec3(hand[0])), 0.5f, 1e-6f) << "the part's own scale";

    // A destroyed bone takes its part out of the drawing; the other parts stay.
    app.GetScene().Destroy(rig.arm);
    app.RunFrames(1);
    EXPECT_FALSE(rig.renderer->PartToWorld(1));
    EXPECT_TRUE(rig.renderer->PartToWorld(0));
    EXPECT_FALSE(rig.renderer->PartToWorld(2)) << "no such part";
    rig.renderer->parts[0].mesh = {};
    EXPECT_FALSE(rig.renderer->PartToWorld(0)) << "no mesh";
}

TEST(SkinnedMeshRenderer, OneMaterialForTheWholeRigAndClonesBindTheirOwnBones) {
    Application app;
    Rig rig(app.GetScene());
    auto grey = std::make_shared<Material>(ShaderKind::Lit, "grey");
    rig.renderer->SetSharedMaterial(grey);
    EXPECT_EQ(rig.renderer->DrawnMaterial(), grey.get());
    rig.renderer->GetMaterial().SetMainColor({1.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(grey->MainColor(), glm::vec4(1.f)) << "tinting the monster leaves the shared material";

    Node* twin = app.GetScene().Instantiate(*rig.root);
    auto* copy = twin->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(copy->parts.size(), 2u);
    EXPECT_EQ(copy->parts[0].bone.Get(), twin);
    EXPECT_EQ(copy->parts[1].bone.Get(), twin->Find("arm")) << "the clone's arm, not the original's";
    ASSERT_TRUE(copy->HasOwnMaterial());
    EXPECT_NE(&copy->GetMaterial(), &rig.renderer->GetMaterial());
    EXPECT_EQ(copy->GetMaterial().MainColor(), glm::vec4(1.f, 0.f, 0.f, 1.f));

    twin->SetPosition({5.f, 0.f, 0.f});
    EXPECT_EQ(Origin(copy->PartToWorld(1)), glm::vec3(6.5f, 0.f, 0.f));
    EXPECT_EQ(Origin(rig.renderer->PartToWorld(1)), glm::vec3(1.5f, 0.f, 0.f));
}

}  // namespace
}  // namespace ash
