// The sign-in window's tests run a widget application on the offscreen platform, with the web engine's
// callback scheme registered first, as the program does.
#include "ui/signin/signinwindow.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    velmora::registerCallbackScheme();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
