/*
 * Builds the tweens that move, scale, turn or punch a Transform. Small accessor structs bind a
 * Transform to one of its values, and the shared ToCore and ByCore read and write through them;
 * turning by an amount and punching have cores of their own. Each tween made here goes through
 * Play, which ties its core to the transform and adds it to the main manager.
 */
#include "platform/core/BlockPool.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ValueCores.h"

namespace platform {
namespace {

struct WorldPosition {
    Transform* t;
    Vector3 Get() const { return t->position(); }
    void Set(Vector3 v) const { t->setPosition(v); }
};
struct LocalPosition {
    Transform* t;
    Vector3 Get() const { return t->localPosition(); }
    void Set(Vector3 v) const { t->setLocalPosition(v); }
    // Starts from the position as it is now, so moves made elsewhere are kept. ByCore passes just
    // the new part: a change of 10 going from progress 0.2 to 0.5 adds 3.
    void Add(Vector3 v) const { t->setLocalPosition(t->localPosition() + v); }
};
struct LocalScale {
    Transform* t;
    Vector3 Get() const { return t->localScale(); }
    void Set(Vector3 v) const { t->setLocalScale(v); }
};
struct WorldRotation {
    Transform* t;
    Quaternion Get() const { return t->rotation(); }
    void Set(Quaternion q) const { t->setRotation(q); }
};

// Turning about the transform's own axes: the rotation reached so far is undone and the new
// one applied on the right, so turns made by others in between are kept.
class LocalTurnCore final : public detail::TweenCore {
public:
    LocalTurnCore(Transform& t, Vector3 eulerDelta, float seconds) : t_(&t), delta_(eulerDelta) { duration = seconds; }

protected:
    void Apply(float e) override {
        Quaternion now = Quaternion::Euler(delta_ * e);
        // For a 90 degree turn going from progress 1/3 to 2/3, this takes off 30 degrees and puts
        // on 60. Normalizing keeps rounding errors from building up over many steps.
        t_->setLocalRotation((t_->localRotation() * Quaternion::Inverse(applied_) * now).normalized());
        applied_ = now;
    }
    // The finished turn stays in the transform, so three loops of 90 degrees end 270 from the
    // start.
    void Restart() override { applied_ = Quaternion::identity(); }

private:
    Transform* t_;
    Vector3 delta_;
    Quaternion applied_ = Quaternion::identity();
};

class PunchCore final : public detail::TweenCore {
public:
    PunchCore(Transform* t, Vector3 punch, float seconds, int vibrato, float elasticity)
        : t_(t), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) { duration = seconds; }

protected:
    // Steps are worked out from this saved scale, so scale changes made elsewhere during the punch
    // are overwritten.
    void Begin() override { start_ = t_->localScale(); }
    void Apply(float e) override { t_->setLocalScale(start_ + punch_ * PunchCurve(e, vibrato_, elasticity_)); }

private:
    Transform* t_;
    Vector3 punch_, start_;
    int vibrato_;
    float elasticity_;
};

Tween Play(Transform& t, std::shared_ptr<detail::TweenCore> core) {
    // The cores keep a bare Transform pointer; watching it lets Advance stop before playing once
    // the object is gone.
    core->Watch(&t);
    core->duration = std::max(core->duration, 0.0);
    return Tweens::Main().Add(std::move(core));
}

template <class T, class Access>
Tween PlayTo(Transform& t, T end, float duration) {
    return Play(t, MakePooled<detail::ToCore<T, Access>>(Access{&t}, end, duration));
}

}  // namespace

// The null transform is not touched, because held cores are dropped without being advanced.
void ReserveTransformTweens(int count) {
    // Held, then let go at once: each leaves its block on the pool's list for its size. Moves
    // and scales to a point are all the same size.
    for (int i = 0; i < count; ++i)
        Tweens::Main().Hold(MakePooled<detail::ToCore<Vector3, LocalScale>>(LocalScale{nullptr}, Vector3{}, 0.0f));
}

void ReserveMoveByTweens(int count) {
    for (int i = 0; i < count; ++i)
        Tweens::Main().Hold(MakePooled<detail::ByCore<Vector3, LocalPosition>>(LocalPosition{nullptr}, Vector3{}, 0.0f));
}

void ReservePunchTweens(int count) {
    for (int i = 0; i < count; ++i) Tweens::Main().Hold(MakePooled<PunchCore>(nullptr, Vector3{}, 0.0f, 0, 0.0f));
}

Tween MoveTo(Transform& t, Vector3 world, float d) { return PlayTo<Vector3, WorldPosition>(t, world, d); }
Tween LocalMoveTo(Transform& t, Vector3 local, float d) { return PlayTo<Vector3, LocalPosition>(t, local, d); }
Tween LocalMoveBy(Transform& t, Vector3 delta, float d) {
    return Play(t, MakePooled<detail::ByCore<Vector3, LocalPosition>>(LocalPosition{&t}, delta, d));
}
Tween ScaleTo(Transform& t, Vector3 scale, float d) { return PlayTo<Vector3, LocalScale>(t, scale, d); }
Tween ScaleTo(Transform& t, float s, float d) { return ScaleTo(t, Vector3{s, s, s}, d); }
Tween RotateTo(Transform& t, Quaternion rotation, float d) { return PlayTo<Quaternion, WorldRotation>(t, rotation, d); }
// The quaternion loses whole turns: 370 degrees about one axis ends as 10. LocalRotateBy scales
// the angles before converting, so 720 spins twice.
Tween RotateTo(Transform& t, Vector3 euler, float d) { return RotateTo(t, Quaternion::Euler(euler), d); }
Tween LocalRotateBy(Transform& t, Vector3 eulerDelta, float d) {
    return Play(t, MakePooled<LocalTurnCore>(t, eulerDelta, d));
}

Tween PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    // Written as a negation so that NaN is refused too.
    if (!(d > 0.0f)) {
        Log::Warning("PunchScale refused: a punch needs a duration above 0", &t);
        return Tween();
    }
    return Play(t, MakePooled<PunchCore>(&t, punch, d, vibrato, elasticity));
}

}  // namespace platform
