#pragma once
// Internal: conversions between the engine's value types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace platform::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q).normalized(), ToBt(p)); }

// Poses closer than this count as the same (write-back round trips through Transform matrices).
inline bool SamePose(const btTransform& a, const btTransform& b, float eps = 1e-5f) {
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) <= eps;
}

}  // namespace platform::detail
