// Letting go of a C library's object (libwayland, xkbcommon, ...): destroyed
// where there is one, and forgotten, so that a second close finds nothing to
// destroy.
#pragma once

namespace gfx {

template <typename T, typename Destroy>
void let_go(T*& object, Destroy destroy) {
    if (object != nullptr) destroy(object);
    object = nullptr;
}

}  // namespace gfx
