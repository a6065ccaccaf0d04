// The fifthwheel executable: plays the game in a window, or headless for tests, CI and demos.

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/autopilot.h"
#include "content/game.h"
#include "content/health_scene.h"
#include "platform/audio/sound_synth.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/sample_summary.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/frame_host.h"
#include "platform/core/scene.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/openal_audio.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/render/device_scorer.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/scene_dump.h"
#include "profile/profile_dump.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using fw::platform::LogError;
using fw::platform::LogInfo;

// Set during static initialisation, before main runs, so the startup time also covers argument
// parsing and opening the profile.
const Clock::time_point kProcessStart = Clock::now();

constexpr const char* kUsage = R"(usage: fifthwheel [options]
       fifthwheel profile dump [--data-dir DIR]

Plays Fifth Wheel: a window on a desktop; with --headless no window and no sound.

  --headless           no window and no audio device (tests, CI, servers)
  --data-dir DIR       where the profile lives (default $XDG_DATA_HOME/fifthwheel,
                       i.e. ~/.local/share/fifthwheel)
  --scene NAME         first scene ("health" by default: the splash, then the welcome
                       screen; "Main" starts driving at once)
  --seconds S          quit after S seconds of game time, through the normal quit handlers
  --script FILE        input script (see README: time, verb, arguments per line)
  --record FILE        write what the player does, frame by frame, as an input script;
                       --headless --script FILE on a copy of the starting profile replays it
  --screenshot FILE    write a PNG of the last frame (works with --headless)
  --stats FILE         run statistics as JSON (headless runs then draw their frames too),
                       with each scene's first frame and how long its load took
  --dump-scene FILE    the active scene's object tree at exit as JSON
  --autodrive          the autopilot plays the job loop through the on-screen controls
  --help, --version

  profile dump         print every profile value of both stores, decoded, as JSON
)";

struct Options {
    bool headless = false;
    fs::path dataDir;
    std::string scene = "health";
    bool sceneChosen = false;
    std::optional<double> seconds;
    fs::path script, record, screenshot, stats, dumpScene;
    bool profileDump = false;
    bool autodrive = false;
};

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "fifthwheel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "fifthwheel";
    return fs::current_path() / "fifthwheel-data";
}

// Returns an exit code when the program should stop at once (help, version, bad arguments).
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto value = [&](std::size_t& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "fifthwheel: %s needs a value\n%s", flag.c_str(), kUsage);
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (v.empty()) {
            std::fprintf(stderr, "fifthwheel: %s needs a value, not an empty text\n%s",
                         flag.c_str(), kUsage);
            return std::nullopt;
        }
        return v;
    };
    std::size_t i = 0;
    if (args.size() >= 2 && args[0] == "profile" && args[1] == "dump") {
        o.profileDump = true;
        i = 2;
    } else if (!args.empty() && args[0] == "profile") {
        std::fprintf(stderr, "fifthwheel: unknown profile command\n%s", kUsage);
        return 2;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("fifthwheel %s\n", FW_VERSION);
            return 0;
        }
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--autodrive" && !o.profileDump) {
            o.autodrive = true;
            continue;
        }
        std::optional<std::string> v;
        if (a == "--data-dir" || a == "--scene" || a == "--seconds" || a == "--script" ||
            a == "--record" || a == "--screenshot" || a == "--stats" || a == "--dump-scene") {
            v = value(i, a);
            if (!v) return 2;
        } else {
            std::fprintf(stderr, "fifthwheel: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
        if (o.profileDump && a != "--data-dir") {
            std::fprintf(stderr, "fifthwheel: profile dump takes only --data-dir\n");
            return 2;
        }
        if (a == "--data-dir") o.dataDir = *v;
        if (a == "--scene") {
            o.scene = *v;
            o.sceneChosen = true;
        }
        if (a == "--script") o.script = *v;
        if (a == "--record") o.record = *v;
        if (a == "--screenshot") o.screenshot = *v;
        if (a == "--stats") o.stats = *v;
        if (a == "--dump-scene") o.dumpScene = *v;
        if (a == "--seconds") {
            // Plain decimals only: strtod alone would also take "0x10", "inf" and " 5".
            const bool decimal = v->find_first_not_of("0123456789.") == std::string::npos &&
                                 std::count(v->begin(), v->end(), '.') <= 1 &&
                                 std::isdigit(static_cast<unsigned char>(v->front())) &&
                                 std::isdigit(static_cast<unsigned char>(v->back()));
            char* end = nullptr;
            const double s = decimal ? std::strtod(v->c_str(), &end) : -1;
            if (!decimal || !end || *end != '\0' || !(s >= 0) || s > 1e7) {
                std::fprintf(stderr,
                             "fifthwheel: --seconds wants a number of seconds, not \"%s\"\n",
                             v->c_str());
                return 2;
            }
            o.seconds = s;
        }
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return std::nullopt;
}

// Frame figures in a fixed amount of memory: a soak of hours must not grow with its frames.
struct Series {
    fw::platform::SampleSummary samples;
    void Add(double value) { samples.Add(value); }
    nlohmann::json Summary() const {
        return {{"median", samples.Quantile(0.5)},
                {"p99", samples.Quantile(0.99)},
                {"max", samples.max()}};
    }
};

// The highest memory use since the process started, not the use at the moment of the call.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The error reaches the exit code: a run asked for a file it did not get has failed.
bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (out.fail()) {
        std::fprintf(stderr, "fifthwheel: could not write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int DumpProfile(const Options& o) {
    std::string error;
    auto db = fw::platform::ProfileDatabase::OpenReadOnly(
        o.dataDir, fw::platform::ProfileDatabase::Options::FromEnvironment(), error);
    if (!db) {
        std::fprintf(stderr, "fifthwheel: %s\n", error.c_str());
        return 1;
    }
    fw::platform::ProfileDatabase::SetCurrent(db.get());
    std::cout << fw::DumpProfileJson() << "\n";
    fw::platform::ProfileDatabase::SetCurrent(nullptr);
    return 0;
}

int Run(Options o) {
    namespace fp = fw::platform;
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    auto db = fp::ProfileDatabase::Open(o.dataDir, fp::ProfileDatabase::Options::FromEnvironment());
    fp::ProfileDatabase::SetCurrent(db.get());

    fp::Engine engine(fp::EngineOptions{.headless = o.headless});
    // A recording names the seed and the day it was played with; they hold from the start, before
    // the game is installed (the lines are read here again once the game's verbs are known).
    std::optional<std::uint32_t> recordedSeed;
    std::optional<std::int64_t> recordedDay;
    if (!o.script.empty()) {
        const fp::Script opening = fp::LoadScriptFile(o.script).script;
        recordedSeed = fp::ScriptSeed(opening);
        recordedDay = fp::ScriptDate(opening);
        if (const auto scene = fp::ScriptScene(opening); scene && !o.sceneChosen) {
            o.scene = *scene;
            o.sceneChosen = true;
        }
    }
    // Headless runs repeat exactly; a player's runs do not, unless they replay a recording.
    const std::uint32_t seed = recordedSeed ? *recordedSeed
                               : o.headless ? fp::Random::kDefaultSeed
                                            : fp::Random::EntropySeed();
    engine.random().Seed(seed);
    // The day is read once, so a run across midnight, and its replay, keep one date.
    const std::int64_t today = recordedDay ? *recordedDay : fp::DateTime::TodayAtNoon().Ticks();
    fp::DateTime::PinToday(today);
    fw::InstallGame(engine);
    if (!fp::SceneManager::Exists(o.scene)) {
        std::string names;
        for (const auto& n : fp::SceneManager::Names()) names += " " + n;
        std::fprintf(stderr, "fifthwheel: there is no scene \"%s\" (scenes:%s)\n", o.scene.c_str(),
                     names.c_str());
        return 2;
    }

    std::optional<fp::Script> script;
    if (!o.script.empty()) {
        auto parsed = fp::LoadScriptFile(o.script, &fp::ScriptVerbs::Of(engine));
        for (const auto& error : parsed.errors)
            std::fprintf(stderr, "fifthwheel: %s\n", error.c_str());
        if (!parsed.ok()) return 2;
        script = std::move(parsed.script);
    }
    // A window when playing; headless runs draw only when a screenshot or the frame statistics
    // are wanted.
    std::unique_ptr<fp::FrameHost> host;
    if (!o.headless || !o.screenshot.empty() || !o.stats.empty()) {
        fp::HostOptions hostOptions;
        hostOptions.title = "Fifth Wheel";
        hostOptions.headless = o.headless;
        hostOptions.render = true;
        // Only a screenshot reads a frame back.
        hostOptions.keepFrames = !o.screenshot.empty();
        hostOptions.audio = !o.headless;
        if (const char* font = std::getenv("FIFTHWHEEL_FONT"); font && *font)
            hostOptions.fontPath = font;
        host = fp::desktop::CreateDesktopHost(hostOptions);
        if (!host && !o.headless) {
            std::fprintf(stderr, "fifthwheel: no window could be opened (try --headless)\n");
            return 1;
        }
    }
    if (!host) host = std::make_unique<fp::NullHost>();
    // The sounds are made on a worker as they are first asked for, so none holds up the start. A
    // recording and its replay make them all first instead: a sound still being made holds its
    // source at its start, and how soon the worker gets to it differs from run to run.
    if (!o.record.empty() || (script && fp::ScriptSeed(*script)))
        fp::PreloadSounds();
    else
        fp::MakeSoundsInBackground();
    fp::desktop::InstallAudio(engine, !o.headless);
    fp::ScriptPlayer* player = nullptr;
    if (script) {
        auto made = std::make_unique<fp::ScriptPlayer>(std::move(*script));
        player = made.get();
        engine.AddSystem(std::move(made));
    }
    // The first launch picks the graphics quality from the device's speed, measured on the wall
    // clock: a recording measures it once at the start and its replay takes that measure.
    if (const fp::ScriptEvent* device = player ? fp::ScriptDevice(player->script()) : nullptr) {
        fp::DeviceScorer::SetGraphicsDevice(device->text);
        fp::DeviceScorer::PinMeasurement(device->measured ? std::optional<float>(device->value)
                                                          : std::nullopt);
    }
    if (!o.record.empty()) {
        std::string error;
        const std::optional<float> score = fp::DeviceScorer::Score();
        fp::DeviceScorer::PinMeasurement(score);
        const fp::InputRecorder::Opening opening{seed,
                                                 today,
                                                 o.sceneChosen ? o.scene : "",
                                                 score,
                                                 fp::DeviceScorer::GraphicsDevice(),
                                                 o.autodrive ? "--autodrive" : ""};
        if (!fp::InputRecorder::Start(engine, o.record, opening, error)) {
            std::fprintf(stderr, "fifthwheel: %s\n", error.c_str());
            return 1;
        }
    }
    fp::InputRecorder* recorder = fp::InputRecorder::Of(engine);

    // A window offers the settings page's autopilot switch; --autodrive drives from the start.
    // A script may press the switch, or replay a window run that did: it works there too.
    if (o.autodrive || !o.headless || player || recorder) fw::InstallAutopilot(engine, o.autodrive);

    // Launching plainly goes through the splash; a scene asked for by name is kept.
    if (!o.sceneChosen) fw::InstallBootHook(engine);
    engine.scenes().LoadSceneNow(o.scene);
    const double startupMs = MsSince(kProcessStart);
    LogInfo("scene \"{}\" ready after {:.0f} ms", o.scene, startupMs);

    Series sim, render, draws, triangles;
    // Frames over 50 ms once a scene has been shown for a second: the hitches a player feels.
    constexpr double kSlowFrameMs = 50.0;
    constexpr std::size_t kSlowFramesListed = 20;
    std::uint64_t slowFrames = 0;
    nlohmann::json slowList = nlohmann::json::array();
    double sceneShownAt = 0.0;
    // Each scene's first drawn frame: since the process started, and since its load was asked
    // for (an asynchronous load builds ahead over several frames).
    nlohmann::json scenes = nlohmann::json::array();
    std::string shownScene = engine.scenes().activeSceneName();
    Clock::time_point loadAsked{}, switchedAt = kProcessStart;
    bool asked = false, switched = true;
    const float headlessStep = 1.f / 60.f;
    auto last = Clock::now();
    for (;;) {
        if (!host->BeginFrame(engine)) break;
        float dt = headlessStep;
        if (!o.headless) {
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        } else if (player) {
            dt = player->FrameTime(engine.time().realtimeSinceStartup, headlessStep);
        }
        if (recorder) recorder->FrameTime(dt);
        const auto t0 = Clock::now();
        engine.Step(dt);
        const double simMs = MsSince(t0);
        sim.Add(simMs);
        const auto t1 = Clock::now();
        host->EndFrame(engine);
        const double renderMs = MsSince(t1);
        render.Add(renderMs);
        draws.Add(host->LastFrameStats().drawCalls);
        triangles.Add(host->LastFrameStats().triangles);
        const double now = engine.time().realtimeSinceStartup;
        if (!switched && now > sceneShownAt + 1.0 && simMs + renderMs > kSlowFrameMs) {
            ++slowFrames;
            if (slowList.size() < kSlowFramesListed)
                slowList.push_back({{"frame", engine.time().frameCount},
                                    {"at_s", now},
                                    {"sim_ms", simMs},
                                    {"render_ms", renderMs}});
        }
        if (switched) {
            sceneShownAt = now;
            scenes.push_back({{"name", shownScene},
                              {"first_frame_ms", MsSince(kProcessStart)},
                              {"load_ms", MsSince(switchedAt)}});
            switched = false;
        }
        if (!asked && engine.scenes().isLoading()) {
            asked = true;
            loadAsked = t1;
        }
        if (engine.scenes().activeSceneName() != shownScene) {
            shownScene = engine.scenes().activeSceneName();
            switched = true;
            switchedAt = asked ? loadAsked : t1;
            asked = false;
        }
        if (engine.app().quitRequested()) break;
        const auto& time = engine.time();
        if (o.seconds && time.time + 1e-9 >= *o.seconds) break;
        // A run paused forever (time scale 0) still ends, in real time.
        if (o.seconds && time.realtimeSinceStartup > *o.seconds + 600) {
            LogInfo("game time stood still; stopping after {:.0f} s of real time",
                    time.realtimeSinceStartup);
            break;
        }
    }

    bool written = !recorder || recorder->Finish();
    if (!o.screenshot.empty() && !host->SaveScreenshot(o.screenshot.string())) {
        std::fprintf(stderr, "fifthwheel: could not write %s\n", o.screenshot.string().c_str());
        written = false;
    }
    if (!o.dumpScene.empty())
        written &= WriteFile(o.dumpScene, fp::DumpSceneJson(engine.scene()) + "\n");
    const std::string sceneName = engine.scenes().activeSceneName();
    const auto frames = engine.time().frameCount;
    engine.Quit();

    if (!o.stats.empty()) {
        nlohmann::json stats = {
            {"frames", frames},
            {"scene", sceneName},
            {"startup_ms", startupMs},
            {"sim_ms", sim.Summary()},
            {"render_ms", render.Summary()},
            {"draw_calls",
             {{"median", draws.Summary()["median"]}, {"max", draws.Summary()["max"]}}},
            {"triangles",
             {{"median", triangles.Summary()["median"]}, {"max", triangles.Summary()["max"]}}},
            {"peak_rss_mb", PeakRssMb()},
            {"scenes", scenes},
            {"slow_frames", {{"count", slowFrames}, {"first", slowList}}},
        };
        written &= WriteFile(o.stats, stats.dump(2) + "\n");
    }
    fp::ProfileDatabase::SetCurrent(nullptr);
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = ParseArgs(argc, argv, options)) return *code;
    try {
        // A profile dump never creates an engine or a host. An exception from either path becomes
        // a message and exit code 1.
        return options.profileDump ? DumpProfile(options) : Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fifthwheel: %s\n", e.what());
        return 1;
    }
}
