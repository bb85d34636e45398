/*
 * Fills a scene with rows of models on turntables, a strip of particle effects, a sun, a floor and
 * a free camera. The label and guide components are created before the loops that place things,
 * because each effect spot or exhibit is handed to them as it is built. After that the behaviours
 * run on their own: models and platforms turn, effects repeat, and names are painted at points
 * projected through the main camera. A "Focus" message moves the camera to one exhibit, using the
 * position and size recorded during building.
 */
#include "content/gallery/Gallery.h"

#include <algorithm>

#include "content/sandbox/FreeCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/UiPainter.h"

namespace content::gallery {

using engine::GameObject;

namespace {

// Turns its object slowly about the vertical axis.
class Spin : public engine::Behaviour {
public:
    explicit Spin(float degreesPerSecond) : speed_(degreesPerSecond) {}

protected:
    void update() override {
        // The step is multiplied on the left, so the turn is about the parent's vertical axis even
        // if the object is tilted. Scaling by frame time keeps the speed independent of frame
        // rate: 20 degrees per second gives a full turn in 18 seconds.
        transform()->setLocalRotation(
            glm::angleAxis(glm::radians(speed_ * engine::Time::deltaTime()), glm::vec3(0, 1, 0)) *
            transform()->localRotation());
    }

private:
    float speed_;
};

// Writes each exhibit's name on the screen under it while it is in view.
class NameLabels : public engine::Behaviour {
public:
    void addLabel(engine::Transform* at, std::string text) {
        labels_.push_back({engine::Ref<engine::Transform>(at), std::move(text)});
    }

protected:
    void onEnable() override {
        // The callback captures this, so it must not outlive the component; id_ is kept so that
        // onDisable can remove exactly this registration.
        id_ = engine::UiLayer::add(
            [this](engine::UiPainter& painter, glm::vec2 screen) { paint(painter, screen); });
    }
    void onDisable() override { engine::UiLayer::remove(id_); }

private:
    void paint(engine::UiPainter& painter, glm::vec2 screen) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return;
        const glm::vec3 eye = cam->transform()->position();
        for (const auto& [at, text] : labels_) {
            // An entry whose transform is gone is skipped but stays in the list.
            if (!at) continue;
            const glm::vec3 p = at->position();
            const float distance = glm::length(p - eye);
            if (distance > 28.f) continue;
            auto s = cam->worldToScreenPoint(p, screen);
            // A point that cannot be projected is dropped first, before its coordinates are read.
            // The margins let a label go on showing when its anchor is just outside the screen.
            if (!s || s->x < -100 || s->x > screen.x + 100 || s->y < -40 || s->y > screen.y + 40) continue;
            // Text shrinks with distance within limits: 20 up to 13 units away, 13 at 20 units,
            // and 11 from about 24 units on.
            const float size = std::clamp(260.f / distance, 11.f, 20.f);
            engine::TextPaint t;
            engine::TextRun shadow{text, size, {0, 0, 0, 0.7f}, true, false, {}};
            engine::TextRun run{text, size, {1, 1, 1, 1}, true, false, {}};
            // The 300-wide box starts 150 left of the point, which centres the text on it; the
            // extra 1 in x and y offsets the shadow.
            t.rect = {s->x - 150 + 1, s->y - size * 1.6f - 1, 300, size * 1.6f};
            t.hAlign = engine::TextHAlign::Center;
            t.vAlign = engine::TextVAlign::Middle;
            t.wrap = false;
            t.runs = {shadow};
            painter.drawText(t);
            // Undoes the shadow's offset, so the white text is painted over it in the true
            // position.
            t.rect.x -= 1;
            t.rect.y += 1;
            t.runs = {run};
            painter.drawText(t);
        }
    }

    std::vector<std::pair<engine::Ref<engine::Transform>, std::string>> labels_;
    int id_ = -1;
};

// Sets off a one-shot effect at its object every few seconds.
class EffectRepeater : public engine::Behaviour {
public:
    EffectRepeater(std::string effect, float every) : effect_(std::move(effect)), every_(every) {}

protected:
    void update() override {
        // The wait starts at 0, so the first update fires at once. It is then reset rather than
        // added to, so a long frame causes one effect, not several to catch up.
        wait_ -= engine::Time::deltaTime();
        if (wait_ > 0) return;
        wait_ = every_;
        engine::ParticlePresets::spawn(effect_, transform()->position(), transform()->rotation());
    }

private:
    std::string effect_;
    float every_;
    float wait_ = 0;
};

// Answers "Focus" with an exhibit's name: puts its camera in front of that exhibit, looking at it.
class ExhibitGuide : public engine::Behaviour {
public:
    /// Remembers where an exhibit stands and how large it is.
    void addExhibit(const std::string& name, engine::Transform* model, float span, float height) {
        // The position is copied now, so the model must already stand in its final place when it
        // is added.
        exhibits_.push_back({name, engine::Ref<engine::Transform>(model), model->position(), span, height});
    }

protected:
    void awake() override {
        answerText("Focus", [this](const std::string& name) { focus(name); });
    }

private:
    struct Exhibit {
        std::string name;
        engine::Ref<engine::Transform> model;
        glm::vec3 at;
        float span, height;
    };
    void focus(const std::string& name) {
        for (const Exhibit& e : exhibits_) {
            // The first exhibit with the name wins; an unknown name leaves the camera where it is.
            if (e.name != name) continue;
            // The camera's distance grows with the larger of span and height, and the floor of 1.2
            // keeps it from getting too close to small props. A span of 4 and height of 2 give a
            // target 1.1 above the base and an eye offset from it by (2.2, 1.8, -5).
            const float size = std::max({e.span, e.height, 1.2f});
            const glm::vec3 target = e.at + glm::vec3(0, e.height * 0.45f + 0.2f, 0);
            const glm::vec3 eye = target + glm::vec3(size * 0.55f, size * 0.45f, -size * 1.25f);
            transform()->setPosition(eye);
            // turn the exhibit so that its front is three-quarters towards the camera
            if (e.model) e.model->setRotation(glm::angleAxis(glm::radians(150.f), glm::vec3(0, 1, 0)));
            transform()->setRotation(engine::lookRotation(glm::normalize(target - eye)));
            return;
        }
    }
    std::vector<Exhibit> exhibits_;
};

} // namespace

const std::vector<std::vector<std::string>>& galleryRows() {
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // returned reference.
    static const std::vector<std::vector<std::string>> rows = {
        {"robot_police_0", "robot_police_1", "robot_police_2", "garage_robot_0", "garage_robot_1",
         "garage_robot_2", "garage_robot_3", "garage_robot_4"},
        {"soldier_0", "soldier_1", "soldier_2", "civilian_0", "civilian_1", "motorbike_0", "motorbike_1",
         "motorbike_2"},
        {"car_police", "car_sports", "car_suv", "car_van", "car_muscle", "car_pickup", "traffic_car_0",
         "traffic_car_1", "traffic_car_2"},
        {"flybike_0", "flybike_1", "flybike_2", "aa_gun", "mech_0", "mech_1", "mech_2"},
        {"barrel", "crate", "lamp_post", "bench", "hydrant", "traffic_cone", "gift_box", "mission_marker",
         "turntable"},
        {"battleship"},
    };
    return rows;
}

void buildGallery() {
    auto& rs = engine::RenderSettings::current();
    rs.ambientLight = {0.46f, 0.48f, 0.54f};
    rs.sky = true;
    rs.fog = true;
    rs.fogColor = {0.70f, 0.76f, 0.84f};
    rs.fogStart = 60;
    rs.fogEnd = 260;
    rs.shadowDistance = 70;

    auto* sun = GameObject::create("Sun");
    sun->transform()->setEulerAngles({50, 70, 0});
    auto* light = sun->addComponent<engine::Light>();
    light->setIntensity(1.1f);
    light->setShadows(true);

    auto* floor = GameObject::create("Floor");
    floor->transform()->setLocalScale({30, 1, 30});
    floor->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Plane,
                                              glm::vec4(0.42f, 0.43f, 0.45f, 1));

    auto* labels = GameObject::create("Labels")->addComponent<NameLabels>();
    // a strip of effects in front of the first row, each with its name
    auto* effects = GameObject::create("Effects");
    const std::vector<std::pair<const char*, float>> shows = {
        {"muzzleFlash", 0.25f}, {"sparks", 0.7f},        {"blood", 1.2f}, {"smoke", 0}, {"fire", 0},
        {"explosion", 3.f},     {"transformation", 2.f}, {"dust", 0}};
    for (std::size_t k = 0; k < shows.size(); ++k) {
        // Eight spots 4 apart run from x = -14 to 14, centred on the floor's middle.
        const glm::vec3 at(float(k) * 4.f - 14.f, 0, -9.f);
        const auto& [name, every] = shows[k];
        auto* spot = GameObject::create(std::string(name) + " effect");
        spot->transform()->setParent(effects->transform(), false);
        const bool aimed = std::string_view(name) == "muzzleFlash" || std::string_view(name) == "sparks" ||
                           std::string_view(name) == "blood";
        // The aimed effects start at 1.2 and get a direction of their own; the others start just
        // above the floor.
        spot->transform()->setPosition(at + glm::vec3(0, aimed ? 1.2f : 0.1f, 0));
        if (aimed) spot->transform()->setEulerAngles({-10, -90, 0});
        // A period of 0 marks an effect that is spawned once, here, with the spot passed along;
        // the others get a repeater.
        if (every > 0)
            spot->addComponent<EffectRepeater>(name, every);
        else
            engine::ParticlePresets::spawn(name, spot->transform()->position(), spot->transform()->rotation(),
                                           spot->transform());
        auto* label = GameObject::create(std::string(name) + " label");
        label->transform()->setParent(effects->transform(), false);
        label->transform()->setPosition(at + glm::vec3(0, 0, -1.2f));
        labels->addLabel(label->transform(), name);
    }

    auto* cam = GameObject::create("FreeCamera");
    auto* guide = cam->addComponent<ExhibitGuide>();
    auto* exhibits = GameObject::create("Exhibits");
    const auto stand = engine::Model::loadNamed("turntable");
    const auto& rows = galleryRows();
    float z = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // each row is as deep as its largest model needs
        float rowDepth = 0;
        // The whole row is loaded and measured before anything is placed, because the spacing
        // depends on its largest model.
        std::vector<std::shared_ptr<const engine::Model>> models;
        for (const auto& name : rows[r]) {
            models.push_back(engine::Model::loadNamed(name));
            auto [lo, hi] = models.back()->restBounds();
            rowDepth = std::max({rowDepth, hi.x - lo.x, hi.z - lo.z});
        }
        // The same gap serves as spacing along the row and as the row's depth: a largest extent of
        // 6 gives 7.5, while small props still get 5.
        const float gap = std::max(5.f, rowDepth + 1.5f);
        // Half the gap goes before the row and half after it, so each row sits in the middle of
        // its own strip. Gaps of 5 and then 7.5 put the centres at z = 2.5 and 8.75.
        z += gap * 0.5f;
        const float width = gap * float(rows[r].size() - 1);
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            const glm::vec3 at(gap * float(k) - width * 0.5f, 0, z);
            GameObject* standObject = stand->instantiate(at, glm::quat(1, 0, 0, 0), exhibits->transform());
            auto [lo, hi] = models[k]->restBounds();
            const float span = std::max(hi.x - lo.x, hi.z - lo.z);
            const float fit = std::clamp(span / 3.0f, 0.55f, 3.f);
            // Only x and z are scaled to the model's span, so the stand's height stays the same
            // and the fixed lift of 0.24 below suits every exhibit.
            standObject->transform()->setLocalScale(glm::vec3(fit, 1, fit));
            // The exhibit is a sibling of its stand, not a child, so the stand's uneven scale
            // cannot distort it. The half turn points its +z side at the opening camera, which
            // stands at negative z.
            GameObject* exhibit = models[k]->instantiate(
                at + glm::vec3(0, 0.24f, 0), glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0)),
                exhibits->transform());
            exhibit->addComponent<Spin>(20.f);
            // The platform turns at the exhibit's speed, so the model seems to be carried round by
            // it. A stand with no such child just stays still.
            if (auto* platform = standObject->transform()->find("platform"))
                platform->gameObject()->addComponent<Spin>(20.f);
            auto* label = GameObject::create(rows[r][k] + " label");
            label->transform()->setParent(exhibits->transform(), false);
            // The label moves forward with the model's size: 3.3 for a span of 6, and never less
            // than 1.9.
            label->transform()->setPosition(at + glm::vec3(0, 0, -std::max(1.9f, span * 0.55f)));
            labels->addLabel(label->transform(), rows[r][k]);
            // Height is counted from the model's origin or from its lowest point if that is below:
            // bounds from -0.5 to 2 give 2.5, from 0.3 to 2 give 2.
            guide->addExhibit(rows[r][k], exhibit->transform(), span, hi.y - std::min(lo.y, 0.f));
        }
        z += gap * 0.5f;
    }

    cam->setTag("MainCamera");
    cam->transform()->setPosition({-2, 3.4f, -19.f});
    cam->transform()->setEulerAngles({12, 0, 0});
    auto* camera = cam->addComponent<engine::Camera>();
    camera->setFarClipPlane(600.f);
    cam->addComponent<sandbox::FreeCamera>();
}

void registerGalleryScene() {
    // Only the builder is registered here; the objects are created when the scene manager calls
    // it.
    engine::SceneManager::registerScene(kGalleryScene, [] { buildGallery(); });
}

} // namespace content::gallery
