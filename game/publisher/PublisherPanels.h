#pragma once
// Opening the publisher layer's panels by name, for the command line (screenshots, checking a panel by
// eye): "settings", "consent", "interstitial", "rewarded".
#include <string>

namespace Kestrune::GameUtils {

class VXManager;

enum class PanelOpen { Opened, NotYet, Unknown };

/// Tries to open `name`. Ads answer NotYet until one is loaded (call again on a later frame); the first
/// interstitial request of a run is spent here, so the next one shows.
PanelOpen OpenPanel(VXManager& root, const std::string& name);

}  // namespace Kestrune::GameUtils
