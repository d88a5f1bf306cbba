#include "platform/forms/InputBox.h"
#include "platform/forms/MessageDialog.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// Every test program gets a QApplication so widget tests can run under the offscreen platform.
// Formats are pinned to German (Germany), the locale the program is used in.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZMB"));
    ::testing::InitGoogleTest(&argc, argv);
    // A message box no test answers would wait for a user forever: fail the test instead.
    // Tests that expect boxes install a MessageBoxRecorder.
    forms::setMessageResponder([](const forms::MessageRequest &request) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        return forms::mrCancel;
    });
    // The same for input boxes: tests that expect them install an InputBoxRecorder.
    forms::setInputResponder([](const forms::InputRequest &request) {
        ADD_FAILURE() << "unexpected input box: " << request.prompt.toStdString();
        return forms::InputAnswer{};
    });
    return RUN_ALL_TESTS();
}
