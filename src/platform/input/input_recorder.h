#pragma once
// Recording what the player's hands do (`fifthwheel --record FILE`) as an input script that the
// script player plays back: the same keys, pad, touches, mouse, tilt and typing in the same
// frames, with each frame's length, the random seed and the day, so a headless replay is the
// same drive.
//
// Whatever feeds the frame's input goes through the Feed functions below (the desktop host, the
// script player); they set the Input and, while a recording runs, write it down. A frame's lines
// carry the clock at the end of that frame's step, the time the script player plays them at.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace fw::platform {

class InputRecorder {
  public:
    /// What a replay must start from: the seed of the run's random numbers, today's date and the
    /// first scene the command line named (empty: none).
    struct Opening {
        std::uint32_t seed = 0;
        std::int64_t todayTicks = 0;
        std::string scene;
        /// The device's measured speed (empty: none could be measured) and graphics device.
        std::optional<float> score;
        std::string graphicsDevice;
        /// The run's own driver that is not recorded but plays again (--autodrive); empty: none.
        std::string replayWith;
    };
    /// Starts recording `engine`'s input into `path` (replaced), the opening first. False, with
    /// `error`, when the file cannot be made.
    static bool Start(Engine& engine, const std::filesystem::path& path, const Opening& opening,
                      std::string& error);
    /// The recording of `engine`; null when none runs.
    static InputRecorder* Of(Engine& engine);

    /// The length of the frame about to be stepped (the frame loop, before each step).
    void FrameTime(float seconds);
    /// Ends the recording after the last frame: the replay quits there too. False (and logged)
    /// when the file could not be written.
    bool Finish();

    void Key(platform::Key key, bool down);
    void MouseMove(Vec2 position);
    void MouseButton(int button, bool down);
    void MouseScroll(float delta);
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId);
    void Acceleration(Vec3 a);
    void PadConnected(bool connected);
    void PadAxis(platform::PadAxis axis, float value);
    void PadButton(platform::PadButton button, bool down);
    void Text(std::string_view utf8);
    void Backspace();
    void Screen(int width, int height);
    /// A script line played as it stands (type, send, pause, quit, the game's verbs).
    void Line(std::string verbAndArguments);

    /// Lines of this frame written out at its end (the recorder's own system calls it).
    void EndFrame();

  private:
    enum class Kind { Other, KeyDown, KeyUp, Move };
    struct Entry {
        explicit Entry(std::string line, Kind k = Kind::Other, std::string moves = {})
            : text(std::move(line)), kind(k), moveOf(std::move(moves)) {}
        std::string text;
        Kind kind;
        platform::Key key = platform::Key::Count;
        std::string moveOf;  ///< what a Move moves ("touch 3", "mouse", "pad leftx")
    };
    void Add(Entry entry);
    void WriteFrames();
    void Write(double time, std::string_view text);

    Engine* engine_ = nullptr;
    std::ofstream out_;
    std::filesystem::path path_;
    bool active_ = false;
    bool failed_ = false;
    bool quitWritten_ = false;
    std::vector<Entry> frame_;
    /// Frame lengths not yet written, from `framesStart_` on.
    std::vector<float> frames_;
    double framesStart_ = 0;
    /// The frame length the replay takes when no new one is written.
    float inForce_ = 1.f / 60.f;
    double lastTime_ = 0;
    std::array<bool, static_cast<std::size_t>(platform::Key::Count)> keyDown_{};
    std::vector<std::pair<int, Vec2>> fingers_;
    int screenWidth_ = 0, screenHeight_ = 0;
};

/// Feeding the frame's input as a player does, written down while a recording runs.
void FeedKey(Engine& engine, Key key, bool down);
void FeedMouseMove(Engine& engine, Vec2 position);
void FeedMouseButton(Engine& engine, int button, bool down);
void FeedMouseScroll(Engine& engine, float delta);
void FeedTouchDown(Engine& engine, int fingerId, Vec2 position);
void FeedTouchMove(Engine& engine, int fingerId, Vec2 position);
void FeedTouchUp(Engine& engine, int fingerId);
void FeedAcceleration(Engine& engine, Vec3 a);
void FeedPadConnected(Engine& engine, bool connected);
void FeedPadAxis(Engine& engine, PadAxis axis, float value);
void FeedPadButton(Engine& engine, PadButton button, bool down);
/// Typed text for the focused input field, if any.
void FeedText(Engine& engine, std::string_view utf8);
/// The focused input field, if any, loses its last character.
void FeedBackspace(Engine& engine);
/// The app goes to the background (true) or comes back.
void FeedPause(Engine& engine, bool paused);
/// The screen's size in pixels changed (a resized window); the app reads it from now on.
void FeedScreen(Engine& engine, int width, int height);

}  // namespace fw::platform
