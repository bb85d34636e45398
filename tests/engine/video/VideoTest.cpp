/*
 * Tests video playback from the decoder up to pixels in a window, all with one short clip that
 * turns from red to blue halfway, so a colour tells which part is showing. The decoder tests read
 * the clip directly. The full-screen tests copy it into the test world's videos folder, start it
 * by name and move the world's clock by hand, then look at the recorded paint calls, audio events
 * or log lines. The last test draws through the real renderer and is skipped when there is none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/render/RecordingUiPainter.h"
#include "engine/render/UiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/video/FullScreenVideo.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoSystem.h"
#include "tests/support/GlWindowSuite.h"

using namespace engine;
using namespace engine::video;
using engine::testing::TempDir;
using engine::testing::TestWorld;
namespace fs = std::filesystem;

namespace {

/// 64x48 pixels, 24 pictures a second: 6 red pictures, then 6 blue ones, 0.5 s, with a 440 Hz tone.
fs::path tinyClip() {
    return fs::path(IP_ASSETS_DIR).parent_path() / "tests" / "fixtures" / "video" / "tiny.mp4";
}

// An ASSERT in a helper returns from the helper alone: the test is marked as failed, but its body
// runs on.
void writeBytes(const fs::path& file, const Bytes& bytes) {
    ASSERT_TRUE(Files::write(file, bytes).ok);
}

// Gives the whole file when it is shorter than n. A file that cannot be read makes value() throw,
// which fails the calling test.
Bytes firstBytes(const fs::path& file, std::size_t n) {
    Bytes all = Files::readBytes(file).value.value();
    all.resize(std::min(n, all.size()));
    return all;
}

// Judges by the centre pixel alone, with wide margins because video compression can shift colours
// a little. Alpha has no margin: a decoded picture must be fully opaque.
bool mostlyRed(const Picture& p) {
    const auto* c = p.pixel(p.width / 2, p.height / 2);
    return c[0] > 200 && c[1] < 60 && c[2] < 60 && c[3] == 255;
}
bool mostlyBlue(const Picture& p) {
    const auto* c = p.pixel(p.width / 2, p.height / 2);
    return c[0] < 60 && c[1] < 60 && c[2] > 200 && c[3] == 255;
}

TEST(VideoDecoder, ReadsEveryPictureOfTheFixtureInOrderWithItsTime) {
    std::string error;
    auto d = VideoDecoder::open(tinyClip(), error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->frameCount(), 12);
    EXPECT_NEAR(d->duration(), 0.5, 1e-3);
    EXPECT_NEAR(d->frameRate(), 24.0, 1e-6);
    EXPECT_EQ(d->frameSize(), glm::ivec2(64, 48));
    EXPECT_TRUE(d->hasAudio());

    std::vector<Picture> pictures;
    std::vector<double> times;
    // The loop has no step expression: nextFrame() is what moves the decoder on. The one Picture
    // is reused and copied into the list each time round.
    for (Picture p; d->hasFrame();) {
        // Must be read before nextFrame(), after which it would tell the time of the following
        // picture.
        times.push_back(d->nextFrameTime());
        ASSERT_TRUE(d->nextFrame(p));
        pictures.push_back(p);
    }
    ASSERT_EQ(pictures.size(), 12u) << "the container's count is the number of pictures that decode";
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], static_cast<double>(i) / 24, 1e-3) << "picture " << i;
    EXPECT_EQ(pictures[0].width, 64);
    EXPECT_EQ(pictures[0].pixels.size(), 64u * 48u * 4u);
    EXPECT_TRUE(mostlyRed(pictures[0]));
    // Pictures 5 and 6 are the two sides of the colour change, so being off by one in the order
    // would show here.
    EXPECT_TRUE(mostlyRed(pictures[5]));
    EXPECT_TRUE(mostlyBlue(pictures[6]));
    EXPECT_TRUE(mostlyBlue(pictures[11]));

    Picture after;
    EXPECT_FALSE(d->nextFrame(after)) << "nothing after the last picture";
    EXPECT_FALSE(d->skipFrame());
    // Past the end the next time is that of the picture which would follow: 12 / 24 = 0.5 s, the
    // clip's duration.
    EXPECT_NEAR(d->nextFrameTime(), 0.5, 1e-3);
}

TEST(VideoDecoder, SkippingMovesOnWithoutConverting) {
    std::string error;
    auto d = VideoDecoder::open(tinyClip(), error);
    ASSERT_TRUE(d) << error;
    // Seven skips pass pictures 0 to 6, so the next one converted is number 7, in the blue half.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(d->skipFrame());
    Picture p;
    ASSERT_TRUE(d->nextFrame(p));
    EXPECT_TRUE(mostlyBlue(p));
}

TEST(VideoDecoder, DecodesTheSoundTrackWhole) {
    std::string error;
    auto d = VideoDecoder::open(tinyClip(), error);
    ASSERT_TRUE(d) << error;
    DecodedAudio audio;
    ASSERT_TRUE(d->decodeAudio(audio, error)) << error;
    EXPECT_EQ(audio.sampleRate, 22050);
    EXPECT_EQ(audio.channels, 1);
    // With one channel the sample count divided by the rate is the length. Half a second at 22050
    // Hz is 11025 samples, and the tolerance of 0.06 s allows about 1320 more or fewer.
    const double seconds = static_cast<double>(audio.samples.size()) / audio.sampleRate;
    EXPECT_NEAR(seconds, 0.5, 0.06);
    int loud = 0;
    // A sine with a peak near 4100 is above 1000 in size for roughly 84% of the time, well over
    // the half that is asked for below.
    for (auto s : audio.samples)
        loud += std::abs(s) > 1000; // the tone peaks at an eighth of full scale, about 4100
    EXPECT_GT(loud, static_cast<int>(audio.samples.size()) / 2) << "a tone, not silence";
    Picture p;
    EXPECT_TRUE(d->nextFrame(p) && mostlyRed(p)) << "reading the sound leaves the pictures where they were";
}

TEST(VideoDecoder, FilesThatAreNoPlayableVideoSayWhy) {
    TempDir dir;
    const std::string text = "this is not a video\n";
    writeBytes(dir.path() / "text.mp4", Bytes(text.begin(), text.end()));
    writeBytes(dir.path() / "empty.mp4", {});
    writeBytes(dir.path() / "cut.mp4", firstBytes(tinyClip(), 900)); // the header, no pictures
    struct Case {
        const char* file;
        const char* start; // how the reason begins
    };
    // The cut file has an empty start, which every string begins with, so for it the test asks
    // just that some reason is given.
    for (const Case& c : {Case{"missing.mp4", "file not found"}, Case{"text.mp4", "not a video file ("},
                          Case{"empty.mp4", "not a video file ("}, Case{"cut.mp4", ""}}) {
        // Fresh for each file, so a reason left by the previous case cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(VideoDecoder::open(dir.path() / c.file, error)) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
        // rfind() from position 0 can match nowhere but at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << c.file << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(VideoDecoder::open(dir.path(), error)) << "a folder is no file";
}

struct FullScreenVideoFixture : ::testing::Test {
    TestWorld tw;
    // The same clip is stored under two names, so a test can tell by name which of two videos is
    // playing.
    void SetUp() override {
        fs::create_directories(tw.dataDir() / "videos");
        fs::copy_file(tinyClip(), tw.dataDir() / "videos" / "Car.mp4");
        fs::copy_file(tinyClip(), tw.dataDir() / "videos" / "Robot.mp4");
        tw.frames(1);
    }
    /// What the renderer would paint on a screen of `screen` pixels.
    RecordingUiPainter paint(glm::vec2 screen = {1280, 720}) {
        // A new painter for each call, returned by value, so recordings from different moments do
        // not mix.
        RecordingUiPainter painter;
        UiLayer::paint(painter, screen);
        return painter;
    }
};

TEST_F(FullScreenVideoFixture, AClipRunsItsLengthInUnscaledTimeThenEndsByItself) {
    tw.setTimeScale(0); // a paused game still sees the clip end
    ASSERT_TRUE(FullScreenVideo::play("Car.mp4"));
    EXPECT_TRUE(FullScreenVideo::isPlaying());
    // The clip lasts 0.5 s: it must still run at 0.45 s and be over at 0.55 s.
    tw.advance(0.45);
    EXPECT_TRUE(FullScreenVideo::isPlaying());
    tw.advance(0.1);
    EXPECT_FALSE(FullScreenVideo::isPlaying());
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

TEST_F(FullScreenVideoFixture, ItsSoundGoesToTheAudioDeviceAndStopsWithIt) {
    ASSERT_TRUE(FullScreenVideo::play("Car.mp4"));
    EXPECT_EQ(tw.audio().timesPlayed("Car.mp4"), 1);
    ASSERT_FALSE(tw.audio().events().empty());
    // A copy, not a reference: stop() adds another event, which could move the list's storage
    // before the channels are compared.
    const auto played = tw.audio().events().back();
    EXPECT_EQ(played.kind, AudioEvent::Kind::Play);
    EXPECT_FALSE(played.silent) << "the decoded sound reached the device as a readable file";
    EXPECT_FALSE(played.loop);
    tw.advance(0.2);
    FullScreenVideo::stop();
    EXPECT_FALSE(FullScreenVideo::isPlaying());
    EXPECT_EQ(tw.audio().events().back().kind, AudioEvent::Kind::Stop);
    // The stop has to name the channel the clip was started on, or other sounds would be cut
    // instead.
    EXPECT_EQ(tw.audio().events().back().channel, played.channel);
    FullScreenVideo::stop(); // stopping twice is harmless
}

TEST_F(FullScreenVideoFixture, ASecondPlayReplacesTheFirstAndStartsItsOwnClock) {
    ASSERT_TRUE(FullScreenVideo::play("Car.mp4"));
    tw.advance(0.3);
    ASSERT_TRUE(FullScreenVideo::play("Robot.mp4"));
    EXPECT_EQ(VideoSystem::find()->clipName(), "Robot.mp4");
    tw.advance(0.3);
    EXPECT_TRUE(FullScreenVideo::isPlaying()) << "0.6 s after the first, 0.3 s after the second";
    // Now 0.55 s into the second clip, past its own end.
    tw.advance(0.25);
    EXPECT_FALSE(FullScreenVideo::isPlaying());
}

TEST_F(FullScreenVideoFixture, AMissingOrBrokenFileIsOneErrorLineAndNoVideo) {
    const std::string text = "garbage";
    writeBytes(tw.dataDir() / "videos" / "Broken.mp4", Bytes(text.begin(), text.end()));
    struct Case {
        std::string name;
        std::string line;
    };
    for (const Case& c :
         {Case{"Missing.mp4", "Video: Missing.mp4: file not found"},
          Case{"Broken.mp4",
               "Video: Broken.mp4: not a video file (Invalid data found when processing input)"},
          Case{"../Car.mp4", "Video: ../Car.mp4: not a file name in the videos folder"},
          Case{"", "Video: : not a file name in the videos folder"}}) {
        // Each case starts with a clip running, to show that a failed play() also ends the one
        // before it.
        ASSERT_TRUE(FullScreenVideo::play("Car.mp4"));
        // Clears what was logged so far, so the count of one below belongs to the failing call.
        tw.log().clear();
        // The last two names are refused for their form, with a message of their own, and not
        // reported as missing files.
        EXPECT_FALSE(FullScreenVideo::play(c.name)) << c.name;
        EXPECT_FALSE(FullScreenVideo::isPlaying()) << c.name << ": the clip it was to replace is gone too";
        ASSERT_EQ(tw.log().lines().size(), 1u) << c.name;
        EXPECT_EQ(tw.log().lines()[0].level, LogLevel::Error);
        EXPECT_EQ(tw.log().lines()[0].text, c.line);
        EXPECT_TRUE(paint().quads().empty()) << c.name << ": nothing on screen";
    }
}

TEST_F(FullScreenVideoFixture, PaintsOverTheWholeUiOnBlackShowingThePictureThatIsDue) {
    // a UI callback added after the video system still paints under the clip
    UiLayer::add([](UiPainter& p, glm::vec2) {
        QuadPaint q;
        q.rect = {10, 10, 20, 20};
        q.color = {1, 1, 0, 1};
        p.drawQuad(q);
    });
    ASSERT_TRUE(FullScreenVideo::play("Car.mp4"));
    auto quads = paint().quads();
    ASSERT_GE(quads.size(), 3u);
    // The clip adds two quads at the very end, a black backdrop and then the picture. Both
    // references point into quads, so they must not be used once it is assigned again below.
    const QuadPaint& black = quads[quads.size() - 2];
    const QuadPaint& picture = quads.back();
    EXPECT_EQ(quads.front().color, glm::vec4(1, 1, 0, 1)) << "the UI first";
    EXPECT_EQ(black.rect, (PaintRect{0, 0, 1280, 720}));
    EXPECT_EQ(black.color, glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(black.texture);
    EXPECT_EQ(picture.rect, (PaintRect{0, 0, 1280, 720}));
    ASSERT_TRUE(picture.texture);
    EXPECT_TRUE(mostlyRed(*picture.texture));

    tw.advance(0.15); // pictures 1 to 3 are due: 1 and 2 are skipped, not converted
    quads = paint().quads();
    // At 0.15 s picture 3 (due at 0.125 s) is the latest and picture 4 (0.167 s) is still to come.
    // Shown so far are picture 0 and picture 3.
    EXPECT_EQ(VideoSystem::find()->picturesShown(), 2);
    const Texture shown = quads.back().texture;
    paint();
    EXPECT_EQ(VideoSystem::find()->currentPicture(), shown) << "no new picture before the next is due";

    tw.advance(0.15); // picture 7, the second colour
    quads = paint().quads();
    ASSERT_TRUE(quads.back().texture);
    EXPECT_TRUE(mostlyBlue(*quads.back().texture));
    // At 0.30 s picture 7 (0.292 s) is due; going there directly from picture 3 adds one to the
    // count, not four.
    EXPECT_EQ(VideoSystem::find()->picturesShown(), 3);
}

TEST_F(FullScreenVideoFixture, ThePictureCoversWindowsOfAnyShapeCroppingEvenly) {
    // the fixture is 4:3 (64x48)
    struct Case {
        glm::vec2 screen;
        PaintRect uv;
    };
    // The picture is scaled until it covers the screen and the excess is cut equally on both
    // sides. For 1280x720 the visible height is (4/3) / (16/9) = 0.75, leaving (1 - 0.75) / 2 =
    // 0.125 at each edge; for 480x960 the visible width is 0.5 / (4/3) = 0.375, leaving 0.3125.
    for (const Case& c : {Case{{1280, 720}, {0, 0.125f, 1, 0.75f}},  // wide: top and bottom cut
                          Case{{480, 960}, {0.3125f, 0, 0.375f, 1}}, // tall: the sides cut
                          Case{{640, 480}, {0, 0, 1, 1}},            // same shape: all of it
                          Case{{32, 24}, {0, 0, 1, 1}}}) {           // smaller: scaled down
        ASSERT_TRUE(FullScreenVideo::play("Car.mp4"));
        const QuadPaint q = paint(c.screen).quads().back();
        // The quad itself fills the screen exactly; the cropping is done in the uv rectangle
        // alone.
        EXPECT_EQ(q.rect, (PaintRect{0, 0, c.screen.x, c.screen.y}));
        EXPECT_NEAR(q.uv.x, c.uv.x, 1e-5) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(q.uv.y, c.uv.y, 1e-5) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(q.uv.width, c.uv.width, 1e-5) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(q.uv.height, c.uv.height, 1e-5) << c.screen.x << "x" << c.screen.y;
    }
}

struct VideoInTheWindow : engine::testing::GlWindowSuite<320, 180> {
    TestWorld tw;
    TempDir tmp;
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the body can use the
        // renderer without a check.
        if (!renderer) GTEST_SKIP() << skipReason;
        fs::create_directories(tw.dataDir() / "videos");
        fs::copy_file(tinyClip(), tw.dataDir() / "videos" / "Car.mp4");
    }
};

TEST_F(VideoInTheWindow, TheRendererDrawsTheClipOverTheUiAndTheGameAfterIt) {
    UiLayer::add([](UiPainter& p, glm::vec2 screen) { // a green UI over the whole screen
        QuadPaint q;
        q.rect = {0, 0, screen.x, screen.y};
        q.color = {0, 1, 0, 1};
        p.drawQuad(q);
    });
    ASSERT_TRUE(FullScreenVideo::play("Car.mp4"));
    Picture shot = capture({320, 180}, tmp.path());
    // The centre and two points close to opposite corners: a picture fitted inside the window with
    // bars would fail at the corners.
    for (glm::ivec2 at : {glm::ivec2(160, 90), glm::ivec2(2, 2), glm::ivec2(317, 177)}) {
        const glm::ivec4 c = pixelAt(shot, at.x, at.y);
        EXPECT_GT(c.r, 200) << at.x << "," << at.y << ": the clip's red covers the corners too";
        EXPECT_LT(c.g, 60) << at.x << "," << at.y;
    }
    tw.advance(0.3);
    shot = capture({320, 180}, tmp.path());
    EXPECT_GT(pixelAt(shot, 160, 90).b, 200) << "the blue half of the clip";
    // 0.6 s in total, past the clip's 0.5 s.
    tw.advance(0.3);
    ASSERT_FALSE(FullScreenVideo::isPlaying());
    shot = capture({320, 180}, tmp.path());
    EXPECT_GT(pixelAt(shot, 160, 90).g, 200) << "the UI again once the clip is over";
}

} // namespace
