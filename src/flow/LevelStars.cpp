// Stars and best times on the level buttons; the carousel turned to the furthest open level.
#include "flow/LevelStars.h"

#include <algorithm>

#include "flow/LevelReport.h"
#include "flow/LevelSelection.h"
#include "common/PrefKeys.h"
#include "flow/SliderMenu.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/prefs/Prefs.h"
#include "host/ui/Scrollbar.h"
#include "host/ui/Text.h"

// Writes a record line under the level buttons and turns the carousel to the furthest open level.
// Start walks the button list of the LevelSelection on the same object and fills the labels from
// the saved preferences through record. The first Update then moves the carousel's scrollbar, and
// opened_ makes that a single attempt.
HOST_REGISTER_COMPONENT(LevelStars, "LevelStars");

void LevelStars::bind(host::Binder<LevelStars>& b) {
    b.field("carousel", &LevelStars::carousel);
}

// Zero stars means not won, so the result is empty even if a best time is saved. Two stars with
// 72400 ms give the two-star row, a space and the text for 72.4 seconds; without a positive time
// the row stands alone.
std::string LevelStars::record(int level) {
    const int stars = std::clamp(host::prefs().getInt(PrefKeys::stars(level)), 0, 3);
    if (stars == 0) return {};
    std::string s = LevelReport::starRow(stars);
    const int best = host::prefs().getInt(PrefKeys::bestMs(level));
    if (best > 0) s += " " + LevelReport::seconds(static_cast<float>(best) / 1000.0f);
    return s;
}

void LevelStars::Start() {
    const auto* list = object().getComponent<LevelSelection>();
    if (!list)
        return faults_.report(*this, "",
                              "needs the LevelSelection of the level buttons on its object");
    for (std::size_t i = 0; i < list->levels.size(); ++i) {
        host::Object* button = list->levels[i].get();
        if (!button) continue;  // LevelSelection reports it
        host::Object* row = nullptr;
        // There is no break, so the last direct child with this name is the one used.
        for (host::Transform* child : button->transform().children())
            if (child->object().name == "stars") row = &child->object();
        auto* text = row ? row->getComponent<host::Text>() : nullptr;
        if (!text) {
            faults_.report(*this, "",
                           "finds no child \"stars\" with a Text on '" + button->path() + "'");
            continue;
        }
        // Levels count from 1 and the list from 0, so index 4 shows the record of level 5.
        text->text = record(static_cast<int>(i) + 1);
    }
}

// Once the carousel has laid itself out: its focus on the furthest level that is open.
void LevelStars::Update() {
    if (opened_) return;
    // Set before the checks, so a missing carousel or scrollbar is not tried again on later
    // frames.
    opened_ = true;
    if (!carousel) return faults_.notSet(*this, "carousel");
    SliderMenu& menu = *carousel;
    const int count = static_cast<int>(menu.LevelThumbnails.size());
    if (count < 2 || !menu.HorizontalScrollBar) return;
    const int open = std::clamp(host::prefs().getInt(PrefKeys::levelOpen()), 1, count);
    // Spreads the levels evenly over 0 to 1: with 15 thumbnails and level 8 open, 7 / 14 gives
    // 0.5. The check for two thumbnails above keeps the divisor from being zero.
    const float at = static_cast<float>(open - 1) / static_cast<float>(count - 1);
    menu.HorizontalScrollBar->setValue(at);
    menu.k = at;
}
