/*
 * Checks the render material through its public calls: the draw state a shader kind starts with,
 * the separation between a material and its instances, and the bookkeeping of named properties and
 * keywords. The central rule is what counts as draw state. Name, main colour and the emission
 * settings stay outside it, so materials that differ only in those still compare as shared. Blend
 * mode, queue, shader, texture offset, sidedness, other named properties and other keywords belong
 * to it. Copies are made with Instance(), changed, and then compared with their source.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

// The kind passed to the constructor is enough to settle blend mode, queue and depth write
// together. The transparent row expects no depth write, because a see-through surface that wrote
// depth would hide whatever is drawn behind it later.
TEST(Material, KindsStartWithMatchingDrawState) {
    struct Case {
        ShaderKind kind;
        BlendMode blend;
        int queue;
        bool depthWrite;
    };
    for (const Case& c : {Case{ShaderKind::Lit, BlendMode::Opaque, kQueueOpaque, true},
                          Case{ShaderKind::Unlit, BlendMode::Opaque, kQueueOpaque, true},
                          Case{ShaderKind::Transparent, BlendMode::Transparent, kQueueTransparent, false}}) {
        // The rows share one loop body, so the trace carries the kind as a number to tell which
        // row failed.
        SCOPED_TRACE(int(c.kind));
        const Material m(c.kind);
        EXPECT_EQ(m.Blend(), c.blend);
        EXPECT_EQ(m.RenderQueue(), c.queue);
        EXPECT_EQ(m.DepthWrite(), c.depthWrite);
    }
}

TEST(Material, InstancesAreIndependentOfTheSharedMaterialAndEachOther) {
    auto shared = std::make_shared<Material>(ShaderKind::Lit, "Monster");
    shared->SetMainColor({0.2f, 0.4f, 0.6f, 1.f});
    shared->SetColor("outline", {1.f, 1.f, 0.f, 1.f});
    shared->SetFloat(material::kRimStrength, 0.5f);
    shared->EnableKeyword("OUTLINE");

    auto a = shared->Instance();
    auto b = shared->Instance();
    EXPECT_NE(a->Id(), shared->Id());
    EXPECT_NE(a->Id(), b->Id()) << "each instance is a material of its own";
    // The instance takes its source's name with a suffix, so the two can be told apart while the
    // look is the same.
    EXPECT_EQ(a->Name(), "Monster (Instance)");
    EXPECT_EQ(a->MainColor(), shared->MainColor());
    EXPECT_EQ(a->GetColor("outline"), glm::vec4(1.f, 1.f, 0.f, 1.f));
    EXPECT_TRUE(a->IsKeywordEnabled("OUTLINE"));

    // Tint and fade one instance: the shared material and the other instance keep their look.
    a->SetMainColor({1.f, 0.f, 0.f, 0.5f});
    a->SetColor("outline", {0.f, 0.f, 0.f, 1.f});
    a->SetFloat(material::kRimStrength, 0.f);
    a->EnableKeyword(material::kEmissionKeyword);
    a->DisableKeyword("OUTLINE");
    a->MakeTransparent();
    // The source and the sibling are checked alike. State held in common by mistake would show up
    // in one of them even if the other had been detached correctly.
    for (const Material* untouched : {shared.get(), b.get()}) {
        EXPECT_EQ(untouched->MainColor(), glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
        EXPECT_EQ(untouched->GetColor("outline"), glm::vec4(1.f, 1.f, 0.f, 1.f));
        // Exact comparison is fine here: 0.5 is stored and read back without arithmetic.
        EXPECT_EQ(untouched->GetFloat(material::kRimStrength), 0.5f);
        EXPECT_FALSE(untouched->IsKeywordEnabled(material::kEmissionKeyword));
        EXPECT_TRUE(untouched->IsKeywordEnabled("OUTLINE"));
        EXPECT_EQ(untouched->Blend(), BlendMode::Opaque);
        EXPECT_EQ(untouched->RenderQueue(), kQueueOpaque);
    }
    EXPECT_EQ(a->RenderQueue(), kQueueTransparent);
    EXPECT_FALSE(a->DepthWrite());
}

TEST(Material, CopiesShareTheirDrawStateUntilSomethingButTheColourChanges) {
    Material base(ShaderKind::Lit, "Monster");
    base.SetColor("outline", {1.f, 1.f, 0.f, 1.f});
    base.SetFloat(material::kRimStrength, 0.5f);
    base.EnableKeyword("OUTLINE");
    // The change is a plain function pointer, so the lambdas in the table must not capture
    // anything. The shares flag says whether a copy still has the base's draw state after the
    // change.
    struct Case {
        const char* name;
        void (*change)(Material&);
        bool shares;
    };
    const Case cases[] = {
        {"nothing", [](Material&) {}, true},
        {"renamed", [](Material& m) { m.SetName("Other"); }, true},
        {"main colour", [](Material& m) { m.SetMainColor({1.f, 0.f, 0.f, 0.5f}); }, true},
        {"emission flash", [](Material& m) {
             m.EnableKeyword(material::kEmissionKeyword);
             m.SetColor(material::kEmissionColor, {2.f, 0.f, 0.f, 1.f});
         }, true},
        {"another named colour", [](Material& m) { m.SetColor("outline", {0.f, 0.f, 0.f, 1.f}); }, false},
        {"a new named colour", [](Material& m) { m.SetColor("tint", {0.f, 0.f, 0.f, 1.f}); }, false},
        {"a float", [](Material& m) { m.SetFloat(material::kRimStrength, 0.f); }, false},
        {"a keyword", [](Material& m) { m.DisableKeyword("OUTLINE"); }, false},
        {"faded out", [](Material& m) { m.MakeTransparent(); }, false},
        {"additive", [](Material& m) { m.MakeAdditive(); }, false},
        {"queue", [](Material& m) { m.SetRenderQueue(kQueueOpaque + 1); }, false},
        {"shader", [](Material& m) { m.SetShader(ShaderKind::Unlit); }, false},
        {"double sided", [](Material& m) { m.SetDoubleSided(true); }, false},
        {"texture offset", [](Material& m) { m.SetTextureOffset({0.5f, 0.f}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Instance() already gives the copy another name and id, so the "nothing" row also proves
        // that neither is part of the draw state.
        const auto copy = base.Instance();
        (void)copy->DrawStateHash();  // a cached hash must not survive the change
        c.change(*copy);
        // Asked from both sides, because the relation has to be symmetric.
        EXPECT_EQ(copy->SharesDrawState(base), c.shares);
        EXPECT_EQ(base.SharesDrawState(*copy), c.shares);
        // Equal state must give equal hashes, but different state may still collide, so the hash
        // is not compared for rows that do not share.
        if (c.shares) {
            EXPECT_EQ(copy->DrawStateHash(), base.DrawStateHash());
        }
    }

    // Named properties set in another order are the same state.
    Material a, b;
    a.SetColor("x", glm::vec4(1.f));
    a.SetFloat("y", 2.f);
    b.SetFloat("y", 2.f);
    b.SetColor("x", glm::vec4(1.f));
    EXPECT_TRUE(a.SharesDrawState(b));
    EXPECT_EQ(a.DrawStateHash(), b.DrawStateHash());

    // The colour the renderer passes per instance: the emission only while its keyword is on.
    Material glow;
    glow.SetColor(material::kEmissionColor, {0.f, 1.f, 0.f, 1.f});
    // The colour is set but its keyword is off, so the drawn emission is black. Setting the colour
    // alone does not make a material glow.
    EXPECT_EQ(glow.DrawnEmission(), glm::vec3(0.f));
    glow.EnableKeyword(material::kEmissionKeyword);
    EXPECT_EQ(glow.DrawnEmission(), glm::vec3(0.f, 1.f, 0.f));
}

TEST(Material, PropertiesAndKeywords) {
    Material m;
    EXPECT_FALSE(m.HasColor("tint"));
    EXPECT_EQ(m.GetColor("tint", glm::vec4(0.5f)), glm::vec4(0.5f)) << "fallback for an absent colour";
    m.SetColor("tint", glm::vec4(1.f));
    // A second entry would leave the first one to be found, and the lookup below would return 1
    // instead of 0.
    m.SetColor("tint", glm::vec4(0.f));  // overwrite, not a second entry
    EXPECT_EQ(m.GetColor("tint"), glm::vec4(0.f));
    // FindFloat reports absence as an empty optional, which keeps a missing value apart from a
    // stored one.
    EXPECT_EQ(m.FindFloat("mode"), std::nullopt);
    m.SetFloat("mode", 2.f);
    EXPECT_EQ(m.GetFloat("mode"), 2.f);

    m.EnableKeyword("B");
    m.EnableKeyword("A");
    m.EnableKeyword("B");
    // Keywords come back sorted and without duplicates: enabling B, A, B gives A, B.
    EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"A", "B"}));
    m.DisableKeyword("C");  // absent: nothing happens
    m.DisableKeyword("A");
    EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"B"}));

    // Going transparent and back must restore all three settings. A leftover transparent queue or
    // disabled depth write would make an opaque material draw wrongly.
    m.MakeTransparent();
    m.MakeOpaque();
    EXPECT_EQ(m.Blend(), BlendMode::Opaque);
    EXPECT_TRUE(m.DepthWrite());
    EXPECT_EQ(m.RenderQueue(), kQueueOpaque);
}

}  // namespace
}  // namespace ash
