// Writes a preference store holding values of each kind, as the game leaves it, for the store harness
// to start from.
#include "engine/prefs/PrefStore.h"

#include <cmath>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    ash::PrefStore store(argv[1]);
    store.SetInt("LEVEL1", 7);
    store.SetInt("BOSSLEVEL1", 2);
    store.SetFloat("SKILLUNLOCK1", 0.25f);
    store.SetFloat("NAN", std::nanf(""));
    store.SetString("PSEUDO1", "Player");
    store.SetString("MONSTERSDATA1", R"({"monsters":[{"id":1,"level":0,"isUnlocked":true,"xp":0.0}]})");
    return store.Save() ? 0 : 1;
}
