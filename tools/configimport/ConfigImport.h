#pragma once
// The configuration import: asks the games server for a game's settings and copies them into the
// publisher configuration asset. The asset changes only when the answer is complete: a failed request,
// an unreadable answer or one without a name leaves every file as it was.
#include <string>

namespace Kestrune::Tools {

struct ImportOptions {
    /// The configuration asset (JSON, optionally preceded by // comment lines, which are kept).
    std::string assetPath;
    /// Base address of the games API, ending in "/v"; empty takes the asset's "serverUrlProd".
    std::string baseUrl;
    /// The application's bundle identifier.
    std::string bundleId = "com.kestrune.arena";
    /// Folder that receives the platform files of the app-analytics service ("GameUtils/" of the assets).
    std::string platformFilesDir;
    /// Sent as a bearer token when set (the server answers without one as well).
    std::string operatorToken;
    int timeoutSeconds = 10;
};

struct ImportResult {
    bool ok = false;
    /// The dialog text on failure ("Please enter Game Vx Id.", "Impossible to import config. ...").
    std::string message;
    /// What went wrong in detail, for the log.
    std::string detail;
};

ImportResult ImportConfig(const ImportOptions& options);

/// File names of the platform files written into `platformFilesDir`.
inline constexpr const char* kAndroidPlatformFile = "analytics-config-android.json";
inline constexpr const char* kIosPlatformFile = "analytics-config-ios.plist";

}  // namespace Kestrune::Tools
