/*
 * Vectors, colours, quaternions and affine matrices, all plain values that are copied freely.
 * Angles are given and returned in degrees and turned into radians only inside the functions.
 * Rotations are unit quaternions, and TRS combines one with a scale and a position into a matrix
 * for moving points between spaces. Both quaternion and matrix products apply the right-hand
 * operand first, so swapping the operands changes the result.
 */
#pragma once
// Small value types for positions, rotations and colours. The game is 2D, but
// transforms keep a full 3D rotation so that a flip about Y works as artists expect.
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison with no tolerance, so two results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
    // A vector too short to have a reliable direction gives zero instead of a division by almost
    // nothing. Callers must expect a result of length 0 as well as 1.
    Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec2{}; }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point is a 3D point at z 0
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec3{}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: X cross Y gives Z, and Y cross X gives minus Z.
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// The default is no rotation. Inverse, Rotate and ToEuler hold only for unit length, so code that
// fills the fields directly must keep it.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // The axis may have any length but zero. The quaternion stores half the angle: 90 degrees
    // about Z uses 45 and gives about (0, 0, 0.707, 0.707).
    static Quat AxisAngle(Vec3 axis, float degrees) {
        const float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        const Vec3 n = axis.Normalized();
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Euler angles in degrees, applied Z first, then X, then Y (the usual order for game engines).
    static Quat Euler(Vec3 deg) {
        return AxisAngle({0, 1, 0}, deg.y) * AxisAngle({1, 0, 0}, deg.x) * AxisAngle({0, 0, 1}, deg.z);
    }
    Vec3 ToEuler() const;
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Negating the vector part undoes the turn only at unit length, as nothing here divides by the
    // length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Gives the same result as the product q * v * inverse(q) with fewer multiplications. For 90
    // degrees about Z and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0), the last cross
    // product adds (-1, 0, 0), and the sum is (0, 1, 0).
    Vec3 Rotate(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
};

inline Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    Vec3 e;
    // The clamp above matters here: rounding can push the sine just past 1, and asin would then
    // return NaN.
    e.x = std::asin(sinX);
    // Near X = 90 or -90 degrees, Y and Z turn about the same line and can't be told apart. The
    // other branch puts the whole turn into Y and sets Z to 0: Euler(90, 50, 20) comes back as
    // about (90, 30, 0), the same rotation.
    if (std::fabs(sinX) < 0.9999f) {
        e.y = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        e.z = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        e.y = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        e.z = 0;
    }
    // fmod keeps the sign, so negative angles get a full turn added: -30 comes back as 330.
    // Compare angles with that in mind.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(e.x * kRad2Deg), wrap(e.y * kRad2Deg), wrap(e.z * kRad2Deg)};
}

// Affine 4x4 matrix, column-major (m[col][row]).
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The first three columns are the scaled axes after rotation and the last is the position, so
    // a point is scaled, then rotated, then moved. With scale 2, 90 degrees about Z and position
    // (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and then (5, 2, 0).
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s) {
        Mat4 o;
        const Vec3 cx = r.Rotate({s.x, 0, 0}), cy = r.Rotate({0, s.y, 0}), cz = r.Rotate({0, 0, s.z});
        o.m[0][0] = cx.x; o.m[0][1] = cx.y; o.m[0][2] = cx.z;
        o.m[1][0] = cy.x; o.m[1][1] = cy.y; o.m[1][2] = cy.z;
        o.m[2][0] = cz.x; o.m[2][1] = cz.y; o.m[2][2] = cz.z;
        o.m[3][0] = t.x; o.m[3][1] = t.y; o.m[3][2] = t.z;
        return o;
    }
    Mat4 operator*(const Mat4& b) const {
        Mat4 o;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                o.m[c][r] = m[0][r] * b.m[c][0] + m[1][r] * b.m[c][1] + m[2][r] * b.m[c][2] + m[3][r] * b.m[c][3];
        return o;
    }
    Vec3 MultiplyPoint(Vec3 p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    // Leaves out the translation column, so directions and offsets are turned and scaled but not
    // moved.
    Vec3 MultiplyVector(Vec3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    // Inverse of an affine matrix; a degenerate one (a zero scale) inverts to identity.
    Mat4 InverseAffine() const {
        const float a = m[0][0], b = m[1][0], c = m[2][0], d = m[0][1], e = m[1][1], f = m[2][1], g = m[0][2],
                    h = m[1][2], i = m[2][2];
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        Mat4 o;
        // The determinant is the product of the three scales in a TRS matrix, so very small scales
        // count as degenerate too: 0.00005 on each axis gives about 1.25e-13 and returns identity,
        // while 0.001 gives 1e-9 and is inverted.
        if (std::fabs(det) < 1e-12f) return o;
        const float k = 1.0f / det;
        o.m[0][0] = (e * i - f * h) * k; o.m[1][0] = (c * h - b * i) * k; o.m[2][0] = (b * f - c * e) * k;
        o.m[0][1] = (f * g - d * i) * k; o.m[1][1] = (a * i - c * g) * k; o.m[2][1] = (c * d - a * f) * k;
        o.m[0][2] = (d * h - e * g) * k; o.m[1][2] = (b * g - a * h) * k; o.m[2][2] = (a * e - b * d) * k;
        const Vec3 t{m[3][0], m[3][1], m[3][2]};
        // Undoing p * A + t means removing t before inverting A, which equals a translation of
        // minus the inverted t. With scale 2 and position 6, the inverse has scale 0.5 and
        // position -3.
        const Vec3 it = o.MultiplyVector(t);
        o.m[3][0] = -it.x; o.m[3][1] = -it.y; o.m[3][2] = -it.z;
        return o;
    }
};

// t is not clamped in these overloads, so values outside 0 to 1 run past the ends: Lerp(0, 10,
// 1.5) is 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    // Alpha is blended like the other channels and does not weight them.
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace engine
