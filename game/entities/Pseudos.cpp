#include "game/entities/MultiplayerInfo.h"

namespace Kestrune {

// Written to read like handles of players online: nicknames, names, words and tags, the odd number, a few in
// the scripts of the players the game is shown to, one left as question marks. "Player513" is there twice on
// purpose: default handles repeat in real lobbies.
const std::array<std::string_view, MultiplayerInfo::PSEUDO_COUNT> MultiplayerInfo::PSEUDOS = {
    "Gladiator", "Player318", "Tiger23", "Lea", "Luna21", "Mamba", "Grizzly", "Camper", "Eclipse", "bubbles",
    "Liam", "Zeus", "Orion", "Bolt9", "Player627", "William", "Blizzard", "Ines", "Bruno14", "Martin", "Player912",
    "Valentina", "Banana", "Kowalski", "Gadget", "Trinity", "Player455", "Lynx", "Nakamura", "doodle", "Wizard",
    "?????", "waffle", "Muller", "Headshot", "Omar96", "Nacho", "Cr4sh", "Phoenix", "김철수", "Raider", "無名", "John",
    "Onyx10", "Ryu64", "Ash1987", "Echo8", "mochi", "Player846", "Ninj4", "Falcon", "Pickles", "Garcia", "Atlas",
    "Tornado", "Cougar", "Rogue", "shadow", "Samuel", "Player699", "Tom4ever", "Tryhard", "Player704", "Avalanche",
    "Jansen", "Lucas", "Lukas03", "大白兔", "Big Boss", "Player954", "Volcano", "Paolo", "Theo2015", "Thunder",
    "Kirby", "Ace69", "Fury", "Odin", "Kai1998", "Sh4dow", "Xx_Dark_xX", "Puma", "Oliver", "Champion", "Ronin",
    "Silva", "Dani19", "Vader", "Alex2k11", "Shadow", "Novak", "Sami11", "Rocket", "Goku", "Scout", "Raven404",
    "Wasp", "Templar", "David", "Ranger", "Guardian", "Player771", "Levi", "Zelda", "Joker", "pickle", "Samurai",
    "风之子", "Yo", "Jaguar", "하늘", "Singh", "Venom", "Hans", "Schmidt", "Drifter", "Sophia", "Manon", "Sasuke", "Li",
    "Goose", "Lindqvist", "Spider", "Legend", "Alexander", "Max2012", "nugget", "Rex101", "Bo", "Ed", "Dynamo",
    "Ninja", "Jinx13", "Sofia", "Pikachu", "Mantis", "NoScope", "王者归来", "Rusher", "Yuki22", "Camila", "별빛",
    "Hades", "Owen", "Doom", "Thor", "Sorcerer", "Player513", "Titan", "Медведь", "Clara", "冷月", "Naruto",
    "Gunner", "R3aper", "Oz", "Mike2005", "Rebel", "Blaze", "Viper", "Lucia", "さくら", "Ночной", "Raven", "Elijah",
    "Magma", "Xx_Sniper_xX", "Vex222", "Hero", "Al", "Batman", "Nitro", "Voyager", "Player513", "Player586",
    "Shaman", "ghosty", "Sweaty", "Apollo", "Mia", "Tanaka", "Player101", "Outlaw", "Wanderer", "Wrath", "Milo24",
    "H4wkEye", "Toxin", "kiwi", "Nova17", "Player981", "Саша", "Player938", "Pirate", "Hornet", "龙王", "D3stroyer",
    "Enzo", "Pierre", "cactus", "zeppelin", "Nova", "Mario", "Corsair", "Dark Knight", "Player873", "Crusader",
    "Kodiak", "Cheetah", "Park", "Spartan", "Ferret", "Frodo", "Jay3000", "Comet", "Ember", "toaster", "Loki",
    "quokka", "Smurf", "Player247", "Diego7", "Zed2077", "NightmareHunter", "Tempest", "James", "Plague",
    "Player402", "Isabella", "Leopard", "Abigail", "Evelyn", "Hunter42", "N00bSlayer", "St0rm", "Santos", "potato",
    "Fritz", "Burrito", "pixel", "sprout", "Striker", "Klaus", "Gandalf", "Matthew", "turbo", "Noah", "Muffin",
    "Wyatt", "Carlos10", "Kratos", "frosty", "Jo", "Falcon12", "Druid", "Pretzel", "Buccaneer", "Clutch", "Reaper",
    "Axel2k", "Chaos", "wobble", "Chewie", "Antoine", "Storm360", "Emma1", "Sniper", "Emily", "Player808",
    "Maverick", "Bandit", "Meteor", "Olivia", "Python", "Tank", "K1ller", "Chloe", "Ares", "Knight07", "小明",
    "Harper", "Sonic", "Iceman", "Wolverine", "Luigi", "Wolf77", "Dr4gon", "Henry", "Jurgen", "Ryūsei", "Ax",
    "Nico06", "Mage", "Rossi", "Cleric", "Иван", "Vortex", "Amelia", "Badger", "Giulia", "Berg", "Vegeta",
    "Widget", "Eagle99", "Frost", "Warlock", "Hunter", "Inferno", "Sentinel", "Charlotte", "Carry", "Martina",
    "Scorpion", "Jack", "Kim", "Marco", "biscuit", "Yoda", "Ty", "Laser", "T0xic", "Cookie", "Zero1", "Warlord",
    "sneaky", "Monk", "Havoc", "Leo2009", "noodle", "Cupcake", "Cobra", "Gizmo", "Hydra5", "Patel", "Mateo2010",
    "天下无敌", "Cyclone", "Nitro55", "Donut", "Gh0stRider", "sushi", "Pr0Gamer", "Nomad", "Rampage", "Sparky",
    "V1per", "Волк", "Neo", "Morpheus", "pancake", "Fury33", "Turbo", "Bl4ze", "Sebastian", "Taco", "Rogue88",
    "Storm", "M4verick", "Benjamin", "Joseph", "Blade300", "Sn1per", "marshmallow", "Dupont", "Fr0stbite",
    "Mayhem", "Paladin", "Titan2000", "Nguyen", "Phant0m", "L3gend", "Bard", "Marauder", "Ivan1990", "Panther",
};

}  // namespace Kestrune
