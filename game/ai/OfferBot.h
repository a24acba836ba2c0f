#pragma once
#include "engine/core/Ref.h"

#include <vector>

namespace ash {
class Scene;
}

namespace Kestrune {

class BonusButton;
class UI_ChestButton;

/// The bot's way with the offers of the home screen, pressed like a finger through the interface: in the
/// chest room it opens every chest (the paid ones through their videos) and then leaves; on the bonus offer
/// it takes one bonus by video, and declines when no video pays.
class OfferBot {
public:
    /// Seconds between two taps: an advert asked for by the first may take a moment to cover the screen.
    static constexpr double TAP_INTERVAL = 1.0;
    /// Taps of one button while no video is ready to play for it, before the bot gives up on it.
    static constexpr int MAX_TAPS = 8;

    /// One step, before a frame; true while an offer holds the home screen (play waits until it is done).
    bool Tick(ash::Scene& scene);

private:
    bool InChestRoom(ash::Scene& scene, double now);
    bool OnBonusOffer(ash::Scene& scene, double now);

    /// Whether the tap just made on a paid offer is settled: a video came up (its verdict is final) or the
    /// offer was given; otherwise (no video was ready yet) the same button is tapped again later.
    bool Settled(ash::Scene& scene, bool given, int& taps) const;

    std::vector<ash::Ref<UI_ChestButton>> _triedChests;
    std::vector<ash::Ref<BonusButton>> _triedBonuses;
    int _taps = 0;
    double _lastTap = -1e9;
};

}  // namespace Kestrune
