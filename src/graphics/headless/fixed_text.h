// The headless display's test font: every glyph a filled box of the fixed
// metrics in headless.h.
#pragma once

#include "graphics/text.h"

namespace headless {

gfx::TextRenderer& fixed_text();

}  // namespace headless
