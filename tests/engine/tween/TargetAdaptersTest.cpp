/*
 * Checks the helpers that tween a colour or a fill amount on objects that do not implement the
 * tween target interfaces. The material is a plain struct, so its tweens also take a node whose
 * lifetime ends them; the image is a component and is passed alone. In both cases the object's
 * address is the key by which its tweens are found and killed.
 */
#include "engine/tween/TargetAdapters.h"
#include "tests/engine/tween/TweenFixture.h"

#include <map>

namespace ash::test {
namespace {

// Shaped like the renderer's material and the UI toolkit's image, without depending on either.
struct FakeMaterial {
    glm::vec4 main{1.f, 0.f, 0.f, 1.f};
    std::map<std::string, glm::vec4, std::less<>> named;
    glm::vec4 MainColor() const { return main; }
    void SetMainColor(glm::vec4 c) { main = c; }
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback) const {
        // The transparent comparator lets find take a string_view without building a string. An
        // absent name returns the caller's fallback.
        auto it = named.find(name);
        return it == named.end() ? fallback : it->second;
    }
    void SetColor(std::string_view name, glm::vec4 c) { named[std::string(name)] = c; }
};

class FakeImage : public Component {
    ASH_COMPONENT(FakeImage)
    glm::vec4 color{1.f};
    float fillAmount = 0.f;
};

using TargetAdaptersTest = TweenTest;

TEST_F(TargetAdaptersTest, MaterialColoursFollowTheirTweensAndDieWithTheRenderer) {
    FakeMaterial material;
    TweenMainColor(tweens, material, *node, {0.f, 0.f, 1.f, 1.f}, 1.f).SetEase(Ease::Linear);
    TweenNamedColor(tweens, material, "emissionColor", *node, {2.f, 2.f, 2.f, 1.f}, 1.f).SetEase(Ease::Linear);
    Frames(4);
    // Four frames are half of the 1 s tween, so red and blue have each gone halfway.
    EXPECT_EQ(material.main, glm::vec4(0.5f, 0.f, 0.5f, 1.f));
    EXPECT_EQ(material.named["emissionColor"], glm::vec4(1.f, 1.f, 1.f, 1.f));  // from opaque black
    EXPECT_TRUE(tweens.IsTweeningKey(&material));
    EXPECT_EQ(tweens.KillKey(&material, true), 2);  // "stop the material's colour tweens, jumping to the end"
    EXPECT_EQ(material.main, glm::vec4(0.f, 0.f, 1.f, 1.f));

    FadeMainColor(tweens, material, *node, 0.f, 1.f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(material.main, glm::vec4(0.f, 0.f, 1.f, 0.75f));
    scene.Destroy(node);  // the renderer goes at the end of this frame, which still steps the fade
    Frames(3);
    EXPECT_FALSE(tweens.IsTweeningKey(&material));
    // Alpha was 0.75 after two frames. The frame that destroys the node takes it to 0.625, and the
    // two after it change nothing.
    EXPECT_EQ(material.main.a, 0.625f);
}

TEST_F(TargetAdaptersTest, GraphicColourFadeAndFill) {
    auto* image = node->AddComponent<FakeImage>();
    image->color = {1.f, 1.f, 1.f, 0.f};
    TweenFillAmount(tweens, *image, 1.f, 0.5f).SetEase(Ease::Linear);
    FadeGraphic(tweens, *image, 1.f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    EXPECT_EQ(image->color, glm::vec4(1.f, 1.f, 1.f, 0.5f));
    // Killed without completing, so the next tween starts from the colour as it stands, with alpha
    // at 0.5.
    EXPECT_EQ(tweens.KillKey(image), 2);
    TweenGraphicColor(tweens, *image, {0.f, 0.f, 0.f, 1.f}, 0.25f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(image->color, glm::vec4(0.f, 0.f, 0.f, 1.f));
}

}  // namespace
}  // namespace ash::test
