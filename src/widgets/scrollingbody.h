#pragma once

class QScrollArea;
class QWidget;

namespace velmora::widgets {

// Lets a screen that gets less height than it asks for (on a short screen) scroll its content up and down
// instead of squeezing or cutting it: the layout `screen` was built with moves into a frameless scroll area
// that fills the screen, shows the screen's own background and scrolls the control with the keys into
// view. Where the screen has the room it asks for, it looks as before. Call once the layout is complete;
// widgets the screen lays over itself outside its layout stay where they are.
QScrollArea* scrollBodyWhenShort(QWidget* screen);

}  // namespace velmora::widgets
