// Frame cost of the renderer offscreen under Mesa's software GL, glFinish included in every frame:
//   BM_ClearAndTriangle   the floor: a clear and one small triangle at the phone's 540x960
//   BM_RenderLevelFrame   a level-sized scene at 540x960: median, p99, draw calls, and the median
//                         as a multiple of the floor measured just before in the same process;
//                         smooth:1 adds the (optional) edge smoothing, to show what it costs
//   BM_OffscreenSwapMemory  resident memory after 60 and 600 off-screen frames swapped unpaced
//   BM_GatherFrame/copies:N/asleep:A  the CPU side alone (no GL): gathering the level frame's
//                         meshes and blob shadows and building its UI, with N more copies of the
//                         level's content far down the lane, out of view, laid as pieces of a
//                         level: the cost should follow what is in view, not what exists.
//                         asleep:1 lets the far pieces doze off as in the game; asleep:0 keeps
//                         them awake
//   BM_RenderScreen/...   the real game's menu, play and end screens at 1080x1920 (the game runs
//                         headless to that moment, then its scene is drawn again and again): fps
// Every timed case also prints cpu_ms, the CPU time of all threads per frame: the work itself,
// which moves less than the wall figures with the load of a shared machine.
// Set BT_RENDER_BENCH_PNG=/path/frame.png to also save the level frame it draws.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/MirelEvents.h"
#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/app/Screenshot.h"
#include "platform/app/Trace.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/app/Window.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Vicinity.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kPhoneWidth = 1080, kPhoneHeight = 1920;

double floorMedianMs = 0;  // BM_ClearAndTriangle's, for the level frame's ratio

// Times `frame` (then glFinish) once per benchmark iteration; sets median_ms and p99_ms, returns the median.
// The process's CPU time in ms, over all its threads (the software GL's rasteriser threads too).
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Also sets cpu_ms: the CPU time of all threads per frame, the work a frame takes whatever else
// the machine is busy with (the wall figures move with the load of a shared machine), and
// submit_ms: the median time until the frame's calls return, before the wait for the rasteriser.
template <class F>
double TimeFrames(benchmark::State& state, F&& frame) {
    std::vector<double> ms, submit;
    double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        auto handed = std::chrono::steady_clock::now();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        submit.push_back(std::chrono::duration<double, std::milli>(handed - start).count());
    }
    if (ms.empty()) return 0;
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(ms.size());
    std::sort(submit.begin(), submit.end());
    state.counters["submit_ms"] = submit[submit.size() / 2];
    std::sort(ms.begin(), ms.end());
    double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    return median;
}

MeshRenderer* Piece(Scene& s, Transform* parent, PrimitiveMesh mesh, Vector3 pos, Vector3 scale, Color color,
                    bool shadow = false) {
    SceneObject* o = s.CreateObject("Piece", parent);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    r->castShadow = shadow;
    return r;
}

// A character of primitives: body, head, arms; about 1.8 units tall.
Transform* Character(Scene& s, Vector3 at, Color body, Color head) {
    SceneObject* root = s.CreateObject("Character");
    root->transform().setPosition(at);
    Transform* t = &root->transform();
    Piece(s, t, PrimitiveMesh::Capsule, {0, 0.75f, 0}, {0.6f, 0.45f, 0.45f}, body, true);
    Piece(s, t, PrimitiveMesh::Sphere, {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, head, true);
    Piece(s, t, PrimitiveMesh::Capsule, {-0.42f, 0.85f, 0}, {0.16f, 0.32f, 0.16f}, body);
    Piece(s, t, PrimitiveMesh::Capsule, {0.42f, 0.85f, 0}, {0.16f, 0.32f, 0.16f}, body);
    return t;
}

SceneObject* UiBox(Scene& s, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* o = s.CreateObject("Ui", parent);
    o->AddComponent<RectLayout>()->Place(anchor, position, size);
    return o;
}

// A level as the game builds them: pastel ground strips, pickups, obstacles, enemies with
// guards, the player with a hanging ball on its rope, the carrier's balls, the finish arch, a
// burst of confetti, and the in-game display.
void BuildLevel(Scene& s) {
    SceneObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 7.5f, -9});
    cam->transform().setEulerAngles({34, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 55;
    SceneObject* sun = s.CreateObject("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    const Color strips[] = {{0.56f, 0.86f, 0.62f, 1}, {0.68f, 0.92f, 0.70f, 1}};
    for (int i = -3; i < 30; ++i)
        Piece(s, nullptr, PrimitiveMesh::Cube, {0, -0.25f, i * 4.0f}, {8, 0.5f, 4}, strips[(i + 4) % 2]);
    for (int side : {-1, 1})
        for (int i = -3; i < 30; ++i)
            Piece(s, nullptr, PrimitiveMesh::Cube, {side * 4.3f, 0.2f, i * 4.0f}, {0.6f, 0.9f, 4}, {1.0f, 0.86f, 0.72f, 1});
    const Color balloon[] = {{1.0f, 0.36f, 0.42f, 1}, {0.35f, 0.70f, 1.0f, 1}, {1.0f, 0.80f, 0.25f, 1}, {0.55f, 0.85f, 0.40f, 1}};
    for (int i = 0; i < 40; ++i)
        Piece(s, nullptr, PrimitiveMesh::Sphere, {(i % 5) * 1.4f - 2.8f, 0.35f, 12.0f + (i / 5) * 6.0f}, {0.7f, 0.7f, 0.7f},
              balloon[i % 4], true);
    for (int i = 0; i < 10; ++i)
        Piece(s, nullptr, PrimitiveMesh::Cube, {(i % 3) * 2.5f - 2.5f, 0.75f, 20.0f + i * 9.0f}, {1.5f, 1.5f, 1.5f},
              {0.72f, 0.62f, 0.95f, 1});
    for (int i = 0; i < 4; ++i) {
        Transform* enemy = Character(s, {(i % 2) * 3.0f - 1.5f, 0, 30.0f + i * 18.0f}, {0.95f, 0.35f, 0.30f, 1}, {1.0f, 0.80f, 0.65f, 1});
        Piece(s, enemy, PrimitiveMesh::Cube, {0, 0.8f, -0.4f}, {0.9f, 1.0f, 0.15f}, {0.55f, 0.60f, 0.70f, 1});
    }
    Transform* player = Character(s, {0, 0, 0}, {0.30f, 0.55f, 1.0f, 1}, {1.0f, 0.82f, 0.68f, 1});
    MeshRenderer* ball = Piece(s, nullptr, PrimitiveMesh::Sphere, {0.6f, 1.4f, -1.6f}, {0.9f, 0.9f, 0.9f}, balloon[0], true);
    SceneObject* rope = s.CreateObject("Rope");
    auto* line = rope->AddComponent<LineRenderer>();
    line->positions = {player->position() + Vector3{0.42f, 0.9f, 0}, ball->transform().position()};
    line->width = 0.05f;
    line->color = {0.25f, 0.25f, 0.35f, 1};
    for (int i = 0; i < 5; ++i)
        Piece(s, nullptr, PrimitiveMesh::Sphere, {-0.3f + (i % 2) * 0.6f, 0.3f + (i / 2) * 0.45f, -2.6f}, {0.5f, 0.5f, 0.5f},
              balloon[(i + 1) % 4], true);
    for (int side : {-1, 1})
        Piece(s, nullptr, PrimitiveMesh::Cylinder, {side * 3.5f, 2.0f, 116}, {0.5f, 2.0f, 0.5f}, {1, 1, 1, 1});
    Piece(s, nullptr, PrimitiveMesh::Cube, {0, 4.2f, 116}, {7.6f, 0.6f, 0.6f}, {1.0f, 0.45f, 0.55f, 1});
    Piece(s, nullptr, PrimitiveMesh::Cone, {2.5f, 0.5f, 8}, {1, 1, 1}, {1.0f, 0.65f, 0.3f, 1});

    SceneObject* burst = s.CreateObject("Confetti");
    burst->transform().setPosition({0, 2.5f, 6});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->count = 60;
    particles->palette = {balloon[0], balloon[1], balloon[2], balloon[3]};
    particles->destroyOnFinish = false;
    particles->Play();
    particles->Simulate(0.25f);

    SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* count = s.CreateObject("BallCount", &player->transform());
    count->transform().setLocalPosition({0, 2.3f, -2.6f});
    auto* countText = count->AddComponent<Text>();
    countText->worldSpace = true;
    countText->fontSize = 90;
    countText->SetText("5");
    SceneObject* title = UiBox(s, &canvas->transform(), {0.5f, 1}, {0, -220}, {800, 160});
    auto* titleText = title->AddComponent<Text>();
    titleText->fontSize = 110;
    titleText->SetText("LEVEL 1");
    SceneObject* button = UiBox(s, &canvas->transform(), {0.5f, 0}, {0, 260}, {560, 170});
    button->AddComponent<Image>()->setColor({0.33f, 0.63f, 1.0f, 1});
    SceneObject* label = UiBox(s, &button->transform(), {0.5f, 0.5f}, {0, 0}, {560, 170});
    auto* labelText = label->AddComponent<Text>();
    labelText->fontSize = 72;
    labelText->SetText("TAP TO PLAY");
}

const char* const kFloorVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float(gl_VertexID == 1), float(gl_VertexID == 2)) * 0.2;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* const kFloorFragment = R"(#version 300 es
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.4, 0.2, 1.0); }
)";

// What any frame costs in this window before it draws anything of the game.
void BM_ClearAndTriangle(benchmark::State& state) {
    Window window;
    if (!window.Open(kWidth, kHeight, true)) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    GlProgram program;
    if (!program.Build("floor", kFloorVertex, kFloorFragment)) {
        state.SkipWithError("floor shader failed");
        return;
    }
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    auto frame = [&] {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.5f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        program.Use();
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    frame();
    glFinish();
    floorMedianMs = TimeFrames(state, frame);
    glDeleteVertexArrays(1, &vao);
}
BENCHMARK(BM_ClearAndTriangle)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_RenderLevelFrame(benchmark::State& state) {
    Window window;
    if (!window.Open(kWidth, kHeight, true)) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    Camera::SetScreenSize(kWidth, kHeight);
    RendererOptions options;
    options.smoothEdges = state.range(0) != 0;
    Renderer renderer(options);
    if (!renderer.Init()) {
        state.SkipWithError("renderer failed to start");
        return;
    }
    Scene scene;
    Scene::SetActive(&scene);
    BuildLevel(scene);
    Camera* camera = Camera::main();
    renderer.Render(scene, camera);  // warm-up: first-use costs of the driver
    glFinish();
    if (const char* png = std::getenv("BT_RENDER_BENCH_PNG")) WriteFramePng(png, kWidth, kHeight);

    double median = TimeFrames(state, [&] { renderer.Render(scene, camera); });
    if (floorMedianMs > 0) state.counters["x_floor"] = median / floorMedianMs;
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    Scene::SetActive(nullptr);
}
// smooth:0 is the game's frame; smooth:1 the same with the edge-smoothing pass, for its cost.
BENCHMARK(BM_RenderLevelFrame)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Resident memory of this process in MB (from /proc).
double ResidentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Off-screen frames handed over as fast as they are made, as a screenshot run does: the memory
// the process holds after 60 and after 600 of them (it must not grow with the frames).
void BM_OffscreenSwapMemory(benchmark::State& state) {
    Window window;
    if (!window.Open(kWidth, kHeight, true)) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    Camera::SetScreenSize(kWidth, kHeight);
    Renderer renderer;
    if (!renderer.Init()) {
        state.SkipWithError("renderer failed to start");
        return;
    }
    Scene scene;
    Scene::SetActive(&scene);
    BuildLevel(scene);
    double after60 = 0, after600 = 0;
    for (auto _ : state) {
        for (int frame = 1; frame <= 600; ++frame) {
            renderer.Render(scene, Camera::main());
            window.Swap();
            if (frame == 60) after60 = ResidentMb();
        }
        after600 = ResidentMb();
    }
    state.counters["rss_mb_after_60"] = after60;
    state.counters["rss_mb_after_600"] = after600;
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_OffscreenSwapMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Copies of a stretch of lane far ahead of the camera, out of view: ground, balloons that cast
// shadows, blocks, and characters with a world-space count over them. Each copy is laid as the
// level loader lays a level: its pieces are the children of one object, each a dormant unit.
void BuildFarContent(Scene& s, int copies) {
    const Color strip{0.56f, 0.86f, 0.62f, 1}, balloon{1.0f, 0.36f, 0.42f, 1};
    for (int k = 0; k < copies; ++k) {
        SceneObject* root = s.CreateObject("Far");
        root->transform().setPosition({0, 0, 400.0f + k * 140.0f});
        Transform* t = &root->transform();
        for (int i = 0; i < 33; ++i) Piece(s, t, PrimitiveMesh::Cube, {0, -0.25f, i * 4.0f}, {8, 0.5f, 4}, strip);
        for (int i = 0; i < 40; ++i)
            Piece(s, t, PrimitiveMesh::Sphere, {(i % 5) * 1.4f - 2.8f, 0.35f, (i / 5) * 6.0f}, {0.7f, 0.7f, 0.7f}, balloon, true);
        for (int i = 0; i < 10; ++i)
            Piece(s, t, PrimitiveMesh::Cube, {(i % 3) * 2.5f - 2.5f, 0.75f, i * 9.0f}, {1.5f, 1.5f, 1.5f}, strip);
        for (int i = 0; i < 4; ++i) {
            Transform* enemy = Character(s, {(i % 2) * 3.0f - 1.5f, 0, 400.0f + k * 140.0f + i * 18.0f}, balloon, strip);
            enemy->SetParent(t, true);
            SceneObject* label = s.CreateObject("Count", enemy);
            label->transform().setLocalPosition({0, 2.3f, 0});
            auto* text = label->AddComponent<Text>();
            text->worldSpace = true;
            text->SetText("3");
        }
        s.AddDormantUnits(*root);
    }
}

// asleep:1 is the game's case: the character's play area reaches what the camera can show (as
// PlayArea sets it, with the game's far plane) and the far pieces doze off. asleep:0 keeps them
// all awake, for what awake content out of view still costs.
void BM_GatherFrame(benchmark::State& state) {
    Camera::SetScreenSize(kWidth, kHeight);
    Scene scene;
    Scene::SetActive(&scene);
    BuildLevel(scene);
    BuildFarContent(scene, static_cast<int>(state.range(0)));
    Camera& camera = *Camera::main();
    camera.farClipPlane = 400;  // the game's camera rig
    if (state.range(1) != 0) {
        const float up = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad), side = up * camera.aspect();
        const Vector3 player{0, 0, 0};
        Vicinity::Set(player, camera.farClipPlane * std::sqrt(1 + up * up + side * side) +
                                  Vector3::Distance(camera.transform().position(), player));
        scene.RunLateUpdate();  // the frame's end, where far pieces doze off
    }
    RenderView view = MakeRenderView(camera, kWidth, kHeight);
    RenderQueue queue;
    UiRenderer ui;  // no font: texts are laid out by nothing, the walk for them still runs
    for (auto _ : state) {
        queue.Collect(scene, view);
        ui.Build(scene, &view, kWidth, kHeight);
        benchmark::DoNotOptimize(ui.vertices().data());
    }
    std::size_t drawn = queue.transparent.size();
    for (const auto& slot : queue.opaque) drawn += slot.size();
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["dormant"] = static_cast<double>(scene.dormantUnitCount());
    state.counters["meshes"] = static_cast<double>(drawn);
    state.counters["shadows"] = static_cast<double>(queue.shadows.size());
    state.counters["ui_quads"] = static_cast<double>(ui.vertices().size() / 4);
    Vicinity::Clear();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_GatherFrame)
    ->ArgNames({"copies", "asleep"})
    ->Args({0, 1})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMicrosecond);

enum class Screen { Menu, Play, End };

// Plays the real game headless at the phone's size up to the screen asked for; false when it
// never got there.
bool PlayTo(Screen screen, platform::Application& app, bool& ended, double& endedAt) {
    if (!app.Start()) return false;
    const double frame = 1.0 / 60.0;
    auto runUntil = [&](double t) {
        while (Time::timeAsDouble() + 1e-9 < t) app.Frame(frame);
    };
    switch (screen) {
        case Screen::Menu: runUntil(0.6); return true;  // after the fade-in
        case Screen::Play: runUntil(6); return true;    // the bot walking and throwing
        case Screen::End:
            while (!ended && Time::timeAsDouble() < 120) app.Frame(frame);
            if (!ended) return false;
            runUntil(endedAt + 1.58);  // the end screen with its stars up
            return true;
    }
    return false;
}

void BM_RenderScreen(benchmark::State& state, Screen screen) {
    namespace fs = std::filesystem;
    fs::path work = fs::temp_directory_path() / ("render_bench_" + std::to_string(::getpid()));
    fs::remove_all(work);
    Options o;
    o.headless = true;
    o.autoplay = screen != Screen::Menu;
    o.assets = BT_ASSETS_DIR;
    o.saveDir = (work / "save").string();
    o.seed = 1;
    o.width = kPhoneWidth;
    o.height = kPhoneHeight;
    o.narrate = false;
    Mirel::MirelEvents::gameState = GameState::Boot;
    Mirel::MirelEvents::endGame = false;
    bool ended = false;
    double endedAt = 0;
    Trace::AddListener([&](const nlohmann::json& r) {
        if (!ended && r.value("kind", "") == "event" && r.value("name", "") == "EndGame") {
            ended = true;
            endedAt = r.value("t", 0.0);
        }
    });
    {
        game::GameSession session(1, o.autoplay, false);
        Application app(o, session.Hooks());
        if (!PlayTo(screen, app, ended, endedAt)) {
            state.SkipWithError("the game never reached that screen");
        } else {
            Window window;
            if (!window.Open(kPhoneWidth, kPhoneHeight, true)) {
                state.SkipWithError("no GL ES 3.0 context");
            } else {
                Renderer renderer;
                if (!renderer.Init()) {
                    state.SkipWithError("renderer failed to start");
                } else {
                    renderer.Render(app.scene(), Camera::main());
                    glFinish();
                    double median = TimeFrames(state, [&] { renderer.Render(app.scene(), Camera::main()); });
                    state.counters["fps"] = median > 0 ? 1000.0 / median : 0;
                    state.counters["draw_calls"] = renderer.drawCalls();
                }
            }
        }
        app.Stop();
    }
    Trace::ClearListeners();
    fs::remove_all(work);
}
BENCHMARK_CAPTURE(BM_RenderScreen, menu, Screen::Menu)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderScreen, play, Screen::Play)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderScreen, end, Screen::End)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
