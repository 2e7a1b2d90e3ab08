#pragma once
// How a fill image reveals itself as its amount goes from 0 to 1.
namespace rs {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills from Left or Right, vertical from Bottom or Top; radial starts at the given
// edge's direction from the centre and sweeps clockwise or counter-clockwise.
enum class FillOrigin { Left, Right, Bottom, Top };

}  // namespace rs
