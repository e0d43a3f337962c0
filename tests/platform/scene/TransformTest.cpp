// World poses are kept between reads: every change of a transform or of any ancestor, and every
// re-parenting, must show in the next read of a descendant that was read before.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

struct Chain {
    Scene scene;
    Transform* root;
    Transform* mid;
    Transform* leaf;
    Transform* other;  // a second root to move things under
    Chain() {
        root = &scene.CreateObject("root")->transform();
        mid = &scene.CreateObject("mid", root)->transform();
        leaf = &scene.CreateObject("leaf", mid)->transform();
        other = &scene.CreateObject("other")->transform();
        root->setLocalPosition({1, 2, 3});
        root->setLocalRotation(Quaternion::Euler(0, 30, 0));
        mid->setLocalPosition({0, 1, 4});
        mid->setLocalScale({2, 2, 2});
        leaf->setLocalPosition({0.5f, 0, 1});
        leaf->setLocalRotation(Quaternion::Euler(10, 0, 5));
        other->setLocalPosition({-5, 0, 7});
        other->setLocalRotation(Quaternion::Euler(0, -45, 0));
    }
};

// The world matrix worked out afresh from the local values up the chain.
Matrix4x4 FromLocals(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? FromLocals(*t.parent()) * local : local;
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Change {
    const char* name;
    std::function<void(Chain&)> apply;
};

const Change kChanges[] = {
    {"root moved", [](Chain& c) { c.root->setPosition({9, -1, 2}); }},
    {"root turned", [](Chain& c) { c.root->Rotate({0, 90, 0}); }},
    {"mid scaled", [](Chain& c) { c.mid->setLocalScale({1, 3, 0.5f}); }},
    {"mid moved, then root moved", [](Chain& c) {
         c.mid->Translate({1, 0, 0});
         c.root->setLocalPosition({0, 0, -8});
     }},
    {"mid under another root, world pose kept", [](Chain& c) { c.mid->SetParent(c.other, true); }},
    {"mid under another root, local pose kept", [](Chain& c) { c.mid->SetParent(c.other, false); }},
    {"leaf to the scene root", [](Chain& c) { c.leaf->SetParent(nullptr, false); }},
    {"the new parent moved after the move", [](Chain& c) {
         c.mid->SetParent(c.other, false);
         c.other->setLocalPosition({3, 3, 3});
     }},
};

TEST(Transform, ReadsAfterAChangeSeeTheChange) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        Chain c;
        // Read everything first, so that whatever is kept between reads is filled.
        (void)c.leaf->position();
        (void)c.leaf->rotation();
        (void)c.leaf->lossyScale();
        (void)c.leaf->localToWorldMatrix();
        (void)c.leaf->InverseTransformPoint({1, 2, 3});
        (void)c.mid->InverseTransformPoint({1, 2, 3});
        (void)c.other->localToWorldMatrix();
        (void)c.other->InverseTransformPoint({1, 2, 3});
        change.apply(c);
        const Matrix4x4 want = FromLocals(*c.leaf);
        ExpectNear(c.leaf->position(), want.MultiplyPoint3x4(Vector3::zero()));
        ExpectNear(c.leaf->TransformPoint({1, 2, 3}), want.MultiplyPoint3x4({1, 2, 3}));
        Quaternion rotation = c.leaf->localRotation();
        for (const Transform* t = c.leaf->parent(); t; t = t->parent()) rotation = t->localRotation() * rotation;
        ExpectNear(c.leaf->forward(), rotation * Vector3::forward());
        Vector3 scale = c.leaf->localScale();
        for (const Transform* t = c.leaf->parent(); t; t = t->parent()) scale = Vector3::Scale(t->localScale(), scale);
        ExpectNear(c.leaf->lossyScale(), scale);
        // Placing in world terms goes through the inverse of the parent's world matrix, kept too.
        const Matrix4x4 inverse = want.inverse();
        ExpectNear(c.leaf->InverseTransformPoint({1, 2, 3}), inverse.MultiplyPoint3x4({1, 2, 3}));
        c.leaf->setPosition({4, 5, 6});
        ExpectNear(c.leaf->position(), {4, 5, 6});
    }
}

// Poses read through the kept values are the ones a fresh computation gives, bit for bit: the
// game's runs must not change with the caching.
TEST(Transform, KeptPoseIsExactlyTheFreshOne) {
    Chain c;
    const Matrix4x4 fresh = FromLocals(*c.leaf);
    for (int read = 0; read < 2; ++read) {
        const Matrix4x4 kept = c.leaf->localToWorldMatrix();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(kept.m[i], fresh.m[i]) << "element " << i << ", read " << read;
    }
}

}  // namespace
