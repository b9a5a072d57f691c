// Quaternion construction and Euler extraction in the phone engine's convention:
// R = Ry * Rx * Rz (Z applied first), left-handed, degrees.
#include "engine/math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vz {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 a = Normalized(axis);
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

namespace {
// AngleAxis about the unit axis `axis` (0 x, 1 y, 2 z), bit for bit: a unit axis normalises to
// itself, and a turn of +0 degrees is the identity.
Quaternion AboutAxis(float degrees, int axis) {
  uint32_t bits;  // memcpy, not std::bit_cast: the web build's C++ library has none
  std::memcpy(&bits, &degrees, sizeof bits);
  if (bits == 0) return {0, 0, 0, 1};
  const float h = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(h);
  const float on = 1, off = 0;  // the axis' components, multiplied as AngleAxis does
  return {(axis == 0 ? on : off) * s, (axis == 1 ? on : off) * s, (axis == 2 ? on : off) * s,
          std::cos(h)};
}
}  // namespace

Quaternion Quaternion::Euler(Vector3 d) {
  Quaternion qx = AboutAxis(d.x, 0);
  Quaternion qy = AboutAxis(d.y, 1);
  Quaternion qz = AboutAxis(d.z, 2);
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  // -0 and values a hair under 360 read as 0
  if (std::fabs(r) < 1e-4f || std::fabs(r - 360.0f) < 1e-4f) r = 0;
  return r;
}

Vector3 EulerAnglesOf(float x, float y, float z, float w) {
  // Rotation matrix entries of the (unit) quaternion.
  float m02 = 2 * (x * z + w * y);
  float m12 = 2 * (y * z - w * x);
  float m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z);
  float m11 = 1 - 2 * (x * x + z * z);
  float m00 = 1 - 2 * (y * y + z * z);
  float m20 = 2 * (x * z - w * y);
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // looking straight up or down: fold Z into Y
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  // Read every frame of rotations that mostly stand still: the last few answers are kept (per
  // thread) for the very same bits.
  struct Entry {
    Quaternion q;
    Vector3 e;
  };
  constexpr size_t kEntries = 4;
  thread_local Entry recent[kEntries] = {};
  thread_local size_t filled = 0, next = 0;
  for (size_t i = 0; i < filled; ++i)
    if (std::memcmp(&recent[i].q, this, sizeof *this) == 0) return recent[i].e;
  const Vector3 e = EulerAnglesOf(x, y, z, w);
  recent[next] = {*this, e};
  next = (next + 1) % kEntries;
  if (filled < kEntries) ++filled;
  return e;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Normalized(forward);
  if (Length(f) < 1e-9f) return {};
  Vector3 r = Cross(up, f);
  if (Length(r) < 1e-6f) r = Cross(Vector3{0, 0, 1}, f);  // forward parallel to up
  if (Length(r) < 1e-6f) r = Cross(Vector3{1, 0, 0}, f);
  r = Normalized(r);
  Vector3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace vz
