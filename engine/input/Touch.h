// One finger on the screen. Locations are world points (origin bottom left, y up).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_;
    Vec2 location_, previous_, start_;
};

// Passed to listener call-backs; a listener may stop it from reaching lower listeners.
class Event {
  public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    bool stopped_ = false;
};

enum class KeyCode : int {
    None = 0,
    Back = 6,  // the Android back key; Escape on a desktop
    Menu = 15,
    Space = 59,
    Enter = 35,
};

}  // namespace engine
