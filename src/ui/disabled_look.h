// A button that has done its job: it keeps its place but turns grey and takes no more taps, so it no longer
// looks live.
#pragma once

#include "engine/base/math.h"

namespace sluice {
class UIButton;
}

namespace DisabledLook {

// The colour as grey of the same lightness, its alpha kept.
sluice::Color Grey(sluice::Color c);
// Makes the button non-interactable and greys every image and label inside it.
void Apply(sluice::UIButton& button);

}  // namespace DisabledLook
