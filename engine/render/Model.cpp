/*
 * Reads glTF binary files into a Model and builds object trees from it. Model::load tries the
 * Resources cache, then passes the file's bytes to fromBytes, which checks size, container frame
 * and JSON nesting before the glTF library parses them. ModelReader turns the parsed document into
 * materials, meshes and nodes, in that order because each refers to the ones before. Files beside
 * the model are reached through FolderJail. A failed load ends in a log entry and a placeholder,
 * so callers get a usable Model rather than null. build and its wrappers turn the node tree into
 * GameObjects with MeshRenderers.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <system_error>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/MeshRenderer.h"

// The glTF reader's declarations; its code is compiled once, in TinyGltf.cpp.
#include "engine/render/TinyGltf.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// These tags are compared with numbers put together by readU32, lowest byte first, so they are
// written in that order too.
constexpr std::uint32_t kGlbMagic = 0x46546C67; // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;

// Extensions whose absence from a file changes nothing we draw.
const std::set<std::string> kKnownExtensions = {"KHR_materials_emissive_strength"};

// Putting the number together byte by byte gives the same result on any host byte order and needs
// no alignment. The caller must make sure that four bytes can be read.
std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The container's frame: header and chunk sizes must fit inside the bytes we were given.
std::string checkGlbFrame(std::span<const std::uint8_t> b) {
    // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk. fromBytes
    // relies on this when it reads the JSON chunk's length at offset 12 and its text at offset 20.
    if (b.size() < 20)
        return "the file is too short to be a glTF binary (" + std::to_string(b.size()) + " bytes)";
    if (readU32(b.data()) != kGlbMagic) return "not a glTF binary file (wrong magic)";
    if (readU32(b.data() + 4) != 2)
        return "glTF binary version " + std::to_string(readU32(b.data() + 4)) + " is not supported";
    // The 32-bit sizes are widened to 64 bits so that `at + 8 + size` below cannot wrap around.
    // Bytes after the stated length are tolerated and not looked at.
    const std::uint64_t length = readU32(b.data() + 8);
    if (length > b.size())
        return "the file is truncated (" + std::to_string(b.size()) + " of " + std::to_string(length) +
               " bytes)";
    std::uint64_t at = 12;
    bool first = true;
    while (at < length) {
        if (at + 8 > length) return "a chunk header runs past the end of the file";
        const std::uint64_t size = readU32(b.data() + at);
        const std::uint32_t type = readU32(b.data() + at + 4);
        if (at + 8 + size > length) return "a chunk runs past the end of the file (the file is truncated)";
        if (first && type != kChunkJson) return "the first chunk is not JSON";
        if (!first && type != kChunkBin && type != kChunkJson) {
            // unknown chunks are skipped, as glTF allows
        }
        if (first && size == 0) return "the JSON chunk is empty";
        first = false;
        // Chunks start on multiples of four: a size of 5 moves on by 8 + 8 bytes. Padding may
        // carry `at` past `length` on the last chunk, which simply ends the loop.
        at += 8 + ((size + 3) & ~std::uint64_t(3));
    }
    if (first) return "the file has no JSON chunk";
    return {};
}

// Makes a message of several lines fit one log entry: "a\nb\n" becomes "a; b". The trailing
// newlines go first, or the text would end in a stray separator.
std::string oneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    for (std::size_t i = 0; (i = s.find('\n', i)) != std::string::npos;)
        s.replace(i, 1, "; ");
    return s;
}

// External files named by a model are only read from the model's own folder.
struct FolderJail {
    fs::path folder;
    std::string refused;

    // Gives the resolved path of a file the model names, or nothing when it lies outside `folder`.
    // An empty folder, as for a model that comes from memory alone, refuses every file.
    std::optional<fs::path> inside(const std::string& file) const {
        if (folder.empty()) return std::nullopt;
        std::error_code ec;
        // Both paths are resolved before they are compared, so links and ".." are followed first.
        // With the folder /m, "tex/../a.png" becomes /m/a.png and is accepted, while "../x.bin"
        // becomes /x.bin, whose relative path starts with "..", and is refused.
        fs::path base = fs::weakly_canonical(folder, ec);
        if (ec) return std::nullopt;
        fs::path full =
            fs::weakly_canonical(fs::path(file).is_absolute() ? fs::path(file) : folder / file, ec);
        if (ec) return std::nullopt;
        auto rel = full.lexically_relative(base);
        if (rel.empty() || *rel.begin() == "..") return std::nullopt;
        return full;
    }
};

// This and the next three functions are the file callbacks given to the glTF loader in fromBytes;
// `user` is the FolderJail living on that function's stack.
bool jailExists(const std::string& file, void* user) {
    auto* jail = static_cast<FolderJail*>(user);
    auto p = jail->inside(file);
    return p && Files::fileExists(*p);
}

// Names are passed on as they are, with no expansion of variables or home folders, so the jail
// judges the same text that the model contains.
std::string jailExpand(const std::string& file, void*) {
    return file;
}

// Messages are appended and end in a newline because the loader collects several in one string;
// oneLine joins them later.
bool jailRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    auto* jail = static_cast<FolderJail*>(user);
    auto p = jail->inside(file);
    if (!p) {
        jail->refused = file;
        if (err) *err += "refused to read '" + file + "' outside the model's folder\n";
        return false;
    }
    std::error_code ec;
    // The size is asked for before reading, so an oversized file is turned down without being
    // loaded into memory.
    auto size = fs::file_size(*p, ec);
    if (ec || size > Model::kMaxFileBytes) {
        if (err) *err += "'" + file + "' is missing or too large\n";
        return false;
    }
    auto bytes = Files::readBytes(*p);
    if (!bytes.ok()) {
        if (err) *err += bytes.error + "\n";
        return false;
    }
    *out = std::move(*bytes.value);
    return true;
}

bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are never written";
    return false;
}

// Pictures are decoded after parsing (see `ModelReader::picture`); this keeps the encoded bytes.
struct PictureBytes {
    // Indexed by the document's image number; an empty entry means that no bytes were kept for
    // that image.
    std::vector<std::vector<std::uint8_t>> encoded;
};

// Stands in for the loader's own image decoding. It reports success without decoding, so a bad
// picture does not fail the parse; ModelReader::picture can then replace just that picture with
// the checker.
bool keepPictureBytes(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void* user) {
    auto* store = static_cast<PictureBytes*>(user);
    // a picture in a buffer view is handed over without its range checked: it is read after parsing,
    // when the view can be checked against its buffer (see `ModelReader::picture`)
    if (index >= 0 && image->bufferView < 0) {
        // Images kept in buffer views leave no entry here, so the list grows to the index at hand
        // and may have gaps.
        if (store->encoded.size() <= std::size_t(index)) store->encoded.resize(std::size_t(index) + 1);
        store->encoded[std::size_t(index)].assign(bytes, bytes + std::max(size, 0));
    }
    image->width = image->height = 0;
    return true;
}

} // namespace

// Turns a parsed glTF document into a `Model`, checking every index and byte range on the way.
class ModelReader {
public:
    // The document and the pictures are held by reference and must outlive the reader; fromBytes
    // declares them before it for that reason.
    ModelReader(const tinygltf::Model& doc, const PictureBytes& pictures, std::string name)
        : doc_(doc), pictures_(pictures), name_(std::move(name)) {}

    // Returns null with `problem` set when the document cannot be used. Materials come first
    // because each part checks its material index against them, and nodes come last because they
    // check their mesh index.
    std::shared_ptr<Model> read(std::string& problem) {
        auto model = std::make_shared<Model>();
        model->name_ = name_;
        for (const std::string& ext : doc_.extensionsRequired)
            if (!kKnownExtensions.count(ext)) {
                problem = "needs the unsupported extension " + ext;
                return nullptr;
            }
        for (const std::string& ext : doc_.extensionsUsed)
            if (!kKnownExtensions.count(ext))
                Log::warning("Model: " + name_ + ": ignores the optional extension " + ext);
        for (const auto& m : doc_.materials)
            model->materials_.push_back(material(m));
        if (!problem_.empty()) return fail(problem);
        for (const auto& mesh : doc_.meshes) {
            ModelMesh out;
            out.name = mesh.name;
            for (const auto& prim : mesh.primitives) {
                ModelPart part;
                part.mesh = meshData(prim);
                if (!problem_.empty()) return fail(problem);
                // A null mesh without a problem is a part that was skipped, such as lines or
                // points; the rest of the mesh is still used.
                if (!part.mesh) continue;
                // A missing or impossible material index becomes -1, for which build uses a
                // default Material.
                part.material = prim.material >= 0 && std::size_t(prim.material) < model->materials_.size()
                                    ? prim.material
                                    : -1;
                out.parts.push_back(std::move(part));
            }
            // A mesh is added even when none of its parts could be used, since nodes refer to
            // meshes by their position in the document.
            model->meshes_.push_back(std::move(out));
        }
        if (!nodes(*model)) return fail(problem);
        return model;
    }

    // Kept apart from `problem_` because a bad picture is not fatal: the model is still returned,
    // with the checker in the picture's place.
    std::string pictureProblems() const { return pictureProblem_; }

private:
    std::shared_ptr<Model> fail(std::string& problem) {
        problem = problem_;
        return nullptr;
    }

    // Null means that the material names no texture, which is normal. A texture that is named but
    // unusable gives the checker and a note in `pictureProblem_`.
    Texture picture(int textureIndex) {
        if (textureIndex < 0) return nullptr;
        if (std::size_t(textureIndex) >= doc_.textures.size())
            return missing("texture " + std::to_string(textureIndex) + " does not exist");
        const int source = doc_.textures[std::size_t(textureIndex)].source;
        if (source < 0 || std::size_t(source) >= doc_.images.size())
            return missing("texture " + std::to_string(textureIndex) + " has no picture");
        // Cached by image rather than by texture, so textures using the same image share one
        // Picture. Failures are cached as well, which keeps an undecodable image from being
        // reported once per material.
        if (auto it = decoded_.find(source); it != decoded_.end()) return it->second;
        const tinygltf::Image& image = doc_.images[std::size_t(source)];
        const std::string label =
            image.uri.empty() ? "picture " + std::to_string(source) : "picture '" + image.uri + "'";
        Texture t;
        std::span<const std::uint8_t> encoded;
        if (image.bufferView >= 0)
            encoded = viewBytes(image.bufferView);
        else if (std::size_t(source) < pictures_.encoded.size())
            encoded = pictures_.encoded[std::size_t(source)];
        if (!encoded.empty()) {
            auto p = ImageDecoder::decode(encoded, name_ + " " + label);
            if (!p)
                t = missing(label + " does not decode");
            else if (p->width > Model::kMaxPictureSide || p->height > Model::kMaxPictureSide)
                t = missing(label + " is larger than " + std::to_string(Model::kMaxPictureSide) + " pixels");
            else
                t = std::make_shared<const Picture>(std::move(*p));
        } else {
            t = missing(label + " is missing");
        }
        decoded_[source] = t;
        return t;
    }

    // The bytes of a buffer view, or none when the view does not lie inside its buffer.
    std::span<const std::uint8_t> viewBytes(int index) const {
        // An empty result also stands for every kind of bad index or range; picture() then reports
        // the image as missing.
        if (index < 0 || std::size_t(index) >= doc_.bufferViews.size()) return {};
        const auto& bv = doc_.bufferViews[std::size_t(index)];
        if (bv.buffer < 0 || std::size_t(bv.buffer) >= doc_.buffers.size()) return {};
        const auto& data = doc_.buffers[std::size_t(bv.buffer)].data;
        // The offset is compared first, so the subtraction cannot go below zero. In a buffer of
        // 100 bytes, offset 60 with length 41 is refused because only 40 remain, and a huge length
        // cannot wrap a sum around.
        if (bv.byteOffset > data.size() || bv.byteLength > data.size() - bv.byteOffset) return {};
        return {data.data() + bv.byteOffset, bv.byteLength};
    }

    Texture missing(const std::string& what) {
        if (!pictureProblem_.empty()) pictureProblem_ += "; ";
        pictureProblem_ += what;
        return missingTexture();
    }

    Material material(const tinygltf::Material& m) {
        Material out;
        const auto& pbr = m.pbrMetallicRoughness;
        // A factor list that is too short leaves the remaining channels at the defaults of
        // Material.
        for (std::size_t i = 0; i < 4 && i < pbr.baseColorFactor.size(); ++i)
            out.color[int(i)] = float(pbr.baseColorFactor[i]);
        // Alpha below 1 makes a Material draw blended, so alpha counts only when the file asks for
        // blending.
        if (m.alphaMode != "BLEND") out.color.a = 1;
        out.metallic = std::clamp(float(pbr.metallicFactor), 0.f, 1.f);
        out.roughness = std::clamp(float(pbr.roughnessFactor), 0.f, 1.f);
        for (std::size_t i = 0; i < 3 && i < m.emissiveFactor.size(); ++i)
            out.emission[int(i)] = float(m.emissiveFactor[i]);
        // The factor may push emission above 1: 0.5 with a strength of 4 gives 2. It is not
        // clamped.
        if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end()) {
            const auto& strength = it->second.Get("emissiveStrength");
            if (strength.IsNumber()) out.emission *= float(strength.GetNumberAsDouble());
        }
        out.texture = picture(pbr.baseColorTexture.index);
        out.emissionTexture = picture(m.emissiveTexture.index);
        // The picture is multiplied into the emission, so with an emission of zero it could add
        // nothing.
        if (out.emissionTexture && glm::all(glm::equal(out.emission, glm::vec3(0))))
            out.emissionTexture = nullptr;
        return out;
    }

    // A checked view of one accessor's elements.
    struct View {
        // Points into a buffer of the parsed document, so a View must not outlive it. Once view()
        // has returned one, elements 0 to count - 1 can be read without further range checks.
        const std::uint8_t* data = nullptr;
        std::size_t count = 0, stride = 0;
        int componentType = 0, components = 0;
        bool normalized = false;
    };

    // glTF allows strides of 4 to 252 bytes; anything larger is not a vertex layout.
    static constexpr std::size_t kMaxStride = 252;

    // 0 marks a type that is not read here, such as a matrix; view() refuses it.
    static int componentCount(int type) {
        switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;
        }
    }

    // Returns nothing and sets `problem_` when the accessor cannot be read in full; `what` names
    // the data in the message.
    std::optional<View> view(int index, const char* what) {
        if (index < 0 || std::size_t(index) >= doc_.accessors.size()) {
            problem_ = std::string("the ") + what + " accessor " + std::to_string(index) + " does not exist";
            return std::nullopt;
        }
        const auto& a = doc_.accessors[std::size_t(index)];
        View v;
        v.count = a.count;
        v.componentType = a.componentType;
        v.components = componentCount(a.type);
        v.normalized = a.normalized;
        const int componentBytes = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
        if (v.components == 0 || componentBytes <= 0) {
            problem_ = std::string("the ") + what + " accessor has an unknown element type";
            return std::nullopt;
        }
        const std::size_t element = std::size_t(componentBytes) * std::size_t(v.components);
        if (a.sparse.isSparse || a.bufferView < 0 || std::size_t(a.bufferView) >= doc_.bufferViews.size()) {
            problem_ = std::string("the ") + what + " accessor has no usable buffer view";
            return std::nullopt;
        }
        const auto& bv = doc_.bufferViews[std::size_t(a.bufferView)];
        if (bv.buffer < 0 || std::size_t(bv.buffer) >= doc_.buffers.size()) {
            problem_ = std::string("the ") + what + " buffer view names a missing buffer";
            return std::nullopt;
        }
        const auto& buffer = doc_.buffers[std::size_t(bv.buffer)].data;
        // A stride of 0 in the file means tightly packed elements: three floats then follow each
        // other every 12 bytes.
        v.stride = bv.byteStride ? bv.byteStride : element;
        // Every figure comes from the file: compare by subtraction and division so that no sum or product
        // can wrap around.
        const std::size_t size = buffer.size();
        bool fits = v.stride >= element && v.stride <= kMaxStride && bv.byteOffset <= size &&
                    bv.byteLength <= size - bv.byteOffset && a.byteOffset <= bv.byteLength;
        // The last element needs only its own bytes, not a whole stride. With 12-byte elements
        // every 32 bytes and 44 bytes of room, (44 - 12) / 32 = 1, so count - 1 may be at most 1
        // and two elements fit. Testing `room >= element` first keeps that subtraction from
        // wrapping. An empty accessor needs no room.
        if (fits && v.count > 0) {
            const std::size_t room = bv.byteLength - a.byteOffset;
            fits = room >= element && v.count - 1 <= (room - element) / v.stride;
        }
        if (!fits) {
            problem_ = std::string("the ") + what + " data runs past the end of its buffer";
            return std::nullopt;
        }
        const std::size_t first = bv.byteOffset + a.byteOffset;
        v.data = buffer.data() + first;
        return v;
    }

    // Reads one component as a float. Normalised integers are scaled to 0..1 or -1..1, others keep
    // their value. Wider types are copied with memcpy because the file's offsets and stride need
    // not be aligned for them.
    static float component(const View& v, std::size_t i, int c) {
        const std::uint8_t* p = v.data + i * v.stride;
        switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p + c * 4, 4);
            // Infinities and NaN become 0, as a single one would spoil the bounds and the normals
            // worked out from the positions.
            return std::isfinite(f) ? f : 0.f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return v.normalized ? p[c] / 255.f : float(p[c]);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const float f = float(std::int8_t(p[c]));
            // Signed types have one more negative value than positive: -128 / 127 is about -1.008,
            // hence the limit at -1.
            return v.normalized ? std::max(f / 127.f, -1.f) : f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s;
            std::memcpy(&s, p + c * 2, 2);
            return v.normalized ? s / 65535.f : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t s;
            std::memcpy(&s, p + c * 2, 2);
            return v.normalized ? std::max(s / 32767.f, -1.f) : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, p + c * 4, 4);
            return float(u);
        }
        default:
            return 0.f;
        }
    }

    // Indices are not read through component(), because a float cannot hold every whole number
    // above 16777216.
    static std::uint32_t index(const View& v, std::size_t i) {
        const std::uint8_t* p = v.data + i * v.stride;
        switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s;
            std::memcpy(&s, p, 2);
            return s;
        }
        default: {
            std::uint32_t u;
            std::memcpy(&u, p, 4);
            return u;
        }
        }
    }

    // Reads an accessor into vectors of N floats. Components the file does not have stay 1, so a
    // colour of three components becomes (r, g, b, 1); components beyond N are dropped.
    template <int N> std::vector<glm::vec<N, float>> values(const View& v) {
        std::vector<glm::vec<N, float>> out(v.count, glm::vec<N, float>(1.f));
        for (std::size_t i = 0; i < v.count; ++i)
            for (int c = 0; c < std::min(N, v.components); ++c)
                out[i][c] = component(v, i, c);
        return out;
    }

    // Null with `problem_` empty means that this part is skipped; null with `problem_` set makes
    // the whole model fail. read() tells the two apart.
    MeshHandle meshData(const tinygltf::Primitive& prim) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) {
            Log::warning("Model: " + name_ + ": skips a mesh part that is not made of triangles");
            return nullptr;
        }
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) {
            problem_ = "a mesh part has no positions";
            return nullptr;
        }
        auto pv = view(pos->second, "position");
        if (!pv) return nullptr;
        if (pv->components != 3 || pv->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            problem_ = "positions are not three floats each";
            return nullptr;
        }
        // The total runs over all parts of the file, not just this one, and is checked before any
        // vertex is copied.
        vertices_ += pv->count;
        if (vertices_ > Model::kMaxVertices) {
            problem_ = "has more than " + std::to_string(Model::kMaxVertices) + " vertices";
            return nullptr;
        }
        auto mesh = std::make_shared<MeshData>();
        mesh->positions = values<3>(*pv);
        const std::size_t n = pv->count;
        if (prim.indices >= 0) {
            auto iv = view(prim.indices, "index");
            if (!iv) return nullptr;
            if (iv->components != 1) {
                problem_ = "indices are not single numbers";
                return nullptr;
            }
            // A last triangle that is not complete is dropped: 10 indices give 9.
            mesh->indices.resize(iv->count - iv->count % 3);
            for (std::size_t i = 0; i < mesh->indices.size(); ++i) {
                mesh->indices[i] = index(*iv, i);
                // Has to be checked before computeNormals, which uses the indices on the positions
                // without a check of its own.
                if (mesh->indices[i] >= n) {
                    problem_ = "an index points past the vertices";
                    return nullptr;
                }
            }
        } else {
            // Without indices, each run of three vertices in file order is a triangle; 7 vertices
            // give 6 indices.
            mesh->indices.resize(n - n % 3);
            for (std::size_t i = 0; i < mesh->indices.size(); ++i)
                mesh->indices[i] = std::uint32_t(i);
        }
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
            auto nv = view(it->second, "normal");
            if (!nv) return nullptr;
            if (nv->count != n) {
                problem_ = "normals and positions differ in number";
                return nullptr;
            }
            mesh->normals = values<3>(*nv);
            // Normals need not have unit length in the file. One of almost no length has no
            // direction and becomes straight up.
            for (auto& v : mesh->normals)
                v = glm::length(v) > 1e-6f ? glm::normalize(v) : glm::vec3(0, 1, 0);
        } else {
            // Works from the triangles, so it can run only once the indices are filled in.
            computeNormals(*mesh);
        }
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
            auto uv = view(it->second, "texture coordinate");
            if (!uv) return nullptr;
            if (uv->count != n) {
                problem_ = "texture coordinates and positions differ in number";
                return nullptr;
            }
            mesh->uvs = values<2>(*uv);
        }
        if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end()) {
            auto cv = view(it->second, "colour");
            if (!cv) return nullptr;
            if (cv->count != n) {
                problem_ = "vertex colours and positions differ in number";
                return nullptr;
            }
            mesh->colors = values<4>(*cv);
            if (cv->components == 3)
                for (auto& c : mesh->colors)
                    c.a = 1;
        }
        // Done before the mesh is handed out, since a MeshHandle gives read-only access.
        mesh->computeBounds();
        return mesh;
    }

    // The cross product is as long as twice the triangle's area, so adding it up unnormalised lets
    // large triangles count for more. Vertices that share an index are smoothed together, and
    // those in no triangle end up pointing straight up.
    static void computeNormals(MeshData& m) {
        m.normals.assign(m.positions.size(), glm::vec3(0));
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            m.normals[a] += n;
            m.normals[b] += n;
            m.normals[c] += n;
        }
        for (auto& v : m.normals)
            v = glm::length(v) > 1e-9f ? glm::normalize(v) : glm::vec3(0, 1, 0);
    }

    // Copies the nodes under the same indices as in the document, links each child to its parent
    // and picks the roots. What it refuses matters later: restBounds and build follow the children
    // recursively and would not end on a loop.
    bool nodes(Model& model) {
        const std::size_t count = doc_.nodes.size();
        model.nodes_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& src = doc_.nodes[i];
            ModelNode& n = model.nodes_[i];
            n.name = src.name.empty() ? "node" + std::to_string(i) : src.name;
            // A mesh index that does not exist leaves a node that draws nothing but still places
            // its children.
            n.mesh = src.mesh >= 0 && std::size_t(src.mesh) < model.meshes_.size() ? src.mesh : -1;
            // A matrix is split into position, rotation and scale, because a ModelNode holds only
            // those. Skew and perspective are dropped, so a sheared matrix loses its shear.
            if (src.matrix.size() == 16) {
                glm::mat4 m;
                for (int k = 0; k < 16; ++k)
                    glm::value_ptr(m)[k] = float(src.matrix[std::size_t(k)]);
                glm::vec3 skew;
                glm::vec4 perspective;
                if (!glm::decompose(m, n.scale, n.rotation, n.position, skew, perspective)) {
                    problem_ = "node '" + n.name + "' has a matrix that is not a placement";
                    return false;
                }
            } else {
                if (src.translation.size() == 3)
                    n.position = {src.translation[0], src.translation[1], src.translation[2]};
                // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
                if (src.rotation.size() == 4)
                    n.rotation = glm::normalize(glm::quat(float(src.rotation[3]), float(src.rotation[0]),
                                                          float(src.rotation[1]), float(src.rotation[2])));
                if (src.scale.size() == 3) n.scale = {src.scale[0], src.scale[1], src.scale[2]};
            }
            for (int c : src.children) {
                if (c < 0 || std::size_t(c) >= count || std::size_t(c) == i) {
                    problem_ = "node '" + n.name + "' has a child that does not exist";
                    return false;
                }
                n.children.push_back(c);
            }
        }
        for (std::size_t i = 0; i < count; ++i)
            for (int c : model.nodes_[i].children) {
                // Also catches a child listed twice by the same parent, since the first time has
                // already set its parent.
                if (model.nodes_[std::size_t(c)].parent >= 0) {
                    problem_ = "node '" + model.nodes_[std::size_t(c)].name + "' has two parents";
                    return false;
                }
                model.nodes_[std::size_t(c)].parent = int(i);
            }
        // a loop of nodes would have no root above it: every node must reach one
        for (std::size_t i = 0; i < count; ++i) {
            // A climb to the root passes at most `count` nodes, so one step more proves a loop.
            // With two nodes that are each other's parent, the third step reports it.
            std::size_t steps = 0;
            for (int p = int(i); p >= 0; p = model.nodes_[std::size_t(p)].parent)
                if (++steps > count) {
                    problem_ = "node '" + model.nodes_[i].name + "' is its own ancestor";
                    return false;
                }
        }
        // The default scene decides the roots, or the first scene when no valid default is given;
        // a document without scenes uses every node that has no parent. Nodes outside the chosen
        // scene stay in `nodes_`, where findNode still sees them, but build does not reach them.
        std::vector<int> sceneRoots;
        if (!doc_.scenes.empty()) {
            const int s = doc_.defaultScene >= 0 && std::size_t(doc_.defaultScene) < doc_.scenes.size()
                              ? doc_.defaultScene
                              : 0;
            sceneRoots = doc_.scenes[std::size_t(s)].nodes;
        } else {
            for (std::size_t i = 0; i < count; ++i)
                if (model.nodes_[i].parent < 0) sceneRoots.push_back(int(i));
        }
        for (int r : sceneRoots) {
            // A root with a parent would lose its parent's placement and could be built a second
            // time through that parent.
            if (r < 0 || std::size_t(r) >= count || model.nodes_[std::size_t(r)].parent >= 0) {
                problem_ = "the scene lists a node that does not exist or is not at the top";
                return false;
            }
            model.roots_.push_back(r);
        }
        return true;
    }

    const tinygltf::Model& doc_;
    const PictureBytes& pictures_;
    std::string name_;
    std::string problem_, pictureProblem_;
    // Pictures by image index, including the checker for images that failed.
    std::map<int, Texture> decoded_;
    // Vertices read so far over all mesh parts, held against Model::kMaxVertices.
    std::size_t vertices_ = 0;
};

// Does not return null for a file it cannot use: the problem is logged and a placeholder carrying
// it in `error_` is returned. The checks run from cheap to costly, and each relies on those before
// it.
std::shared_ptr<const Model> Model::fromBytes(std::span<const std::uint8_t> bytes, std::string name,
                                              const fs::path& folder) {
    auto failed = [&](const std::string& problem) {
        Log::error("Model: " + name + ": " + oneLine(problem));
        // placeholder() makes a new Model each time, so casting away const and writing to it
        // changes no model that others hold.
        auto p = std::const_pointer_cast<Model>(placeholder(name));
        p->error_ = oneLine(problem);
        return std::shared_ptr<const Model>(p);
    };
    if (bytes.size() > kMaxFileBytes)
        return failed("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    // Must come before the JSON is looked at: it proves that the chunk at offset 20 lies within
    // the bytes for its whole stated length.
    if (std::string frame = checkGlbFrame(bytes); !frame.empty()) return failed(frame);
    // the glTF reader walks the JSON recursively (extras, extensions): refuse deep nesting before it looks
    const std::string_view jsonChunk(reinterpret_cast<const char*>(bytes.data()) + 20,
                                     readU32(bytes.data() + 12));
    if (std::string deep = Json::nestingFault(jsonChunk); !deep.empty()) return failed("its JSON " + deep);

    tinygltf::TinyGLTF loader;
    PictureBytes pictures;
    // The loader keeps only the addresses of the jail and the picture store, so both must live
    // until parsing is done.
    FolderJail jail{folder, {}};
    loader.SetImageLoader(keepPictureBytes, &pictures);
    loader.SetFsCallbacks({jailExists, jailExpand, jailRead, refuseWrite, &jail});
    tinygltf::Model doc;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadBinaryFromMemory(&doc, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()),
                                         folder.string());
    } catch (const std::exception& e) { // the JSON parser throws on some malformed input
        err = e.what();
    }
    if (!ok) return failed(err.empty() ? "the file does not parse as glTF" : err);

    ModelReader reader(doc, pictures, name);
    std::string problem;
    std::shared_ptr<Model> model;
    try {
        model = reader.read(problem);
    } catch (const std::exception& e) { // out of memory on a file that passed every check
        problem = e.what();
    }
    if (!model) return failed(problem);
    // Picture problems are logged, but the model is kept and its `error_` is not set.
    if (std::string p = reader.pictureProblems(); !p.empty())
        Log::error("Model: " + name + ": " + p + " (drawn with the missing-texture checker)");
    return model;
}

// A glowing magenta box, raised by half its height so that it stands on its origin. It logs
// nothing itself, and its indices are all valid, so build and restBounds treat it like any other
// model.
std::shared_ptr<const Model> Model::placeholder(std::string name) {
    auto m = std::make_shared<Model>();
    m->name_ = std::move(name);
    m->placeholder_ = true;
    Material mat;
    mat.color = {1, 0, 1, 1};
    mat.emission = {0.6f, 0, 0.6f};
    m->materials_.push_back(mat);
    m->meshes_.push_back({"placeholder", {{primitiveMesh(PrimitiveMesh::Box), 0}}});
    ModelNode node;
    node.name = "placeholder";
    node.position = {0, 0.5f, 0};
    node.mesh = 0;
    m->nodes_.push_back(node);
    m->roots_.push_back(0);
    return m;
}

// The result is cached under its normalised full path, so "a/../b.glb" and "b.glb" share one
// Model. Placeholders are cached too: while the entry lasts, a missing file is reported once and
// not tried again.
std::shared_ptr<const Model> Model::load(const fs::path& path) {
    const fs::path full = path.is_absolute() ? path : Application::dataPath() / path;
    const std::string key = "models:" + full.lexically_normal().string();
    if (auto cached = Resources::load<Model>(key)) return cached;
    const std::string name = path.stem().string();
    std::shared_ptr<const Model> model;
    std::error_code ec;
    const auto size = fs::file_size(full, ec);
    if (ec) {
        Log::error("Model: " + name + ": cannot read " + full.string() + " (" + ec.message() + ")");
        model = placeholder(name);
    } else if (size > kMaxFileBytes) {
        // The zeroed buffer is one byte over the limit, so fromBytes stops at its first check; the
        // file itself is not read.
        model = fromBytes(std::vector<std::uint8_t>(kMaxFileBytes + 1), name); // reports the size
    } else if (auto bytes = Files::readBytes(full); !bytes.ok()) {
        Log::error("Model: " + name + ": " + bytes.error);
        model = placeholder(name);
    } else {
        // The file's own folder is passed along so that buffers and pictures stored beside the
        // model can be read.
        model = fromBytes(*bytes.value, name, full.parent_path());
    }
    Resources::add<Model>(key, std::const_pointer_cast<Model>(model));
    return model;
}

std::shared_ptr<const Model> Model::loadNamed(std::string_view name) {
    return load(modelPath(name));
}

// "tree" becomes models/tree.glb, a relative path that Model::load looks up under the
// application's data path.
fs::path modelPath(std::string_view name) {
    return fs::path("models") / (std::string(name) + ".glb");
}

// Gives an index into `nodes_`, the first one when several nodes share the name, or -1.
int Model::findNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return int(i);
    return -1;
}

// Transforms the corners of each part's box rather than its vertices. This is quick but can come
// out too large: a sphere of radius 0.5 turned by 45 degrees around y gets a half width of about
// 0.707.
std::pair<glm::vec3, glm::vec3> Model::restBounds() const {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false;
    std::function<void(int, const glm::mat4&)> walk = [&](int i, const glm::mat4& parent) {
        const ModelNode& n = nodes_[std::size_t(i)];
        glm::mat4 m = parent * glm::translate(glm::mat4(1), n.position) * glm::mat4_cast(n.rotation) *
                      glm::scale(glm::mat4(1), n.scale);
        if (n.mesh >= 0)
            for (const ModelPart& part : meshes_[std::size_t(n.mesh)].parts) {
                const MeshData& d = *part.mesh;
                // Bits 0, 1 and 2 choose the side in x, y and z: corner 5 is (+1, -1, +1).
                for (int corner = 0; corner < 8; ++corner) {
                    glm::vec3 c =
                        d.boundsCenter + d.boundsExtents * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1,
                                                                     corner & 4 ? 1 : -1);
                    glm::vec3 w(m * glm::vec4(c, 1));
                    lo = glm::min(lo, w);
                    hi = glm::max(hi, w);
                    any = true;
                }
            }
        for (int c : n.children)
            walk(c, m);
    };
    for (int r : roots_)
        walk(r, glm::mat4(1));
    // Without any mesh, lo and hi still hold their starting extremes, so a zero box at the origin
    // is returned instead.
    if (!any) return {glm::vec3(0), glm::vec3(0)};
    return {lo, hi};
}

// Makes an extra object named after the model above the model's own roots, so there is one object
// to return and place even when the scene has several roots or none.
GameObject* Model::build() const {
    GameObject* root = GameObject::create(name_);
    std::function<void(int, Transform*)> add = [&](int i, Transform* parent) {
        const ModelNode& n = nodes_[std::size_t(i)];
        GameObject* o = GameObject::create(n.name);
        Transform* t = o->transform();
        t->setParent(parent, false);
        t->setLocalPosition(n.position);
        t->setLocalRotation(n.rotation);
        t->setLocalScale(n.scale);
        // Each part gets a MeshRenderer of its own, so a mesh with three materials puts three
        // renderers on the same object.
        if (n.mesh >= 0)
            for (const ModelPart& part : meshes_[std::size_t(n.mesh)].parts)
                o->addComponent<MeshRenderer>(
                    part.mesh, part.material >= 0 ? materials_[std::size_t(part.material)] : Material{});
        for (int c : n.children)
            add(c, t);
    };
    for (int r : roots_)
        add(r, root->transform());
    return root;
}

Prefab Model::prefab() const {
    // the template keeps the model alive through its copy of the parts it needs
    auto self = std::make_shared<const Model>(*this);
    return Prefab(name_, [self] { return self->build(); });
}

GameObject* Model::instantiate(const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) const {
    // The builder holds only `this` and so is good only while this model lives; prefab() serves
    // callers who keep one. The `engine::` is needed because the member of the same name hides the
    // free function.
    if (GameObject* root =
            engine::instantiate(Prefab(name_, [this] { return build(); }), position, rotation, parent))
        return root;
    // the tree could not be built (the error is in the log): callers still get an object to hang things on
    return engine::instantiate(Prefab(name_, [this] { return placeholder(name_)->build(); }), position,
                               rotation, parent);
}

GameObject* instantiateModel(const fs::path& path, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent) {
    // load gives a placeholder rather than null on failure, so the result can be used without a
    // check.
    return Model::load(path)->instantiate(position, rotation, parent);
}

// One picture of 8 x 8 pixels, made on first use and shared by every material that needs it.
Texture missingTexture() {
    static const Texture checker = [] {
        auto p = std::make_shared<Picture>();
        p->width = p->height = 8;
        p->pixels.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint8_t* px = p->pixels.data() + (y * 8 + x) * 4;
                // Squares are two pixels wide: at x = 2, y = 0 the sum is 1 and the pixel is
                // black; at x = 2, y = 2 it is 2 and the pixel is magenta.
                const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
                px[0] = magenta ? 255 : 0;
                px[1] = 0;
                px[2] = magenta ? 255 : 0;
                px[3] = 255;
            }
        return Texture(std::move(p));
    }();
    return checker;
}

} // namespace engine
