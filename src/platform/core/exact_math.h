// ExactMath: the trigonometry the simulation uses, computed the same to the
// last bit by every build of the game. The C libraries' sinf, atan2f, ...
// (glibc on the desktop, musl in the browser's WebAssembly) may round their
// results differently, and a run replayed by another build must follow the
// same path; these use only + - * / and sqrt in double precision (exact in
// IEEE arithmetic on every target, with contraction off) and round once to
// float, so they agree with a correctly rounded library almost always.
//
// Rules: angles in radians; the arguments' domains are the C library's
// (Asin and Acos of |x| > 1 and any function of NaN give NaN). Accurate to
// well under a float's last bit for |x| up to about 1e5 radians.
#pragma once

namespace platform {

class ExactMath {
public:
    static float Sin(float x);
    static float Cos(float x);
    static float Tan(float x);
    static float Asin(float x);
    static float Acos(float x);
    static float Atan2(float y, float x);
};

}  // namespace platform
