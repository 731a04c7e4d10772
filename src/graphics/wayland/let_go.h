// Letting go of a libwayland or xkbcommon object: destroyed where there is
// one, and forgotten, so that a second close finds nothing to destroy.
#pragma once

namespace gfx::wl {

template <typename T, typename Destroy>
void let_go(T*& object, Destroy destroy) {
    if (object != nullptr) destroy(object);
    object = nullptr;
}

}  // namespace gfx::wl
