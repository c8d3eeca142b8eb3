// The fifteen procedural patterns. Each is a pure function of the pip that
// accepts every int, allocates nothing and cannot fail. Values are fixed to
// the order of IEEE double operations (no contraction; fma only where the
// formula is written with one), so every build returns the same doubles up
// to the last bit of the platform's sin and cos.
#pragma once

#include "velmora/offset3.hpp"

namespace velmora {

Offset3 bounce(int pip);                // 64 pips, x
Offset3 sway(int pip);                  // 128 pips, x
Offset3 circle(int pip);                // 64 pips, x y
Offset3 figure_eight(int pip);          // 128 pips, x y
Offset3 step_touch(int pip);            // 128 pips, x y
Offset3 box_step(int pip);              // 256 pips, x y
Offset3 helix(int pip);                 // 256 pips, x y z
Offset3 clay_background(int pip);       // 256 pips, x y
Offset3 single_stroke_roll(int pip);    // 64 pips, x y
Offset3 double_stroke_roll(int pip);    // 64 pips, x y
Offset3 multiple_bounce_roll(int pip);  // 64 pips, x y
Offset3 single_paradiddle(int pip);     // 128 pips, x y
Offset3 flam(int pip);                  // 64 pips, x y
Offset3 drag(int pip);                  // 64 pips, x y
Offset3 five_stroke_roll(int pip);      // 128 pips, x y

}  // namespace velmora
