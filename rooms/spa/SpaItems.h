// What the spa's desk items are, by name: which hop on a tap, which are bottles, which can be
// pulled up, which are taken at the first move.
#pragma once

#include <string>

class SpaItems {
  public:
    SpaItems() = delete;

    // The desk itself: a touch that starts on it swipes the pages.
    static constexpr const char* kDesk = "zhuomian_mask";

    // The thirteen tools that hop when tapped.
    static bool isHopTool(const std::string& name);
    // "bottle1_mask" ... "bottle5_mask": lit up by a tap, never taken.
    static bool isBottle(const std::string& name);
    // Jewellery (a name containing "yan_shuizuan", "zui_shuizuan", "erding", "erhuan" or "ershi"),
    // taken at the first move.
    static bool isTakenAtFirstMove(const std::string& name);
    // Items that a pull-up never takes: the desk, the bottles and three holders.
    static bool isNeverPulledUp(const std::string& name);
    // Items whose shadow a tool never switches.
    static bool keepsItsShadow(const std::string& name);
    // The tools that paint a transparent layer of the face (lip balm, sponge, eye-essence brush).
    static bool paintsALayer(const std::string& name);
    // The double-eyelid stickers.
    static bool isEyelidSticker(const std::string& name);
};
