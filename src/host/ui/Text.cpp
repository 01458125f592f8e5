// UI text registration.
#include "host/ui/Text.h"

namespace host {

// Ties the type name "Text" to the class and its scene fields; color and raycastTarget come from
// the base class.
HOST_REGISTER_COMPONENT(Text, "Text");

void Text::bind(Binder<Text>& b) {
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("lineSpacing", &Text::lineSpacing)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace host
