#pragma once

#include <string>
#include <vector>

#include "rendering/TextOverlay.h"

namespace korvum {

class KeyLayout;

// What the keys do, over the scene: the controls shown and hidden with F1 at the top right,
// and a one-line hint "F1: controls" at the bottom left for the first seconds of a game.
class HelpOverlay {
public:
    static constexpr int hintSecondsDefault = 10;
    static constexpr const char* hintText = "F1: controls";

    // The controls' lines for the layout; smooth controls fly while a key is held.
    static std::vector<std::string> controlLines(const KeyLayout& layout, bool smooth);

    // Loads the font from the data directory and lays the texts out; false when the font or
    // its program is missing (nothing is drawn then). The hint shows for hintSeconds from the
    // first frame; 0 never shows it.
    bool load(const std::string& directory, const std::vector<std::string>& controls, int hintSeconds);

    // F1: shows the controls, or hides them; the hint goes for good.
    void toggle();
    bool isShown() const { return controls.isVisible(); }
    bool isHintShown() const { return hint.isVisible(); }

    // Draws over the frame; now is the time in seconds.
    void draw(int windowWidth, int windowHeight, double now);

private:
    TextOverlay controls;
    TextOverlay hint;
    int hintSeconds = hintSecondsDefault;
    double firstFrame = -1.0;
};

} // namespace korvum
