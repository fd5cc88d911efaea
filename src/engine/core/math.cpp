/*
 * Multiplies, inverts and builds affine matrices stored as three rows, with a fourth row of 0, 0,
 * 0, 1 implied. The builders start from the identity that Mat4 defaults to and write just the
 * entries that differ. Scale goes in first, then rotation, then translation.
 */
#include "engine/core/math.h"

namespace eng {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
      // The implied last row of `o` adds this translation to the last column alone: shifts of 2
      // and 3 along x give 1 * 3 + 2 = 5.
      if (j == 3) v += m[i][3];
      r.m[i][j] = v;
    }
  }
  return r;
}

Mat4 Mat4::inverse() const {
  // General 3x3 inverse for the linear part, then the translation.
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Mat4 r;
  // A matrix that flattens space has no inverse; zeros avoid infinities. A uniform scale of 1e-7
  // already counts, its determinant being 1e-21.
  if (std::fabs(det) < 1e-20f) {
    for (auto& row : r.m)
      for (float& v : row) v = 0;
    return r;
  }
  const float s = 1.0f / det;
  r.m[0][0] = A * s;
  r.m[0][1] = -(b * i - c * h) * s;
  r.m[0][2] = (b * f - c * e) * s;
  r.m[1][0] = B * s;
  r.m[1][1] = (a * i - c * g) * s;
  r.m[1][2] = -(a * f - c * d) * s;
  r.m[2][0] = C * s;
  r.m[2][1] = -(a * h - b * g) * s;
  r.m[2][2] = (a * e - b * d) * s;
  // Undoing x * 2 + 6 takes x * 0.5 - 3: the translation goes through the inverted linear part,
  // then changes sign.
  const Vec3 t{m[0][3], m[1][3], m[2][3]};
  const Vec3 it = r.vector(t);
  r.m[0][3] = -it.x;
  r.m[1][3] = -it.y;
  r.m[2][3] = -it.z;
  return r;
}

Mat4 Mat4::rotation(Vec3 e) {
  constexpr float k = 3.14159265358979323846f / 180.0f;
  const float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
  const float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
  const float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
  Mat4 rx, ry, rz;
  rx.m[1][1] = cx;
  rx.m[1][2] = -sx;
  rx.m[2][1] = sx;
  rx.m[2][2] = cx;
  ry.m[0][0] = cy;
  ry.m[0][2] = sy;
  ry.m[2][0] = -sy;
  ry.m[2][2] = cy;
  rz.m[0][0] = cz;
  rz.m[0][1] = -sz;
  rz.m[1][0] = sz;
  rz.m[1][1] = cz;
  return ry * rx * rz;
}

Mat4 Mat4::trs(Vec3 p, Vec3 e, Vec3 s) {
  Mat4 r = (e == Vec3{}) ? Mat4{} : rotation(e);
  for (int i = 0; i < 3; ++i) {
    // Scaling columns, not rows, makes the scale act along the local axes before the rotation.
    r.m[i][0] *= s.x;
    r.m[i][1] *= s.y;
    r.m[i][2] *= s.z;
  }
  r.m[0][3] = p.x;
  r.m[1][3] = p.y;
  r.m[2][3] = p.z;
  return r;
}

}  // namespace eng
