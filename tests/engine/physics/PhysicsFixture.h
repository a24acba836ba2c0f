#pragma once
// A scene with a physics world and builders for the bodies and colliders the tests use.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ash::test {

/// Writes every contact handler call as "<label>.<event>:<other node>" into a journal.
class ContactLog : public Behaviour {
    ASH_COMPONENT(ContactLog)
    std::string label = "log";
    std::vector<std::string>* journal = nullptr;
    bool logDestroy = false;  // also write "<label>.destroy" from the destruction handler
    /// Runs inside the handler after logging: lets a test disable or destroy things mid-delivery.
    std::function<void(const std::string& event, Collider& other)> onEvent;
    std::vector<Collision> enters;                 // OnCollisionEnter arguments (contacts moved below)
    std::vector<std::vector<ContactPoint>> points;  // their contact points, copied

protected:
    void Log(const std::string& event, Collider& other) {
        if (journal) journal->push_back(label + "." + event + ":" + other.GetNode().Name());
        if (onEvent) onEvent(event, other);
    }
    void OnDestroy() override {
        if (journal && logDestroy) journal->push_back(label + ".destroy");
    }
    void OnTriggerEnter(Collider& other) override { Log("enter", other); }
    void OnTriggerStay(Collider& other) override { Log("stay", other); }
    void OnTriggerExit(Collider& other) override { Log("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Collision copy = c;
        copy.contacts = {};
        enters.push_back(copy);
        points.emplace_back(c.contacts.begin(), c.contacts.end());
        Log("hit", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override { Log("part", *c.collider); }
};

class PhysicsTest : public ::testing::Test {
protected:
    /// One frame of exactly one 0.02 s fixed step, per step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app.Frame(0.02f);
    }

    Node* StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        Node* node = scene.CreateNode(name);
        node->SetLayer(layer);
        node->SetPosition(position);
        node->AddComponent<BoxCollider>()->SetSize(size);
        return node;
    }
    /// A 40 x 1 x 40 floor whose top is at y = 0.
    Node* Floor() { return StaticBox("floor", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}); }

    Node* Ball(const std::string& name, glm::vec3 position, float radius = 0.5f, float mass = 1.f, int layer = 0) {
        Node* node = scene.CreateNode(name);
        node->SetLayer(layer);
        node->SetPosition(position);
        node->AddComponent<SphereCollider>()->SetRadius(radius);
        node->AddComponent<RigidBody>()->SetMass(mass);
        return node;
    }

    Node* Trigger(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        Node* node = StaticBox(name, position, size, layer);
        node->GetComponent<BoxCollider>()->SetTrigger(true);
        return node;
    }

    ContactLog* Log(Node* node, const std::string& label) {
        auto* log = node->AddComponent<ContactLog>();
        log->label = label;
        log->journal = &journal;
        return log;
    }
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }

    std::vector<std::string> journal;  // first: handlers still write to it while the scene is torn down
    Application app;
    Scene& scene = app.GetScene();
    PhysicsWorld& world = PhysicsWorld::Install(scene);
};

}  // namespace ash::test
