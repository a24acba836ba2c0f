/*
 * Declares reflected records, data assets and components whose fields range over plain numbers,
 * strings, enums, vectors, lists, nested records, scene references and asset references. The
 * records and components list their fields in Reflect, and the member initialisers are the values
 * a field holds until something writes to it. RegisterTestTypes makes types known to a Resources
 * object, so it belongs before any load of a file that names them. LogCapture then shows a test
 * what was logged meanwhile.
 */
#pragma once
// Component and record types the fixture files are written against, and a capture of the loader's log.
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "tests/engine/core/LogRecorder.h"


#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace ash::test {

// The values leave gaps, so position and value differ: Sleepy is the third enumerator but holds 5.
// Mixing up the two gives a visibly wrong mood.
enum class Mood { Calm = 0, Angry = 2, Sleepy = 5 };

struct Loot {
    ASH_REFLECT_RECORD(Loot)
    std::string item;
    int count = 1;
    // A scene reference inside a record. Through Mover::drops it sits two levels down, in a record
    // in a list.
    Ref<Node> spot;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, item);
        ASH_FIELD(f, count);
        ASH_FIELD(f, spot);
    }
};

struct Stats {
    ASH_REFLECT_RECORD(Stats)
    int level = 1;
    float armour = 0.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, level);
        ASH_FIELD(f, armour);
    }
};

/// A data asset.
struct MonsterData {
    ASH_REFLECT_RECORD(MonsterData)
    static constexpr std::string_view kAssetType = "MonsterData";
    std::string title = "unnamed";
    int hp = 10;
    float speed = 1.f;
    Mood mood = Mood::Calm;
    glm::vec4 tint{1.f};
    std::vector<std::string> tags;
    Stats stats;
    // Refers to its own type, which is still incomplete here, so Asset must not need the full
    // definition of its argument.
    Asset<MonsterData> evolvesInto;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, title);
        ASH_FIELD(f, hp);
        ASH_FIELD(f, speed);
        ASH_FIELD(f, mood);
        ASH_FIELD(f, tint);
        ASH_FIELD(f, tags);
        ASH_FIELD(f, stats);
        ASH_FIELD(f, evolvesInto);
    }
};

/// A data asset whose record holds a scene reference, which a data file cannot fill.
struct LootTable {
    ASH_REFLECT_RECORD(LootTable)
    static constexpr std::string_view kAssetType = "LootTable";
    std::vector<Loot> entries;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, entries);
    }
};

class Health : public Component {
    ASH_COMPONENT(Health)
    int hp = 10;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, hp);
    }
};

/// One field of every kind.
class Mover : public Component {
    ASH_COMPONENT(Mover)
    float speed = 1.f;
    double weight = 1.0;
    bool flying = false;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec2 size{0.f};
    glm::vec3 direction{0.f};
    glm::vec4 colour{1.f};
    // The glm::quat constructor takes w first, so this is the identity rotation.
    glm::quat facing{1.f, 0.f, 0.f, 0.f};
    Ref<Node> target;
    Ref<Health> health;
    std::vector<Ref<Node>> waypoints;
    std::vector<Loot> drops;
    Stats stats;
    Asset<Template> spawn;
    Asset<MonsterData> data;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, speed);
        ASH_FIELD(f, weight);
        ASH_FIELD(f, flying);
        ASH_FIELD(f, label);
        ASH_FIELD(f, mood);
        ASH_FIELD(f, size);
        ASH_FIELD(f, direction);
        ASH_FIELD(f, colour);
        ASH_FIELD(f, facing);
        ASH_FIELD(f, target);
        ASH_FIELD(f, health);
        ASH_FIELD(f, waypoints);
        ASH_FIELD(f, drops);
        ASH_FIELD(f, stats);
        ASH_FIELD(f, spawn);
        ASH_FIELD(f, data);
    }
};

/// What the game would call from its start-up: every type the fixtures name.
inline void RegisterTestTypes(Resources& resources) {
    // A static call: the layer name is not tied to the Resources object passed in.
    Layers::SetName(8, "Ground");
    ComponentRegistry& registry = resources.Components();
    registry.Register<Health>();
    registry.Register<Mover>();
    // The names are paired with the values by hand, so a new enumerator has to be added here as
    // well.
    registry.RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
    resources.RegisterDataAsset<MonsterData>();
}

// The macro has to be defined before this header is compiled, as something a path can be built
// from.
inline std::filesystem::path FixtureRoot() { return RESOURCES_TEST_DATA; }

/// Collects the messages of the "resources" category while it lives.
struct LogCapture : LogRecorder {
    LogCapture() : LogRecorder("resources") {}
};

}  // namespace ash::test
