#pragma once

#include <string>

namespace EditorFeature {

// A sound's level as the lanes and the audio section show it, and the band a part's volume line moves in. The
// lanes place the line and the sounds reducer reads a dragged y back through the same numbers, so y and
// volume convert one way. A level comes from take.json: one that is not a number shows as silence and reads
// "0%", and one beyond any whole number saturates instead of being converted.
struct SoundLevels {
    // The line's y from a block's top at full level; at silence it is top + height.
    static constexpr double bandTop = 4;
    static constexpr double bandHeight = 18;
    // A volume drag sends nothing until it has moved further than this, in points.
    static constexpr double dragSlack = 1;
    // Part volumes are sent in hundredths.
    static constexpr double steps = 100;

    // The level held to 0...1; not a number is 0.
    static double shown(double volume);
    // Where the volume line of that level lies: bandTop at full level, bandTop + bandHeight at silence.
    static double lineY(double volume);
    // The part volume a dragged y asks for, in steps: 1 above the band, 0 below it.
    static double volumeAt(double y);
    // "Silenced" when muted; else the level in whole percent, halves away from zero ("13%", "150%").
    static std::string levelText(double volume, bool muted);
};

} // namespace EditorFeature
