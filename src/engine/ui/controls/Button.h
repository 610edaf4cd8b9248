#pragma once

#include "engine/scene/DesignerEvent.h"
#include "engine/ui/controls/Control.h"

namespace Engine {

/// Takes the taps on its own graphic and on those below it.
class Button : public Control, public ClickHandler {
    ENGINE_TYPE(Button, Control);

public:
    Button();

    Event<> onClick;
    /// What a designer bound to the tap, raised after onClick.
    DesignerEvent<> designerClick;

    void OnPointerClick(const PointerEvent&) override;

    /// The button whose tap is being answered, while its handlers run; null at any other time. What they set going,
    /// such as a request, may hold it busy until it is done.
    static Ref<Button> beingTapped();
};

} // namespace Engine
