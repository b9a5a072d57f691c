// Small value types shared by the whole runtime: vectors, quaternions, colours, rects.
// Conventions follow the phone engine the game was written for (left-handed, Y up,
// Euler angles in degrees applied Z, then X, then Y).
#pragma once

#include <algorithm>
#include <cmath>

namespace vz {

struct Vector2 {
  float x = 0, y = 0;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  Vector2& operator+=(Vector2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  Vector2& operator-=(Vector2 b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  friend bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(Vector3 b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  Vector3& operator-=(Vector3 b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  friend bool operator==(Vector3, Vector3) = default;
};

// Dot product.
inline float Dot(Vector2 a, Vector2 b) {
  return a.x * b.x + a.y * b.y;
}
// Dot product.
inline float Dot(Vector3 a, Vector3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Cross product.
inline Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Euclidean length.
inline float Length(Vector2 a) {
  return std::sqrt(Dot(a, a));
}
// Euclidean length.
inline float Length(Vector3 a) {
  return std::sqrt(Dot(a, a));
}
// Unit vector along `a`; the zero vector for a (near) zero one.
inline Vector2 Normalized(Vector2 a) {
  float l = Length(a);
  return l > 1e-12f ? a / l : Vector2{};
}
// Unit vector along `a`; the zero vector for a (near) zero one.
inline Vector3 Normalized(Vector3 a) {
  float l = Length(a);
  return l > 1e-12f ? a / l : Vector3{};
}
// Distance between two points.
inline float Distance(Vector2 a, Vector2 b) {
  return Length(a - b);
}
// Distance between two points.
inline float Distance(Vector3 a, Vector3 b) {
  return Length(a - b);
}
// Component-wise product (scales).
inline Vector3 Scale(Vector3 a, Vector3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static Quaternion Identity() { return {}; }                // no rotation
  static Quaternion AngleAxis(float degrees, Vector3 axis);  // rotation by `degrees` about `axis`
  // Rotation by Z, then X, then Y (degrees), as the phone engine composes Euler angles.
  static Quaternion Euler(Vector3 degrees);
  // The same from three angles.
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
  // Degrees in [0, 360), the inverse of Euler().
  Vector3 eulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only

  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
  }
  friend bool operator==(Quaternion, Quaternion) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  friend Color operator*(Color c, Color d) { return {c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a}; }
  friend bool operator==(Color, Color) = default;
};

// Canvas coordinates: origin top-left, y grows downwards.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // Whether `p` lies inside, edges included.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }  // the middle point
  friend bool operator==(Rect, Rect) = default;
};

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// `v` limited to lo..hi.
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
// `v` limited to lo..hi.
inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
// `v` limited to 0..1.
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// From a to b by t, t limited to 0..1.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// From a to b by t, t not limited.
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// Absolute value.
inline float Abs(float v) {
  return std::fabs(v);
}
// Equal within a relative 1e-6 (at least 1e-6 absolute).
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

// From a to b by t, t limited to 0..1.
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  return a + (b - a) * t;
}

}  // namespace vz
