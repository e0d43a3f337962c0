/*
 * Mirrors a particle system onto canvas images once a frame. LateUpdate pairs particles with
 * pieces by index, gets each piece from Piece, then places, colours and turns it. Pieces are
 * hidden rather than destroyed when the particle count drops, so pieces_ keeps its largest size
 * and later bursts reuse them.
 */
#include "ui/UiParticles.h"

#include "platform/core/Quaternion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectLayout.h"

namespace Code::UIUtils {
namespace {
constexpr platform::Vector2 kCentre{0.5f, 0.5f};
// Spreads the pieces' starting angles so a confetti burst doesn't turn in step.
constexpr float kAngleStep = 37.0f;
}  // namespace

void UiParticles::Awake() { system_ = GetComponent<platform::ParticleSystem>(); }

// A slot past the end or with an empty Ref gets a new child; `sprite` is read only then, so
// changing it later leaves existing pieces as they are.
platform::Image& UiParticles::Piece(std::size_t i) {
    if (i < pieces_.size() && pieces_[i]) return *pieces_[i];
    platform::SceneObject* o = gameObject().scene().CreateObject("Piece", &transform());
    o->AddComponent<platform::RectLayout>();
    auto* image = o->AddComponent<platform::Image>();
    image->raycastTarget = false;
    image->sprite = sprite;
    if (i >= pieces_.size()) pieces_.resize(i + 1);
    pieces_[i] = image;
    return *image;
}

void UiParticles::LateUpdate() {
    // Stands in for a missing system: the first loop then has nothing to do.
    const std::vector<platform::Particle> none;
    const auto& particles = system_ ? system_->particles() : none;
    const platform::Vector3 origin = transform().position();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const platform::Particle& p = particles[i];
        platform::Image& piece = Piece(i);
        platform::SceneObject& o = piece.gameObject();
        if (!o.activeSelf()) o.SetActive(true);
        platform::Vector3 offset = (p.position - origin) * canvasUnitsPerWorldUnit;
        float side = p.size * canvasUnitsPerWorldUnit;
        o.GetComponent<platform::RectLayout>()->Place(kCentre, {offset.x, offset.y}, {side, side});
        piece.setColor(p.color);
        // With spin 90 and age 2 s, piece 1 stands at -180 + 37 = -143 degrees and piece 2 at 180
        // + 74 = 254.
        float turn = (i % 2 == 0 ? 1.0f : -1.0f) * spin * p.age + kAngleStep * static_cast<float>(i);
        o.transform().setLocalRotation(platform::Quaternion::Euler(0, 0, turn));
    }
    for (std::size_t i = particles.size(); i < pieces_.size(); ++i)
        if (pieces_[i] && pieces_[i]->gameObject().activeSelf()) pieces_[i]->gameObject().SetActive(false);
}

void UiParticles::Reflect(platform::TypeBuilder<UiParticles>& t) {
    t.Field("canvasUnitsPerWorldUnit", &UiParticles::canvasUnitsPerWorldUnit)
        .Field("sprite", &UiParticles::sprite)
        .Field("spin", &UiParticles::spin);
}

}  // namespace Code::UIUtils
