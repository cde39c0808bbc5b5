// The teams screen tests run with a widget application (offscreen unless the test asks for the X server), in
// the program's style.
#include "widgets/focusmarkstyle.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    velmora::widgets::installFocusMarks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
