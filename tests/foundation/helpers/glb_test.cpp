/*
 * Checks where Glb<T>::Inst() gets its one shared component: from an active object that has it,
 * from a template under LevelRes/, or from a new bare object. Each test starts in scene GlbFirst
 * after an engine reset. Scene changes are followed by a tick before anything is checked, and the
 * same address afterwards shows that the instance outlived the load.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/helpers/Glb.h"

namespace glbtest {
struct BareProbe : engine::Component {
    int value = 0;
};
struct SceneProbe : engine::Component {};
struct TemplateProbe : engine::Component {
    int value = 0;
};
} // namespace glbtest

namespace {

class GlbSingleton : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::SceneManager::Register(0, "GlbFirst", [] {});
        engine::SceneManager::Register(1, "GlbSecond", [] {});
        engine::SceneManager::LoadScene("GlbFirst");
        engine::Engine::Tick(1.0f / 60.0f);
    }
};

} // namespace

TEST_F(GlbSingleton, BareInstanceIsNamedAfterTheTypeAndSurvivesSceneLoads) {
    glbtest::BareProbe& a = Glb<glbtest::BareProbe>::Inst();
    EXPECT_EQ(a.gameObject().name, "glbtest.BareProbe");
    EXPECT_EQ(&Glb<glbtest::BareProbe>::Inst(), &a);
    // Marks this instance: a replacement would start again at 0.
    a.value = 3;
    engine::SceneManager::LoadScene("GlbSecond");
    engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GlbSecond");
    EXPECT_EQ(&Glb<glbtest::BareProbe>::Inst(), &a);
    EXPECT_EQ(a.value, 3);
}

TEST_F(GlbSingleton, AdoptsAnActiveObjectOfTheType) {
    engine::GameObject& obj = engine::GameObject::Create("AlreadyThere");
    auto& probe = obj.AddComponent<glbtest::SceneProbe>();
    EXPECT_EQ(&Glb<glbtest::SceneProbe>::Inst(), &probe);
    engine::SceneManager::LoadScene("GlbSecond");
    engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_EQ(&Glb<glbtest::SceneProbe>::Inst(), &probe); // made persistent
}

TEST_F(GlbSingleton, CopiesTheTemplateNamedAfterTheShortTypeName) {
    // The path uses the type name without its namespace, unlike the bare object's name. The 7 can
    // only come from this builder, as the field defaults to 0.
    engine::Resources::RegisterTemplate("LevelRes/TemplateProbe", [](engine::GameObject& root) {
        root.AddComponent<glbtest::TemplateProbe>().value = 7;
    });
    glbtest::TemplateProbe& inst = Glb<glbtest::TemplateProbe>::Inst();
    EXPECT_EQ(inst.value, 7);
    EXPECT_EQ(inst.gameObject().name, "TemplateProbe(Clone)");
}

TEST_F(GlbSingleton, MadeAgainAfterItWasDestroyed) {
    glbtest::BareProbe& a = Glb<glbtest::BareProbe>::Inst();
    a.value = 5;
    engine::DestroyImmediate(a.gameObject());
    // The old reference is dead after DestroyImmediate, so Inst() is asked afresh; 0 instead of 5
    // shows a new component.
    EXPECT_EQ(Glb<glbtest::BareProbe>::Inst().value, 0);
}
