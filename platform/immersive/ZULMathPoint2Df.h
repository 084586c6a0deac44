#pragma once
/// \file
/// A point of the plane in single-precision coordinates, as the immersive
/// panels place their texts.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

class ZULMathPoint2Df {
public:
  ZULMathPoint2Df() = default;
  ZULMathPoint2Df(float px, float py) : x(px), y(py) {}

  friend bool operator==(const ZULMathPoint2Df &a, const ZULMathPoint2Df &b) {
    return a.x == b.x && a.y == b.y;
  }

  float x = 0.0f;
  float y = 0.0f;
};
