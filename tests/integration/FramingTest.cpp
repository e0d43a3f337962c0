// What the camera shows of the play, measured on the screen of the real scene (540x960) without
// drawing: the character keeps one size across a level, and the balloon on the rope does not hide
// him.
#include <algorithm>
#include <iterator>
#include <string>

#include "PlayRun.h"
#include "camera/FramingProbe.h"
#include "camera/SeeThroughBalloon.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "player/Ball.h"

using testing_support::Ground;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

using Framing = PlayRun;

// true: the bot plays the level; false: one tap starts play and no balloon is ever thrown.
class FramingAcrossALevel : public PlayRun, public ::testing::WithParamInterface<bool> {};

// The character stands about 2 units tall (his meshes' boxes span about 140 px on a 960 px
// screen); he must stay between these heights (px) once the opening second's framing transition
// is over: big enough to read, and never so close that the road ahead leaves the picture. The
// low end leaves room for the knock of an obstacle, which bends him over.
constexpr float kShortest = 80, kTallest = 175;
constexpr double kSettled = 1.6;  // play starts at 0.5 s; the rig's framing arrives 1 s later

// The fade's quick answer is the one the full measure gives, for shares from below none to all;
// each share keeps its own cover from frame to frame, as the fade does.
class FadeAnswers {
public:
    void ExpectAsTheMeasure() {
        Code::FramingSample s;
        const bool sampled = Code::SampleFraming(s);
        for (std::size_t i = 0; i < std::size(kShares); ++i) {
            const float share = kShares[i];
            EXPECT_EQ(covers_[i].Above(share), sampled && (s.BallOverCharacter() > share || s.BallOverCarrier() > share))
                << "share " << share << " at t " << platform::Time::timeAsDouble() << ": over the character "
                << s.BallOverCharacter() << ", over the carrier " << s.BallOverCarrier();
        }
    }

private:
    static constexpr float kShares[] = {-0.1f, 0.0f, 0.05f, 0.15f, 0.4f, 1.0f};
    Code::BallCover covers_[std::size(kShares)];
};

TEST_P(FramingAcrossALevel, TheCharacterKeepsOneSizeOnScreenWalkingChargingAndInsideABase) {
    FadeAnswers fade;  // every frame, the balloon's fade decides as the full measure would
    const bool bot = GetParam();
    options.level = 1;  // level 2: its base holds the character while he throws at it
    options.autoplay = bot;
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    if (!bot) Tap(0.5f, 0.25f);
    bool walked = false, charged = false, waited = false;
    float shortest = 1e9f, tallest = 0;
    std::string worst;
    RunUntilThat(
        [&] {
            fade.ExpectAsTheMeasure();
            Code::FramingSample s;
            if (platform::Time::timeAsDouble() < kSettled || !Code::SampleFraming(s) || !s.playing)
                return EndIndex() >= 0;
            EXPECT_TRUE(s.characterSeen) << "the character left the screen at t " << platform::Time::timeAsDouble();
            if (!s.characterSeen) return true;
            const float h = s.character.height();
            (s.charging ? charged : s.waiting ? waited : walked) = true;
            if (h < shortest || h > tallest)
                worst = std::string(s.charging ? "charging" : s.waiting ? "waiting" : "walking") + " at t " +
                        std::to_string(platform::Time::timeAsDouble());
            shortest = std::min(shortest, h);
            tallest = std::max(tallest, h);
            return EndIndex() >= 0;
        },
        90);
    EXPECT_TRUE(walked);
    EXPECT_TRUE(waited) << "the run never reached a base";
    if (bot) {
        EXPECT_TRUE(charged) << "the bot never charged a balloon";
    }
    EXPECT_GE(shortest, kShortest) << "last extreme: " << worst;
    EXPECT_LE(tallest, kTallest) << "last extreme: " << worst;
}

INSTANTIATE_TEST_SUITE_P(BotAndIdlePlayer, FramingAcrossALevel, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TheBot" : "NeverThrowing");
                         });

// The balloon is held on the line from the camera to the character's chest, then beside him,
// then in front again and thrown: see-through only while it hides him, solid again once thrown.
TEST_F(Framing, ABalloonThatHidesTheCharacterTurnsSeeThroughAndAThrownOneIsSolid) {
    UseLevel(json::array({Ground(200)}));
    BootAndPlay();
    RunFor(1.2);
    Hold();
    Frames(2);
    platform::Ref<Code::Ball> ball(Code::HangingBall());
    ASSERT_TRUE(ball) << "the press hung a balloon on the rope";
    auto* seeThrough = app->scene().FindFirstObjectOfType<Code::SeeThroughBalloon>();
    ASSERT_NE(seeThrough, nullptr) << "the camera rig fades a balloon that hides the character";
    platform::MeshRenderer* body = ball->GetComponentInChildren<platform::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const platform::Camera* cam = platform::Camera::main();
    FadeAnswers fade;

    auto holdBallAt = [&](auto where, double seconds) {
        double until = platform::Time::timeAsDouble() + seconds;
        while (platform::Time::timeAsDouble() + 1e-9 < until) {
            // Placed and stilled every frame, so the rope's pull moves it only within one step.
            ball->transform().setPosition(where());
            ball->rb->setVelocity(platform::Vector3::zero());
            Frames(1);
            fade.ExpectAsTheMeasure();
        }
    };
    auto inFront = [&] {
        platform::Vector3 chest = Player().transform().position() + platform::Vector3{0, 1.1f, 0};
        return platform::Vector3::Lerp(cam->transform().position(), chest, 0.75f);
    };
    auto aside = [&] { return Player().transform().position() + platform::Vector3{2.5f, 1, 0}; };

    holdBallAt(inFront, 0.4);
    Code::FramingSample s;
    ASSERT_TRUE(Code::SampleFraming(s));
    ASSERT_GT(s.BallOverCharacter(), seeThrough->coverToFade) << "the setup hides the character";
    EXPECT_NEAR(body->color.a, seeThrough->seeThroughAlpha, 1e-3f);
    EXPECT_NEAR(seeThrough->Opacity(), seeThrough->seeThroughAlpha, 1e-3f);

    holdBallAt(aside, 0.4);
    EXPECT_FLOAT_EQ(body->color.a, 1.0f) << "out of the way it is solid again";

    holdBallAt(inFront, 0.4);
    Code::SampleFraming(s);
    ASSERT_LT(body->color.a, 1.0f);
    Lift();
    Frames(2);
    ASSERT_TRUE(ball) << "the thrown balloon still flies";
    EXPECT_FLOAT_EQ(body->color.a, 1.0f) << "a thrown balloon is solid at once";
}

}  // namespace
