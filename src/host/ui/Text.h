// A UI text: the loading percentages, labels of buttons.
#pragma once

#include <string>

#include "host/core/Registry.h"
#include "host/render/TextAnchor.h"
#include "host/ui/Graphic.h"

namespace host {

class Text : public Graphic {
  public:
    std::string text;   // "\n" breaks lines
    int fontSize = 14;  // canvas units
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;  // where the text sits in its rectangle

    static void bind(Binder<Text>& b);
};

}  // namespace host
