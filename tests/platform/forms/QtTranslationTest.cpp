/*
 * Checks that, once Qt's German translation is installed, windows that Qt builds itself (the
 * picture-open dialog and the print preview) show German texts. Each window is opened by a
 * callable. answerModalWindow catches the modal window it shows, and its label, button and action
 * texts are collected. The window is then closed so the callable can return. Each expected word is
 * only looked up in that list, so extra texts never fail the test.
 */
#include "platform/forms/QtTranslation.h"
#include "platform/forms/OpenPictureDialog.h"
#include "platform/report/PrintPreview.h"
#include "tests/support/ModalWindowAnswer.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every text a window shows: its labels, its buttons and its actions, without their shortcut
// marks.
QStringList textsOf(const QWidget &window)
{
    QStringList texts;
    for (const QLabel *label : window.findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QAction *action : window.findChildren<QAction *>())
        texts << action->text();
    // Every '&' is removed, so "&Öffnen" becomes "Öffnen" and the expected words can be written
    // without marks; a doubled "&&" vanishes completely.
    return texts.replaceInStrings(QStringLiteral("&"), QString());
}

// The texts of the modal window that opening shows; the window is closed again.
QStringList textsShownBy(const std::function<void()> &opening)
{
    QStringList texts;
    // The callback runs while the modal window is up; closing it is what lets opening return, so
    // the collected texts can be handed back.
    answerModalWindow<QWidget>(opening, [&texts](QWidget &window) {
        texts = textsOf(window);
        window.close();
    });
    return texts;
}

} // namespace

TEST(QtTranslationTest, qtsOwnWindowsSpeakGerman)
{
    // The translator returned is owned here and deleted at the end of the test, after both windows
    // were checked.
    const std::unique_ptr<QTranslator> translation(forms::installQtGermanTranslation());
    ASSERT_NE(translation, nullptr) << "Qt's German translations are not installed";
    const std::vector<std::pair<std::function<void()>, QStringList>> windows{
        {[] {
             forms::OpenPictureDialog dialog;
             // '|' separates the description shown to the user from the file pattern.
             dialog.Filter = QStringLiteral("Alle (*.jpg)|*.jpg");
             dialog.Execute();
         },
         {"Suchen in:", "Dateiname:", "Dateien des Typs:", "Öffnen", "Abbrechen"}},
        {[] { report::showPrintPreview(report::ReportDocument(), QStringLiteral("Bestellung")); },
         {"Nächste Seite", "Vorige Seite", "Drucken", "Seite einrichten", "Vergrößern"}},
    };
    for (const auto &[opening, expected] : windows) {
        const QStringList shown = textsShownBy(opening);
        // Only containment is checked. The failure message lists everything shown, so a missing or
        // differently worded translation can be spotted.
        for (const QString &text : expected)
            EXPECT_TRUE(shown.contains(text))
                << text.toStdString() << " not in: " << shown.join(" | ").toStdString();
    }
}
