/*
 * Copies components unchanged between the two libraries' types, neither normalizing quaternions
 * nor rejecting non-finite values.
 */
#pragma once
// glm <-> Bullet value conversions.
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ash::detail {

inline btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// This constructor takes w first, while Bullet's takes it last: identity, (0, 0, 0, 1) in Bullet,
// becomes glm::quat(1, 0, 0, 0).
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
// Bullet's constructor wants rotation before position, the reverse of the parameters here.
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

}  // namespace ash::detail
