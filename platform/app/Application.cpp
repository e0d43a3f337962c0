#include "platform/app/Application.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app/AppEvents.h"
#include "platform/app/DeviceHaptics.h"
#include "platform/app/Screenshot.h"
#include "platform/app/Trace.h"
#include "platform/app/Window.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/services/Analytics.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/SaveStore.h"
#include "platform/touch/Touch.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// Unscaled seconds a --seconds run may stall past its length (paused, game time standing still),
// and the length of a run that nothing else stops when the game gives no end of its own.
constexpr double kIdleRunLimit = 600;

}  // namespace

Application::Application(Options options, GameHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)), scene_(std::make_unique<Scene>()) {}

Application::~Application() {
    // A run torn down without Stop (an embedder, a test starting over) still ends with its
    // saves on the disk, never with one landing in a folder its owner has moved on from.
    SaveStore::Main().Flush();
    Audio::Main().Close();
    haptics_.reset();
    renderer_.reset();
    window_.reset();
    if (Scene::Active() == scene_.get()) Scene::SetActive(nullptr);
    Tweens::Main().Clear();
    scene_.reset();
    Trace::ClearListeners();
    Trace::SetOutput(nullptr);
    Text::OnTextChanged.Unsubscribe(this);
    Panel::OnActiveChanged.Unsubscribe(this);
    AppEvents::OnFocusLost.Unsubscribe(this);
    Analytics::ClearListeners();
}

bool Application::ClickButton(const std::string& objectName) {
    Scene* scene = Scene::Active();
    if (!scene) return false;
    for (Button* b : scene->FindObjectsOfType<Button>())
        if (b->gameObject().name == objectName) {
            EventSystem::Main().Click(*b);
            return true;
        }
    return false;
}

int Application::Run() {
    if (options_.help) {
        std::cout << Usage();
        return 0;
    }
    if (options_.validate) {
        Resources::SetRoot(options_.assets);
        if (hooks_.registerTypes) hooks_.registerTypes(Registry::Global());
        std::vector<std::string> faults = CheckContent();
        for (const auto& f : faults) std::cerr << "bad content: " << f << '\n';
        if (!faults.empty()) {
            std::cerr << faults.size() << " fault(s) in " << options_.assets << '\n';
            return 3;
        }
        std::cout << "content OK: " << options_.assets << '\n';
        return 0;
    }
    if (!options_.script.empty()) {
        try {
            script_ = Script::Load(options_.script);
        } catch (const std::invalid_argument& e) {
            std::cerr << "bad script: " << e.what() << '\n';
            return 2;
        }
    }
    int code = 0;
    try {
        if (!Start()) return 3;
        if (!options_.headless || !options_.screenshot.empty()) OpenDisplay();
        if (!OpenSound()) return 1;
        lastFrameAt_ = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
        if (window_ && !window_->offscreen()) {
            // A page: the browser calls each frame from its own loop (requestAnimationFrame);
            // main returns to it here and this object lives on with the page.
            emscripten_set_main_loop_arg([](void* app) { static_cast<Application*>(app)->BrowserFrame(); }, this, 0, 1);
        }
#endif
        while (LoopOnce()) {
        }
    } catch (const ContentError& e) {
        std::cerr << "bad content: " << e.what() << '\n';
        return 3;
    }
    // What the run was asked to do and did not: said on stderr (and in the summary), exit 1.
    for (const auto& s : Shortfalls()) {
        std::cerr << "balloon_toss: " << s << '\n';
        code = 1;
    }
    if (!Audio::Main().Close()) {
        std::cerr << "cannot write the sound file " << options_.audioOut << '\n';
        code = 1;
    }
    return code;
}

bool Application::OpenSound() {
    if (!options_.audioOut.empty()) {
        std::string error;
        if (!Audio::Main().OpenFile(options_.audioOut, error)) {
            std::cerr << "balloon_toss: " << error << '\n';
            return false;
        }
        return true;
    }
    // Only a game someone watches is heard: headless and screenshot runs stay quiet.
    if (window_ && !window_->offscreen()) Audio::Main().OpenDevice();
    return true;
}

bool Application::LoopOnce() {
    if (ShouldStop()) {
        Stop();
        return false;
    }
    double dt = 1.0 / options_.fps;
    if (window_ && !window_->offscreen()) {
        // A window plays in real time; a long stall (a drag of the window) is not replayed.
        auto now = std::chrono::steady_clock::now();
        dt = std::min(std::chrono::duration<double>(now - lastFrameAt_).count(), 0.1);
        lastFrameAt_ = now;
    }
    Frame(dt);
    return true;
}

#ifdef __EMSCRIPTEN__
void Application::BrowserFrame() {
    int code = -1;
    try {
        if (!LoopOnce()) code = 0;
    } catch (const ContentError& e) {
        std::cerr << "bad content: " << e.what() << '\n';
        code = 3;
    }
    if (code < 0) return;
    // The run is over (its summary is out): the page shows the last frame and hears the code.
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}
#endif

std::vector<std::string> Application::Shortfalls() const {
    std::vector<std::string> out;
    if (!options_.screenshot.empty()) {
        if (!screenshotFailure_.empty()) {
            out.push_back(screenshotFailure_);
        } else if (!screenshotTaken_) {
            char at[64];
            std::snprintf(at, sizeof at, "%g s, before the screenshot time %g s", Time::timeAsDouble(),
                          options_.screenshotAt.value_or(0));
            out.push_back(renderer_ ? "the run ended at " + std::string(at) + "; no screenshot was written to " + options_.screenshot
                                    : "no screenshot was written to " + options_.screenshot + ": nothing could be drawn here");
        }
    }
    if (hooks_.shortfall) {
        std::string s = hooks_.shortfall();
        if (!s.empty()) out.push_back(std::move(s));
    }
    return out;
}

bool Application::Start() {
    Time::Reset();
    Resources::SetRoot(options_.assets);
    if (hooks_.registerTypes) hooks_.registerTypes(Registry::Global());
    if (options_.seed) Random::InitState(*options_.seed);

    auto traceLog = [](const LogEntry& e) {
        nlohmann::json f = {{"level", ToString(e.level)}, {"message", e.message}};
        if (!e.context.empty()) f["context"] = e.context;
        Trace::Emit("log", std::move(f));
    };
    if (options_.trace) {
        Trace::SetOutput(&std::cout);
        Log::SetSink(traceLog);
    } else {
        // Warnings and errors go to stderr, and to the trace's listeners (tests fail on them).
        Log::SetSink(
            [traceLog](const LogEntry& e) {
                if (e.level == LogLevel::Info) return;
                Log::PrintToStderr(e);
                traceLog(e);
            },
            LogLevel::Warning);
        if (options_.narrate)
            for (const char* kind : {"level", "event", "analytics", "summary"})
                Trace::AddListener(kind, [this](const nlohmann::json& r) { Narrate(r); });
    }
    Analytics::AddListener([](const nlohmann::json& report) { Trace::Emit("analytics", report); },
                           [](std::string_view) { return Trace::Heard("analytics"); });

    std::filesystem::path saveDir = options_.saveDir.empty() ? SaveStore::DefaultFolder() : std::filesystem::path(options_.saveDir);
    SaveStore::Main().Open(saveDir);
    // The program may be stopped for good while in the background: the saves go to the disk first.
    AppEvents::OnFocusLost.Subscribe(this, [] { SaveStore::Main().Flush(); });
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(saveDir));

    MainThreadQueue::Main().BindToCurrentThread();
    PhysicsWorld::Main().Reset();
    Touch::Reset();
    Touch::SetScreenSize(options_.width, options_.height);
    Canvas::SetScreenSize(options_.width, options_.height);
    Camera::SetScreenSize(options_.width, options_.height);
    EventSystem::Main().Attach();
    Text::OnTextChanged.Subscribe(this, [](const Text& t) { Trace::UiText(t.gameObject().name, t.text()); });
    Panel::OnActiveChanged.Subscribe(this, [](const Panel& p, bool shown) { Trace::UiActive(p.gameObject().name, shown); });

    // Bad data stops the program before play rather than in the middle of a level.
    std::vector<std::string> faults = CheckContent();
    if (!faults.empty()) {
        for (const auto& f : faults) std::cerr << "bad content: " << f << '\n';
        return false;
    }
    if (hooks_.beforeBoot) hooks_.beforeBoot(options_);
    Scene::SetActive(scene_.get());
    try {
        LoadMainScene();
    } catch (const ContentError& e) {
        std::cerr << "bad content: " << e.what() << '\n';
        return false;
    }
    started_ = true;
    return true;
}

void Application::LoadMainScene() { LoadSceneFile(*scene_, hooks_.mainScene); }

bool Application::OpenDisplay() {
    bool screenshotOnly = !options_.screenshot.empty() && options_.headless;
    bool offscreen = screenshotOnly || !Window::DisplayAvailable();
    if (offscreen && options_.screenshot.empty()) {
        std::cout << "No display found: playing headless.\n";
        return false;
    }
    window_ = std::make_unique<Window>();
    if (!window_->Open(options_.width, options_.height, offscreen)) {
        std::cerr << "cannot open a window; playing headless\n";
        window_.reset();
        return false;
    }
    window_->SetEscapeHandler([this] {
        if (onEscape_) onEscape_();
    });
    if (!window_->offscreen()) {
        haptics_ = std::make_unique<DeviceHaptics>();
        haptics_->Open();
    }
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init()) {
        std::cerr << "cannot start the renderer; playing headless\n";
        renderer_.reset();
        window_.reset();
        return false;
    }
    return true;
}

void Application::RenderFrame() {
    if (!renderer_) return;
    renderer_->Render(*scene_, Camera::main());
    if (!options_.screenshot.empty() && !screenshotTaken_ && options_.screenshotAt &&
        Time::timeAsDouble() + 1e-9 >= *options_.screenshotAt) {
        screenshotTaken_ = true;
        if (!WriteFramePng(options_.screenshot, window_->width(), window_->height()))
            screenshotFailure_ = "cannot write the screenshot " + options_.screenshot;
    }
    window_->Swap();
    if (!window_->offscreen()) window_->WaitForNextFrame();
}

void Application::Frame(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    Tweens::Main().BeginFrame();
    if (window_ && !window_->PollEvents()) quit_ = true;
    if (hooks_.beforeFrame) hooks_.beforeFrame();
    if (script_) script_->ApplyDue(Time::timeAsDouble(), &Application::ClickButton);
    try {
        Touch::Update();
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        // A failing finger handler stops that finger's event, not the frame.
        Log::Error(std::string(e.what()) + " [in a finger event]");
    }

    fixedAccumulator_ += Time::deltaTime();
    const double fixed = Time::fixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + 1e-6 >= fixed && steps < Time::kMaxFixedStepsPerFrame) {
        Time::BeginFixedStep();
        scene_->RunFixedUpdate();
        PhysicsWorld::Main().Step(*scene_, static_cast<float>(fixed));
        for (auto& hook : fixedStepHooks_) hook();
        Time::EndFixedStep();
        fixedAccumulator_ -= fixed;
        ++steps;
    }
    if (steps == Time::kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;

    scene_->RunStartAndUpdate();
    MainThreadQueue::Main().Drain();
    Tweens::Main().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    scene_->RunLateUpdate();
    RenderFrame();
    for (auto& hook : renderHooks_) hook();
    Audio::Main().Advance(unscaledDelta);

    scene_->FlushDestroyed();
    if (scene_->TakeReloadRequest()) {
        // A reload starts the level afresh: nothing of the old scene may run on.
        Tweens::Main().Clear();
        EventSystem::Main().Reset();
        scene_->Clear();
        PhysicsWorld::Main().Reset();
        LoadMainScene();
    }
    SaveStore::Main().Poll();  // what the writer thread's saves did, said on this thread
}

void Application::Stop() {
    if (!started_) return;
    started_ = false;
    SaveStore::Main().Flush();  // the run ends with its saves on the disk
    nlohmann::json fields = {{"frames", Time::frameCount()}};
    if (hooks_.summary) {
        nlohmann::json game = hooks_.summary();
        for (auto& [k, v] : game.items()) fields[k] = v;
    }
    // What the run was asked to do and did not: the exit code says so too.
    if (std::vector<std::string> s = Shortfalls(); !s.empty()) fields["shortfall"] = s;
    Trace::Emit("summary", fields);
}

bool Application::ShouldStop() const {
    if (quit_) return true;
    // A screenshot run ends with its picture, in a window too.
    if (screenshotTaken_) return true;
    const bool window = window_ && !window_->offscreen();
    if (window && !options_.frames && !options_.seconds) return false;  // play until closed
    if (options_.frames) return Time::frameCount() >= *options_.frames;
    if (options_.seconds) {
        // Game time stands still while paused: a run that pauses and never resumes still ends.
        if (!window && Time::unscaledTime() >= kIdleRunLimit + *options_.seconds) return true;
        return Time::timeAsDouble() + 1e-9 >= *options_.seconds;
    }
    // The game says when it is done, and when an attempt is stuck (paused or not): as many
    // attempts as asked are played, however long they take.
    if (hooks_.finished) return hooks_.finished();
    return Time::unscaledTime() >= kIdleRunLimit;
}

void Application::Narrate(const nlohmann::json& r) {
    const std::string kind = r.value("kind", "");
    auto t = [&] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "[%7.2fs] ", r.value("t", 0.0));
        return std::string(buf);
    };
    if (kind == "level") {
        std::cout << t() << "Level " << r["levelNo"].get<long>() + 1 << " loaded (template \""
                  << r["name"].get<std::string>() << "\", list entry " << r["index"] << ")\n";
    } else if (kind == "event") {
        const std::string name = r.value("name", "");
        if (name == "StartGame") std::cout << t() << "Play started\n";
        else if (name == "EndGame") std::cout << t() << (r.value("state", false) ? "Level won\n" : "Level lost\n");
        else if (name == "NextLevel") std::cout << t() << "Next level chosen\n";
        else if (name == "RestartGame") std::cout << t() << "Retry chosen\n";
    } else if (kind == "analytics") {
        std::cout << t() << "Reported: " << r.value("report", "") << " " << r.value("level", "")
                  << (r.value("report", "") == "finished" ? (r.value("won", false) ? " (won)" : " (lost)") : "") << '\n';
    } else if (kind == "summary") {
        std::cout << t() << "Run over after " << r["frames"] << " frames";
        if (r.contains("outcome")) std::cout << ", outcome " << r["outcome"].get<std::string>();
        if (r.contains("levelNo")) std::cout << ", level number " << r["levelNo"];
        if (r.contains("balls")) std::cout << ", " << r["balls"] << " balls carried";
        std::cout << '\n';
    }
}

std::vector<std::string> Application::CheckContent() {
    std::vector<std::string> faults;
    Scene scratch;  // templates are built here without any moment running, then freed
    std::error_code ec;
    std::filesystem::path root = Resources::Root();
    if (!std::filesystem::is_directory(root, ec)) return {root.string() + ": the assets folder does not exist"};
    // Each file is checked once for what it says itself; a template nested in another is
    // checked on its own file, and in the files using it only for what they add.
    const std::vector<std::string> files = Resources::AllDataFiles();
    // A fault in a template other files use may still stop their check too: it is said once.
    auto say = [&faults](std::string f) {
        if (std::find(faults.begin(), faults.end(), f) == faults.end()) faults.push_back(std::move(f));
    };
    for (const std::string& resource : files) {
        try {
            CheckDataFile(scratch, resource, files);
        } catch (const ContentError& e) {
            say(e.what());
        } catch (const std::exception& e) {
            say(Resources::FileFor(resource).string() + ": " + e.what());
        }
    }
    if (hooks_.checkContent) {
        try {
            for (auto& m : hooks_.checkContent()) faults.push_back(m);
        } catch (const ContentError& e) {
            say(e.what());  // usually a file the scan above already named
        }
    }
    return faults;
}

}  // namespace platform
