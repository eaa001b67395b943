#include "engine/actions/InstantActions.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return detail::autoreleased(new CallFunc(std::move(function)));
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

void CallFunc::update(float /*t*/) {
    if (!function_) return;
    // The call may drop the last other reference to this action (its sequence stopped and
    // released); the function must outlive its own call.
    RefPtr<CallFunc> keep(this);
    function_();
}

Show* Show::create() {
    return detail::autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return detail::autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return detail::autoreleased(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float /*t*/) {
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
