// The teams screen tests run with a widget application (offscreen unless the test asks for the X server), in
// the program's style, Return pressing the focused button as in the program.
#include "widgets/focusmarkstyle.h"
#include "support/buttonkeys.h"
#include "widgets/presshandling.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    velmora::widgets::installFocusMarks();
    velmora::widgets::installPressHandling(velmora::testsupport::deliberatePresses());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
