/*
 * Builds small binary glTF files in memory and checks what Model makes of them: node tree,
 * materials, textures, instances, caching and the placeholder that stands in for a file it
 * refuses. Fixture keeps a JSON document and its binary buffer side by side; a test may alter the
 * document, then bytes() packs both into one file for Model::fromBytes. ModelFixture supplies the
 * world, whose log the tests read to count errors, and a temporary folder. The ShippedModels tests
 * use no such file: two of them load the game's own assets, and check that the rigs find the nodes
 * they need and that wheels turn by the right angle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/common/RigBodies.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/MechRig.h"
#include "engine/animation/RigParts.h"
#include "engine/animation/WheelSpin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderBackend.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestWorld;
using nlohmann::json;

namespace {

// A 2 x 2 picture: red, green / blue, white.
Bytes fixturePng(const std::filesystem::path& folder) {
    // Four bytes per pixel, the upper row first. The four colours differ, so a flipped or swapped
    // picture shows up when a single texel is compared.
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::string error;
    const auto file = folder / "fixture.png";
    EXPECT_TRUE(writePng(file, 2, 2, rgba, error)) << error;
    return *Files::readBytes(file).value;
}

// A small model: a "body" node (moved and turned) holding a textured quad, with a scaled child "wheel"
// that draws the same quad, and an empty "muzzle" below the wheel.
struct Fixture {
    // The document and the buffer grow together: an entry in bufferViews describes a range of bin
    // by offset and length. Tests edit doc after construction to make the two disagree.
    json doc;
    Bytes bin;

    // Fills up to the next multiple of four. glTF wants float data and the chunks of the binary
    // file aligned to four bytes.
    void pad() {
        while (bin.size() % 4)
            bin.push_back(0);
    }
    // Appends the bytes to the buffer and returns the index of the view describing them. Padding
    // comes first and the offset is taken before the insert, so it names the first byte of the
    // data: the index data ends at 192 + 12 = 204, which is where the picture starts.
    int view(const void* data, std::size_t size) {
        pad();
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}});
        const auto* p = static_cast<const std::uint8_t*>(data);
        bin.insert(bin.end(), p, p + size);
        return int(doc["bufferViews"].size()) - 1;
    }
    // Gives the data a view of its own and returns the accessor's index. componentType and type
    // must match the array passed in, since size is in bytes and count in elements: four VEC3
    // floats are 48 bytes.
    int accessor(const void* data, std::size_t size, int componentType, const char* type, int count) {
        doc["accessors"].push_back({{"bufferView", view(data, size)},
                                    {"componentType", componentType},
                                    {"type", type},
                                    {"count", count}});
        return int(doc["accessors"].size()) - 1;
    }

    // The order of the calls below fixes the numbering that the tests use: accessors 0 to 4 are
    // position, normal, texture coordinate, colour and index, each over the view of the same
    // number, and the picture is view 5.
    explicit Fixture(const Bytes& png) {
        const float pos[] = {-1, 0, 0, 1, 0, 0, 1, 2, 0, -1, 2, 0};
        const float nrm[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        // v grows downwards: the corner at the bottom left (-1, 0) has v = 1, and the one at the
        // top right (1, 2) has v = 0.
        const float uv[] = {0, 1, 1, 1, 1, 0, 0, 0};
        // Only vertex 2 differs from white, so a test reading that vertex can tell real colours
        // from a default of white.
        const float col[] = {1, 1, 1, 1, 1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1, 1, 1, 1, 1};
        const std::uint16_t idx[] = {0, 1, 2, 0, 2, 3};
        doc = {{"asset", {{"version", "2.0"}}},
               {"scene", 0},
               {"bufferViews", json::array()},
               {"accessors", json::array()}};
        const int p = accessor(pos, sizeof pos, 5126, "VEC3", 4);
        // glTF requires min and max on a position accessor. Their midpoint, (0, 1, 0), is the
        // bounds centre the loading test expects.
        doc["accessors"][p]["min"] = {-1, 0, 0};
        doc["accessors"][p]["max"] = {1, 2, 0};
        const int n = accessor(nrm, sizeof nrm, 5126, "VEC3", 4);
        const int t = accessor(uv, sizeof uv, 5126, "VEC2", 4);
        const int c = accessor(col, sizeof col, 5126, "VEC4", 4);
        const int i = accessor(idx, sizeof idx, 5123, "SCALAR", 6);
        const int image = view(png.data(), png.size());
        doc["images"] = {{{"bufferView", image}, {"mimeType", "image/png"}}};
        doc["textures"] = {{{"source", 0}}};
        doc["materials"] = {{{"name", "painted"},
                             {"pbrMetallicRoughness",
                              {{"baseColorFactor", {0.8, 0.6, 0.4, 1}},
                               {"metallicFactor", 0.7},
                               {"roughnessFactor", 0.25},
                               {"baseColorTexture", {{"index", 0}}}}},
                             {"emissiveFactor", {0.1, 0.2, 0.3}}}};
        json prim = {{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}, {"COLOR_0", c}}},
                     {"indices", i},
                     {"material", 0}};
        // json::array states outright that these one-element lists are arrays; from a bare brace
        // list the JSON library has to infer whether an array, an object or a copy is meant.
        doc["meshes"] = json::array({{{"name", "quad"}, {"primitives", json::array({prim})}}});
        // Children are given by index into this array: 0 holds 1, which holds 2. The rotation is a
        // quaternion in x, y, z, w order, a quarter turn round y.
        doc["nodes"] = {{{"name", "body"},
                         {"translation", {1, 2, 3}},
                         {"rotation", {0, 0.7071068, 0, 0.7071068}},
                         {"mesh", 0},
                         {"children", {1}}},
                        {{"name", "wheel"}, {"scale", {2, 2, 2}}, {"mesh", 0}, {"children", {2}}},
                        {{"name", "muzzle"}, {"translation", {0, 0, 1}}}};
        doc["scenes"] = {{{"nodes", {0}}}};
    }

    // The file; `edit` may change the JSON text first (for what nlohmann would not write).
    Bytes bytes(const std::function<void(std::string&)>& edit = {}) {
        // The buffer is padded before its length is written, so the length in the JSON equals the
        // length of the binary chunk.
        pad();
        doc["buffers"] = {{{"byteLength", bin.size()}}};
        std::string js = doc.dump();
        // The edit runs before the padding and the lengths are worked out, so a changed text still
        // sits in a well-formed container and only its content is at issue.
        if (edit) edit(js);
        // The JSON chunk is filled up with spaces, which a parser skips; zero bytes would not be
        // valid JSON.
        while (js.size() % 4)
            js += ' ';
        Bytes out;
        // Writes the lowest byte first, as the format demands whatever the machine's own byte
        // order: 2 becomes 2, 0, 0, 0.
        auto u32 = [&](std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                out.push_back(std::uint8_t(v >> (8 * k)));
        };
        u32(0x46546C67);
        u32(2);
        // The total counts the 12-byte file header and, for each of the two chunks, an 8-byte head
        // of length and type plus its content. The JSON text therefore starts at byte 20.
        u32(std::uint32_t(12 + 8 + js.size() + 8 + bin.size()));
        u32(std::uint32_t(js.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), js.begin(), js.end());
        u32(std::uint32_t(bin.size()));
        u32(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }
};

struct ModelFixture : ::testing::Test {
    TestWorld tw;
    TempDir tmp;
    // Must stay below tmp: members are initialised in the order they are declared, and this one
    // writes its file into that folder.
    Bytes png = fixturePng(tmp.path());

    // Counts everything logged since the world began or the log was last cleared, so loops over
    // cases clear it first.
    int errorLines() { return tw.log().countLevel(LogLevel::Error); }
};

} // namespace

TEST_F(ModelFixture, LoadsTheNodeTreeWithNamesTransformsMaterialAndTexture) {
    Fixture f(png);
    auto model = Model::fromBytes(f.bytes(), "fixture");
    ASSERT_FALSE(model->isPlaceholder()) << model->error();
    EXPECT_EQ(errorLines(), 0);
    ASSERT_EQ(model->nodes().size(), 3u);
    const ModelNode& body = model->nodes()[0];
    EXPECT_EQ(body.name, "body");
    EXPECT_EQ(body.parent, -1);
    EXPECT_EQ(body.children, std::vector<int>{1});
    EXPECT_EQ(body.position, glm::vec3(1, 2, 3));
    // Compares the size of the turn only, not its axis.
    EXPECT_NEAR(glm::angle(body.rotation), glm::radians(90.f), 1e-4f);
    EXPECT_EQ(model->nodes()[1].name, "wheel");
    EXPECT_EQ(model->nodes()[1].parent, 0);
    EXPECT_EQ(model->nodes()[1].scale, glm::vec3(2));
    // -1 marks a node without a mesh, just as it marks a root's missing parent above.
    EXPECT_EQ(model->nodes()[2].mesh, -1);
    EXPECT_EQ(model->roots(), std::vector<int>{0});

    ASSERT_EQ(model->meshes().size(), 1u);
    const MeshData& quad = *model->meshes()[0].parts.at(0).mesh;
    EXPECT_EQ(quad.positions.size(), 4u);
    // The file stores 16-bit indices; the loaded mesh holds them as 32-bit ones.
    EXPECT_EQ(quad.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(quad.uvs.at(2), glm::vec2(1, 0));
    EXPECT_EQ(quad.colors.at(2), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(quad.boundsCenter, glm::vec3(0, 1, 0));

    ASSERT_EQ(model->materials().size(), 1u);
    const Material& m = model->materials()[0];
    EXPECT_NEAR(m.color.r, 0.8f, 1e-6f);
    EXPECT_NEAR(m.metallic, 0.7f, 1e-6f);
    EXPECT_NEAR(m.roughness, 0.25f, 1e-6f);
    EXPECT_NEAR(m.emission.b, 0.3f, 1e-6f);
    ASSERT_TRUE(m.texture);
    // Stops the test on a wrong size, so that the texel below is not read outside the picture.
    ASSERT_EQ(m.texture->width, 2);
    EXPECT_EQ(m.texture->pixel(0, 1)[2], 255) << "bottom-left texel is blue";
}

TEST_F(ModelFixture, InstancesAreObjectTreesNamedAfterTheNodesSharingOneMesh) {
    Fixture f(png);
    auto model = Model::fromBytes(f.bytes(), "fixture");
    // Two copies at different places, so that sharing can be checked between separate object
    // trees.
    GameObject* a = model->instantiate({10, 0, 0});
    GameObject* b = model->instantiate({-10, 0, 0});
    EXPECT_EQ(a->name(), "fixture");
    Transform* wheel = a->transform()->find("body/wheel");
    ASSERT_TRUE(wheel);
    ASSERT_TRUE(a->transform()->find("body/wheel/muzzle"));
    EXPECT_FALSE(a->transform()->find("body/wheel/muzzle")->gameObject()->getComponent<MeshRenderer>());
    // The instance's place and the node's own translation add up: (10, 0, 0) + (1, 2, 3) = (11, 2,
    // 3).
    EXPECT_NEAR(glm::distance(a->transform()->find("body")->position(), glm::vec3(11, 2, 3)), 0, 1e-4f);
    EXPECT_NEAR(wheel->lossyScale().x, 2, 1e-4f);
    auto* ra = wheel->gameObject()->getComponent<MeshRenderer>();
    auto* rb = b->transform()->find("body/wheel")->gameObject()->getComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->meshData(), rb->meshData()) << "instances share the vertex data";
    EXPECT_EQ(ra->material().texture, model->materials()[0].texture);
}

TEST_F(ModelFixture, LoadReadsAFileOnceAndAnswersTheCachedModel) {
    Fixture f(png);
    ASSERT_TRUE(Files::createFolder(tw.dataDir() / "models").ok);
    ASSERT_TRUE(Files::write(tw.dataDir() / "models" / "thing.glb", f.bytes()).ok);
    auto first = Model::loadNamed("thing");
    EXPECT_FALSE(first->isPlaceholder()) << first->error();
    // Compares pointers, not contents: the bare name, the path relative to the data folder and the
    // full path must all lead to the same cached model.
    EXPECT_EQ(Model::load("models/thing.glb"), first);
    EXPECT_EQ(Model::load(tw.dataDir() / "models" / "thing.glb"), first);
    GameObject* o = instantiateModel("models/thing.glb");
    EXPECT_TRUE(o->transform()->find("body"));
}

// Every broken file gives one error line naming it and a visible placeholder, never a crash.
TEST_F(ModelFixture, BrokenFilesGiveOneErrorLineAndAPlaceholder) {
    // make receives a fresh Fixture and returns the file to load; fragment is text that must occur
    // in the error line.
    struct Case {
        const char* what;
        std::function<Bytes(Fixture&)> make;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"empty", [](Fixture&) { return Bytes{}; }, "too short"},
        {"not glb", [](Fixture&) { return Bytes(64, 'x'); }, "wrong magic"},
        {"truncated",
         [](Fixture& f) {
             auto b = f.bytes();
             // The header still states the full length, so the file is shorter than it claims.
             b.resize(b.size() / 2);
             return b;
         },
         "truncated"},
        {"chunk past end",
         [](Fixture& f) {
             auto b = f.bytes();
             // Bytes 12 to 15 hold the length of the JSON chunk, lowest byte first. Its text
             // starts at 20, so 20 + jsonLength is the low byte of the next chunk's length.
             const std::uint32_t jsonLength = b[12] | b[13] << 8 | b[14] << 16 | b[15] << 24;
             b[20 + jsonLength] += 8; // the binary chunk claims 8 bytes more than the file holds
             return b;
         },
         "past the end"},
        {"bad json",
         [](Fixture& f) {
             auto b = f.bytes();
             // Overwrites the opening brace of the JSON text and leaves the lengths right, so the
             // container is accepted and the parser is what fails. The expected fragment is just
             // the model's name.
             b[20] = '#';
             return b;
         },
         "fixture"},
        {"accessor past buffer",
         [](Fixture& f) {
             // 4000 positions of 12 bytes need 48000 bytes, while the view has 48.
             f.doc["accessors"][0]["count"] = 4000;
             return f.bytes();
         },
         "runs past the end of its buffer"},
        {"index past vertices",
         [](Fixture& f) {
             // The quad has four vertices, so 3 is the highest index allowed. The range of the
             // index data itself is in order.
             const std::uint16_t bad[] = {0, 1, 9};
             f.doc["meshes"][0]["primitives"][0]["indices"] = f.accessor(bad, sizeof bad, 5123, "SCALAR", 3);
             return f.bytes();
         },
         "index points past the vertices"},
        {"unknown required extension",
         [](Fixture& f) {
             f.doc["extensionsUsed"] = {"EXT_made_up"};
             f.doc["extensionsRequired"] = {"EXT_made_up"};
             return f.bytes();
         },
         "unsupported extension EXT_made_up"},
        {"node loop",
         [](Fixture& f) {
             // Closes the ring 0, 1, 2, 0. With the scene's list emptied as well, no node is left
             // as a root, since each one is some other's child.
             f.doc["nodes"][2]["children"] = {0};
             f.doc["scenes"][0]["nodes"] = json::array();
             return f.bytes();
         },
         "node"},
        {"oversized", [](Fixture&) { return Bytes(Model::kMaxFileBytes + 1, 0); }, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tw.log().clear();
        // Built anew for each case because make may change it.
        Fixture f(png);
        auto model = Model::fromBytes(c.make(f), "fixture");
        EXPECT_TRUE(model->isPlaceholder());
        // Must stop the case on failure: the next line takes the last log line, which is undefined
        // on an empty log.
        ASSERT_EQ(errorLines(), 1);
        const std::string& line = tw.log().lines().back().text;
        EXPECT_NE(line.find("Model: fixture: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
        // A refused file still gives callers an object they can use, so they need no null check
        // for it.
        GameObject* o = model->instantiate();
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->getComponentInChildren<MeshRenderer>()) << "the placeholder is drawn";
    }
}

// Ranges whose sums or products wrap around 64 bits must not pass the range check: each of these once
// read outside its view or buffer, or asked for exabytes of vertex data.
TEST_F(ModelFixture, RangesThatOverflowAreRefused) {
    constexpr std::uint64_t kTop = ~std::uint64_t(0); // 2^64 - 1
    struct Case {
        const char* what;
        std::function<void(Fixture&)> edit;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"index count 2^60+1 over a 16-byte stride",
         [](Fixture& f) {
             // The last index would start at 2^60 * 16 = 2^64, which wraps to 0. A plain 64-bit
             // check would then see a range of 2 bytes and accept it.
             f.doc["accessors"][4]["count"] = (std::uint64_t(1) << 60) + 1;
             f.doc["bufferViews"][4]["byteStride"] = 16;
         },
         "index data runs past the end of its buffer"},
        {"position count 2^62+1 over the widest stride",
         [](Fixture& f) {
             // Here 2^62 * 252 is 63 * 2^64 and wraps to 0 too, leaving only the 12 bytes of one
             // position to compare with the 48 in the view.
             f.doc["accessors"][0]["count"] = (std::uint64_t(1) << 62) + 1;
             f.doc["bufferViews"][0]["byteStride"] = 252;
         },
         "position data runs past the end of its buffer"},
        {"accessor offset that wraps to the start of the buffer",
         [](Fixture& f) {
             // The index view starts at 192, so the accessor offset becomes 2^64 - 192 and the two
             // add up to 0, the start of the buffer instead of a place far past it.
             const std::uint64_t viewStart = f.doc["bufferViews"][4]["byteOffset"];
             f.doc["accessors"][4]["byteOffset"] = kTop - viewStart + 1;
         },
         "index data runs past the end of its buffer"},
        {"view offset and length whose sum wraps, to before the buffer",
         [](Fixture& f) {
             // The sum 2^64 - 8 + 48 wraps to 40, which lies inside the buffer, although the range
             // would begin 8 bytes before it.
             f.doc["bufferViews"][0]["byteOffset"] = kTop - 7; // 2^64 - 8
             f.doc["bufferViews"][0]["byteLength"] = 48;
         },
         "position data runs past the end of its buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tw.log().clear();
        Fixture f(png);
        c.edit(f);
        std::shared_ptr<const Model> model;
        // An attempt to allocate the claimed count would throw, so an exception fails the test as
        // well. The pointer is declared outside because the macro runs its statement in a block of
        // its own.
        ASSERT_NO_THROW(model = Model::fromBytes(f.bytes(), "fixture"));
        EXPECT_TRUE(model->isPlaceholder());
        EXPECT_EQ(errorLines(), 1);
        EXPECT_TRUE(tw.log().containsFragment(c.fragment)) << model->error();
    }
}

// The glTF reader walks extras and extensions recursively: nesting a save could never need is refused
// before it sees the text.
TEST_F(ModelFixture, DeeplyNestedJsonIsRefused) {
    Fixture f(png);
    // A marker to be replaced in the finished text, which avoids building and writing out a JSON
    // value nested that deeply.
    f.doc["extras"] = "nest";
    auto model = Model::fromBytes(f.bytes([](std::string& js) {
        const std::string marker = "\"nest\"";
        // The quotes belong to the marker, so the whole string gives way to 100000 opening and as
        // many closing brackets. The result is still well-formed JSON, and depth is the only
        // reason to refuse it.
        js.replace(js.find(marker), marker.size(), std::string(100000, '[') + std::string(100000, ']'));
    }),
                                  "fixture");
    EXPECT_TRUE(model->isPlaceholder());
    EXPECT_TRUE(tw.log().containsFragment("Model: fixture: its JSON arrays and objects are nested deeper"));
    GameObject* o = model->instantiate();
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->transform()->find("placeholder"));
}

TEST_F(ModelFixture, AMissingFileIsAnErrorLineAndAPlaceholder) {
    auto model = Model::loadNamed("nowhere");
    EXPECT_TRUE(model->isPlaceholder());
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(tw.log().containsFragment("Model: nowhere: cannot read"));
    // The placeholder is cached like a loaded model: the same pointer comes back and the error
    // count below stays at one.
    EXPECT_EQ(Model::loadNamed("nowhere"), model) << "a failed file is not read again";
    EXPECT_EQ(errorLines(), 1);
}

// A picture that is missing, does not decode, or lies outside the model's folder keeps the model and
// draws the checker in its place.
TEST_F(ModelFixture, MissingOrOutsidePicturesAreReplacedByTheChecker) {
    ASSERT_TRUE(Files::createFolder(tmp.path() / "models").ok);
    // The picture exists and is valid, one level above the folder given to the model. Only its
    // place can be the reason for refusing it.
    ASSERT_TRUE(Files::write(tmp.path() / "secret.png", png).ok);
    struct Case {
        const char* what;
        json image;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"missing file", {{"uri", "missing.png"}}, "picture 'missing.png' is missing"},
        {"outside the folder", {{"uri", "../secret.png"}}, "picture '../secret.png' is missing"},
        {"not a picture", {{"uri", "data:image/png;base64,AAAA"}}, "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tw.log().clear();
        Fixture f(png);
        // Replaces the whole entry, so the view of the embedded picture is gone and the uri is the
        // only source left.
        f.doc["images"][0] = c.image;
        auto model = Model::fromBytes(f.bytes(), "fixture", tmp.path() / "models");
        ASSERT_FALSE(model->isPlaceholder()) << model->error();
        // Compares with the shared checker by pointer, so a copy that looks the same would not
        // pass.
        EXPECT_EQ(model->materials()[0].texture, missingTexture());
        EXPECT_EQ(errorLines(), 1);
        EXPECT_TRUE(tw.log().containsFragment(c.fragment));
    }
}

// A picture's buffer view is checked against its buffer like any other range (the glTF reader hands it
// over unchecked): one that runs past the buffer draws the checker and reads nothing outside it.
TEST_F(ModelFixture, APictureWhoseViewRunsPastItsBufferIsTheChecker) {
    Fixture f(png);
    const int image = f.doc["images"][0]["bufferView"];
    // One MiB, far more than the few hundred bytes in the buffer. The view's offset stays valid,
    // so only its end is out of range.
    f.doc["bufferViews"][image]["byteLength"] = 1u << 20;
    auto model = Model::fromBytes(f.bytes(), "fixture");
    ASSERT_FALSE(model->isPlaceholder()) << model->error();
    EXPECT_EQ(model->materials()[0].texture, missingTexture());
    EXPECT_TRUE(tw.log().containsFragment("picture 0 is missing"));
}

// The shipped set: every model the other parts of the game ask for, with the nodes they drive.
TEST(ShippedModels, EveryModelLoadsWithTheNodesItsRigsDrive) {
    engine::testing::TestWorldOptions options;
    options.dataDir = IP_ASSETS_DIR;
    TestWorld tw(options);
    const std::vector<std::string> humanoids = {
        "robot_police_0", "robot_police_1", "robot_police_2", "garage_robot_0", "garage_robot_1",
        "garage_robot_2", "garage_robot_3", "garage_robot_4", "soldier_0",      "soldier_1",
        "soldier_2",      "civilian_0",     "civilian_1"};
    const std::vector<std::string> cars = {"car_police",    "car_sports",    "car_suv",
                                           "car_van",       "car_muscle",    "car_pickup",
                                           "traffic_car_0", "traffic_car_1", "traffic_car_2"};
    const std::vector<std::string> others = {
        "motorbike_0", "motorbike_1", "motorbike_2",  "flybike_0",  "flybike_1", "flybike_2",     "mech_0",
        "mech_1",      "mech_2",      "aa_gun",       "battleship", "barrel",    "crate",         "lamp_post",
        "bench",       "hydrant",     "traffic_cone", "turntable",  "gift_box",  "mission_marker"};
    // Looks a node up by name from the object's root; the result serves both as a pointer and as a
    // yes or no.
    auto node = [](GameObject* o, const char* name) { return rig::findNode(o->transform(), name); };
    for (const auto& name : humanoids) {
        SCOPED_TRACE(name);
        auto model = Model::loadNamed(name);
        ASSERT_FALSE(model->isPlaceholder()) << model->error();
        GameObject* o = model->instantiate();
        ASSERT_TRUE(HumanoidRig::attach(o));
        Transform* muzzle = node(o, "muzzle");
        ASSERT_TRUE(muzzle);
        // The muzzle must hang directly from the hand, so that it moves with it when the arm is
        // posed.
        EXPECT_EQ(muzzle->parent(), node(o, "rightHand"));
        auto [lo, hi] = model->restBounds();
        EXPECT_NEAR(lo.y, 0, 0.1f) << "stands on its origin";
        EXPECT_GT(hi.y, 1.6f);
    }
    for (const auto& name : cars) {
        SCOPED_TRACE(name);
        // There is no separate placeholder check here: a car that failed to load would lack its
        // wheels and fail below, and its error line would fail the count at the end.
        GameObject* o = Model::loadNamed(name)->instantiate();
        WheelSpin* spin = content::common::RigBodies::spinWheels(o);
        ASSERT_TRUE(spin);
        EXPECT_TRUE(node(o, "wheelFL") && node(o, "wheelFR") && node(o, "wheelRL") && node(o, "wheelRR"));
    }
    for (const auto& name : others) {
        SCOPED_TRACE(name);
        auto model = Model::loadNamed(name);
        ASSERT_FALSE(model->isPlaceholder()) << model->error();
        GameObject* o = model->instantiate();
        if (name.starts_with("motorbike")) {
            EXPECT_TRUE(node(o, "wheelFront") && node(o, "wheelRear") && node(o, "muzzle"));
            EXPECT_TRUE(content::common::RigBodies::spinWheels(o));
        }
        if (name.starts_with("flybike")) {
            // Either pair will do, fans or wings, but both sides of it must be there.
            EXPECT_TRUE(node(o, "muzzle") && ((node(o, "fanLeft") && node(o, "fanRight")) ||
                                              (node(o, "wingLeft") && node(o, "wingRight"))));
        }
        if (name.starts_with("mech")) {
            EXPECT_TRUE(node(o, "turret"));
            EXPECT_TRUE(MechRig::attach(o));
        }
        if (name == "aa_gun") {
            ASSERT_TRUE(node(o, "turret") && node(o, "gunBarrel") && node(o, "muzzle"));
            // The chain runs turret, gunBarrel, muzzle: turning the turret carries the barrel
            // along, and tilting the barrel carries the muzzle.
            EXPECT_TRUE(node(o, "muzzle")->isChildOf(node(o, "gunBarrel")));
            EXPECT_TRUE(node(o, "gunBarrel")->isChildOf(node(o, "turret")));
        }
    }
    // Covers the whole set at once, including errors logged while rigs were attached.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

TEST(ShippedModels, RigsNeedTheirNodes) {
    TestWorld tw;
    GameObject* o = GameObject::create("box");
    EXPECT_FALSE(HumanoidRig::attach(o));
    EXPECT_FALSE(MechRig::attach(o));
    EXPECT_FALSE(content::common::RigBodies::spinWheels(o));
    EXPECT_TRUE(tw.log().containsFragment("HumanoidRig: 'box' has no nodes named hips, chest"));
    // One line for each of the three refused calls: a rig that cannot be attached says so once.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 3);
}

// A car's wheels turn by the distance it rolls over their radius, read off the wheel meshes.
TEST(ShippedModels, WheelsRollByTheirOwnRadius) {
    engine::testing::TestWorldOptions options;
    options.dataDir = IP_ASSETS_DIR;
    TestWorld tw(options);
    GameObject* car = Model::loadNamed("car_police")->instantiate();
    WheelSpin* spin = content::common::RigBodies::spinWheels(car);
    ASSERT_TRUE(spin);
    // One frame runs at the starting place and one after the move, so the metre is covered between
    // two frames.
    tw.frames(1);
    car->transform()->setPosition({0, 0, 1});
    tw.frames(1);
    // the tyres are 0.34 m in radius: one metre is 1 / 0.34 radians of turn
    EXPECT_NEAR(std::abs(spin->wheelAngle(0)), glm::degrees(1 / 0.34f), 2.f);
    // 1 / 0.34 is about 2.94 radians or 168.5 degrees, less than half a turn. The sign is dropped,
    // so the test fixes how far a wheel turns and not which way.
    EXPECT_NEAR(std::abs(spin->wheelAngle(3)), glm::degrees(1 / 0.34f), 2.f);
}
