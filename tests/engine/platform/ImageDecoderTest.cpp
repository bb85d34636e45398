/*
 * Checks ImageDecoder by building small PNG and JPEG files in memory with stb_image_write,
 * damaging some of them byte by byte, and comparing what the decoder returns and logs. Most inputs
 * follow one path: testPixels makes the raw bytes, an stb writer hands the encoded file to
 * appendTo, and the resulting Bytes go to decode or, through a temporary folder, to decodeFile.
 * Refused input has to give an empty result plus a log message, which a LogCapture created just
 * before the call picks up. The pixel limit is state shared by the whole process, so the test that
 * changes it also puts the default back.
 */
#include "engine/platform/ImageDecoder.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "tests/engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

using engine::Bytes;
using engine::Files;
using engine::ImageDecoder;
using engine::LogCapture;
using engine::Picture;

namespace {

// Write callback for stb, which may deliver a file in several pieces; each piece is therefore
// added at the end of the Bytes passed as context rather than replacing it.
void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

/// Pixels of a small picture with `channels` channels; every pixel differs from its neighbours.
Bytes testPixels(int width, int height, int channels) {
    Bytes pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels.push_back(static_cast<std::uint8_t>(40 * x + 90 * y + 25 * c + 5));
    // Sums above 255 wrap in the cast. A 3x2 RGBA picture stays below that: its largest value is
    // 40*2 + 90*1 + 25*3 + 5 = 250.
    return pixels;
}

Bytes encodePng(int width, int height, int channels) {
    Bytes pixels = testPixels(width, height, channels);
    Bytes png;
    // Rows are tightly packed, so the stride is width * channels, 12 bytes for a 3-pixel RGBA row.
    stbi_write_png_to_func(&appendTo, &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

} // namespace

TEST(PlatformImageDecoder, PngsDecodeToRgbaWithRowsFromTheTop) {
    struct Case {
        int channels;
        const char* what;
    };
    for (const Case& c : {Case{4, "RGBA"}, Case{3, "RGB"}, Case{1, "grey"}}) {
        SCOPED_TRACE(c.what);
        const int width = 3, height = 2;
        const Bytes source = testPixels(width, height, c.channels);
        auto picture = ImageDecoder::decode(encodePng(width, height, c.channels));
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, width);
        EXPECT_EQ(picture->height, height);
        // Must hold before the loops below index into the pixels: 3 * 2 * 4 = 24 bytes, four per
        // pixel whatever the source had.
        ASSERT_EQ(picture->pixels.size(), static_cast<std::size_t>(width * height * 4));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* in = &source[static_cast<std::size_t>((y * width + x) * c.channels)];
                const std::uint8_t* out = picture->pixel(x, y);
                // Grey is copied into all three colours and a missing alpha becomes 255. Pixel
                // (2,1) starts at 80 + 90 + 5 = 175, so it is 175,200,225,250 from RGBA,
                // 175,200,225,255 from RGB and 175,175,175,255 from grey.
                const std::uint8_t expected[4] = {in[0], c.channels >= 3 ? in[1] : in[0],
                                                  c.channels >= 3 ? in[2] : in[0],
                                                  c.channels == 4 ? in[3] : std::uint8_t(255)};
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(out[k], expected[k]) << "pixel " << x << "," << y << " channel " << k;
            }
    }
}

TEST(PlatformImageDecoder, JpegFilesDecodeFromDisk) {
    platform_test::TempFolder dir;
    Bytes pixels;
    for (int i = 0; i < 16 * 16; ++i)
        pixels.insert(pixels.end(), {200, 30, 60});
    Bytes jpeg;
    ASSERT_TRUE(stbi_write_jpg_to_func(&appendTo, &jpeg, 16, 16, 3, pixels.data(), 95));
    ASSERT_TRUE(Files::write(dir / "level3.jpg", jpeg));

    auto picture = ImageDecoder::decodeFile(dir / "level3.jpg");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 16);
    EXPECT_EQ(picture->height, 16);
    const std::uint8_t* p = picture->pixel(7, 9);
    // JPEG is lossy, so the flat colour may come back slightly off; alpha has no counterpart in
    // the file and must be exactly 255.
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 30, 6);
    EXPECT_NEAR(p[2], 60, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(PlatformImageDecoder, DataThatDoesNotDecodeGivesNoPictureAndAWarning) {
    const Bytes png = encodePng(8, 8, 4);
    const std::string text = "<html>404 Not Found</html>";
    Bytes badBody = png;
    // The signature and header chunk end at byte 33 and the next chunk's length at 37, so the
    // header and that length survive. Damage starts at the last letter of the chunk's type and
    // runs through the pixel data to the end.
    for (std::size_t i = 40; i < badBody.size(); ++i)
        badBody[i] ^= 0x5a;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"an error page", Bytes(text.begin(), text.end())},
        {"a cut-off PNG", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
        {"a PNG with a damaged body", badBody},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count of exactly one warning tied to a single
        // input.
        LogCapture log;
        EXPECT_FALSE(ImageDecoder::decode(c.bytes, "LevelImages/3").has_value()) << c.what;
        EXPECT_EQ(log.countLevel(engine::LogLevel::Warning), 1) << c.what;
        EXPECT_TRUE(log.containsFragment("ImageDecoder: cannot decode LevelImages/3: ")) << c.what;
    }

    platform_test::TempFolder dir;
    LogCapture log;
    EXPECT_FALSE(ImageDecoder::decodeFile(dir / "missing.png").has_value());
    EXPECT_TRUE(log.containsFragment("missing.png"));
}

TEST(PlatformImageDecoder, PicturesOverThePixelLimitAreRefusedBeforeDecoding) {
    // a 1x1 PNG whose header claims 16000 x 16000 pixels: 1 GB once decoded, just within what stb_image
    // itself would take on
    Bytes huge = encodePng(1, 1, 4);
    // Width starts at 8 signature + 4 length + 4 type = 16, and height follows at 20. The bytes 00
    // 00 3e 80 read as 62 * 256 + 128 = 16000. The chunk's CRC is not recomputed, so the size has
    // to be refused without a CRC complaint coming first.
    for (int at : {16, 20}) { // IHDR's width and height, big-endian
        huge[at] = 0x00;
        huge[at + 1] = 0x00;
        huge[at + 2] = 0x3e;
        huge[at + 3] = 0x80;
    }
    struct Case {
        const char* what;
        Bytes bytes;
        std::uint64_t limit; // 0: the default
        bool decodes;
    };
    // The limit is inclusive: 4 * 3 = 12 pixels pass with a limit of 12 and fail with 11. The
    // first case needs a default below 16000 * 16000 = 256,000,000.
    const Case cases[] = {
        {"a header asking for 16000x16000", huge, 0, false},
        {"a picture exactly at the limit", encodePng(4, 3, 4), 12, true},
        {"a picture one pixel over the limit", encodePng(4, 3, 4), 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageDecoder::setMaxPixels(c.limit);
        LogCapture log;
        const auto picture = ImageDecoder::decode(c.bytes, "download");
        EXPECT_EQ(picture.has_value(), c.decodes);
        if (!c.decodes) {
            const std::string size = c.limit ? "4x3" : "16000x16000";
            const std::string limit = std::to_string(c.limit ? c.limit : ImageDecoder::kDefaultMaxPixels);
            EXPECT_TRUE(log.containsFragment("cannot decode download: " + size +
                                             " pixels are more than the limit of " + limit));
        }
    }
    // Later tests in this process would otherwise decode under the last case's limit of 11. The
    // loop uses EXPECT rather than ASSERT, which would return early on a failure and skip this
    // reset.
    ImageDecoder::setMaxPixels(0);
    EXPECT_EQ(ImageDecoder::maxPixels(), ImageDecoder::kDefaultMaxPixels);
}

// A JPEG Huffman table that lists more than 256 codes would make the decoder write past its table: it is
// refused before decoding, while the same picture with its tables intact still decodes.
TEST(PlatformImageDecoder, AJpegHuffmanTableOfMoreThan256CodesIsRefused) {
    Bytes pixels = testPixels(16, 16, 3);
    Bytes jpeg;
    ASSERT_TRUE(stbi_write_jpg_to_func(&appendTo, &jpeg, 16, 16, 3, pixels.data(), 90));
    // Proves the untouched file decodes, so the refusal below can only come from the changed
    // table.
    ASSERT_TRUE(ImageDecoder::decode(jpeg).has_value());
    std::size_t dht = 0;
    // Starts after the two-byte start marker, which lets 0 stand for "not found", and stops at the
    // first match.
    for (std::size_t i = 2; i + 1 < jpeg.size() && !dht; ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) dht = i;
    ASSERT_NE(dht, 0u) << "the writer always writes its Huffman tables";
    // The marker takes 2 bytes, the segment length 2 and the table's class and number 1, so the 16
    // counts, one per code length, start at offset 5.
    for (std::size_t k = 0; k < 16; ++k)
        jpeg[dht + 5 + k] = 17; // 16 x 17 = 272 codes in the first table
    LogCapture log;
    EXPECT_FALSE(ImageDecoder::decode(jpeg, "hostile.jpg").has_value());
    EXPECT_TRUE(
        log.containsFragment("cannot decode hostile.jpg: a Huffman table of the JPEG lists more than 256"));
}

// A scan that names a Huffman table no segment defined would be decoded with whatever that slot holds in
// memory: refused before decoding. The writer's picture defines DC and AC tables 0 and 1 only.
TEST(PlatformImageDecoder, AJpegScanUsingAnUndefinedHuffmanTableIsRefused) {
    Bytes pixels = testPixels(16, 16, 3);
    Bytes jpeg;
    ASSERT_TRUE(stbi_write_jpg_to_func(&appendTo, &jpeg, 16, 16, 3, pixels.data(), 90));
    std::size_t sos = 0;
    for (std::size_t i = 2; i + 1 < jpeg.size() && !sos; ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) sos = i;
    ASSERT_NE(sos, 0u);
    // The high four bits pick the DC table and the low four the AC table. 0x13 asks for AC table 3
    // and 0x21 for DC table 2, neither defined; 0x10 mixes DC 1 with AC 0, which both exist, so a
    // picture still comes back.
    const struct {
        std::uint8_t slots; // the second component's DC and AC tables
        bool decodes;
    } cases[] = {{0x11, true}, {0x13, false}, {0x21, false}, {0x10, true}};
    for (const auto& c : cases) {
        Bytes copy = jpeg;
        // After the marker (2), length (2) and component count (1) come pairs of component id and
        // table byte: the first at 5 and 6, the second at 7 and 8.
        copy[sos + 8] = c.slots;
        LogCapture log;
        EXPECT_EQ(ImageDecoder::decode(copy, "hostile.jpg").has_value(), c.decodes) << int(c.slots);
        EXPECT_EQ(log.containsFragment("a scan of the JPEG uses a Huffman table it never defined"),
                  !c.decodes)
            << int(c.slots);
    }
}

// A PNG chunk that claims more bytes than the data holds is refused before the decoder sets its stated
// length aside (a few bytes asked for 2 GB).
TEST(PlatformImageDecoder, APngChunkLongerThanItsDataIsRefusedBeforeDecoding) {
    Bytes png = encodePng(2, 2, 4);
    ASSERT_TRUE(ImageDecoder::decode(png).has_value());
    const std::size_t ihdrEnd = 8 + 12 + 13; // the signature, then the header chunk
    // This is the top byte of a big-endian length, so the claim becomes at least 0x7F000000 =
    // 2,130,706,432 bytes.
    png[ihdrEnd] = 0x7F;                     // the next chunk (the pixels) now claims 2 GB
    LogCapture log;
    EXPECT_FALSE(ImageDecoder::decode(png, "hostile.png").has_value());
    EXPECT_TRUE(log.containsFragment("cannot decode hostile.png: a chunk of the PNG runs past the end"));
}
