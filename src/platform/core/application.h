#pragma once
// The application around the game: platform kind, screen, frame rate, pause and quit, links.

#include <functional>
#include <string>

namespace fw::platform {

enum class PlatformKind { Desktop, Android, IOS };

class Application {
  public:
    PlatformKind platform = PlatformKind::Desktop;
    bool isAndroid() const { return platform == PlatformKind::Android; }
    /// The editor flag: keyboard controls and mouse input instead of touch, no opening flight.
    bool isEditor = false;
    bool headless = true;

    int screenWidth = 1920;
    int screenHeight = 1080;
    bool fullScreen = false;
    /// Asks for a render resolution (the backend scales the back buffer).
    void SetResolution(int width, int height, bool fullScreen);
    int targetFrameRate = 60;
    /// Seconds of no input before the screen dims; kNeverSleep keeps it on.
    int sleepTimeout = 0;
    static constexpr int kNeverSleep = -1;

    bool paused() const { return paused_; }
    /// The app goes to the background (true) or comes back (false): every component hears it.
    void SetPaused(bool paused);
    /// Asks the frame loop to stop after this frame, through OnApplicationQuit.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Opens a web page or store link with the device (logged when there is no handler).
    void OpenURL(const std::string& url);
    std::function<void(const std::string&)> urlHandler;
    /// Whether an app package is installed (always false off Android).
    std::function<bool(const std::string&)> packageQuery;
    bool IsPackageInstalled(const std::string& package) const;

    std::function<void(int, int, bool)> resolutionHandler;
    std::function<void(bool)> pauseHandler;  ///< set by the engine

  private:
    bool paused_ = false;
    bool quitRequested_ = false;
};

}  // namespace fw::platform
