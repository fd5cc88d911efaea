// Small vector, colour and affine-matrix types shared by the engine and the game.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison without tolerance, so results of different calculations may differ in the
  // last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  // Exact as well; Mat4::trs uses it to skip the rotation for zero angles, and -0 counts as 0.
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Scales to length 1: (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). The zero vector has no
  // direction and comes back as zero instead of dividing by 0.
  Vec3 normalized() const {
    float l = length();
    return l > 0 ? *this / l : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
};

// Zero for perpendicular vectors; of a vector with itself, the squared length.
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order matters: x cross y is z, and swapping the arguments flips the sign. Parallel vectors
// give zero.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// `t` is not clamped: from 0 to 10, 0.25 gives 2.5 and 1.5 overshoots to 15.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}

// RGBA, 0..255 per channel.
struct Color {
  // The default is opaque white.
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color&) const = default;
};

// Row-major 3x4 affine matrix: rotation/scale in m[0..2][0..2], translation in m[.][3].
struct Mat4 {
  // Starts as the identity, which rotation() and trs() rely on.
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  // Transforms a place, translation included: under a shift of 5 along x, (1, 0, 0) becomes (6, 0,
  // 0).
  Vec3 point(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // Transforms a direction or an offset, leaving the translation out: under that same shift (1, 0,
  // 0) stays as it is.
  Vec3 vector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // The right-hand matrix acts first: (a * b).point(p) equals a.point(b.point(p)) up to rounding,
  // hence parent * local.
  Mat4 operator*(const Mat4& o) const;
  // Gives an all-zero matrix when the determinant is nearly 0, for example after a scale of 0 on
  // one axis; there is no other sign of failure.
  Mat4 inverse() const;

  // Translation * RotationY * RotationX * RotationZ * Scale: Euler angles in degrees,
  // applied z first, then x, then y.
  static Mat4 trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
  // Turns in the same order as trs(); (0, 0, 90) takes the x axis to the y axis.
  static Mat4 rotation(Vec3 eulerDegrees);
};

}  // namespace eng
