// The engine tells objects, components and behaviours apart by the kind each constructor sets;
// a kind read wrong would skip a behaviour's OnDestroy or free a transform on its own.
#include <gtest/gtest.h>

#include "TestWorld.h"

namespace {

int g_destroyed = 0;

class Plain : public eng::Component {};

class Counted : public eng::Behaviour {
public:
    void OnDestroy() override { ++g_destroyed; }
};

// Two levels below Behaviour: the kind must survive the longer constructor chain.
class CountedDeeper : public Counted {};

TEST(ObjectKind, EachKindIsDestroyedAsItself) {
    test::TestWorld w;
    g_destroyed = 0;
    eng::GameObject* go = w.Create("a");
    auto* plain = go->AddComponent<Plain>();
    auto* counted = go->AddComponent<Counted>();
    auto* deeper = go->AddComponent<CountedDeeper>();
    EXPECT_EQ(go->kind(), eng::Object::Kind::GameObject);
    EXPECT_EQ(go->transform().kind(), eng::Object::Kind::Transform);
    EXPECT_EQ(plain->kind(), eng::Object::Kind::Component);
    EXPECT_EQ(counted->kind(), eng::Object::Kind::Behaviour);
    EXPECT_EQ(deeper->kind(), eng::Object::Kind::Behaviour);
    w.Step();

    w.engine.Destroy(&go->transform());  // refused: a transform goes with its object
    w.engine.Destroy(plain);
    w.engine.Destroy(deeper);
    w.Step();
    ASSERT_EQ(go->components().size(), 2u);
    EXPECT_EQ(go->components()[0].get(), &go->transform());
    EXPECT_EQ(go->components()[1].get(), counted);
    EXPECT_EQ(g_destroyed, 1);

    eng::Ref<eng::GameObject> handle(go);
    w.engine.Destroy(go);
    w.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(g_destroyed, 2);
}

}  // namespace
