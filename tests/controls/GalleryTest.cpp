/*
 * Builds one tab sheet holding the styled controls, a title panel, group boxes with a label, check
 * boxes and an image, buttons in several states and the edit family, shows it as the active
 * window, focuses one edit and renders it into controls-gallery.png for judging by eye. No pixel
 * is compared; the test fails only if the window does not become active, the folder cannot be made
 * or the image cannot be saved. Every control is created with new under a parent, so the sheet's
 * widget tree owns them all.
 */
#include "controls/KolmButton.h"
#include "controls/KolmComboBox.h"
#include "controls/KolmEdit.h"
#include "controls/KolmFixedStuff.h"
#include "controls/KolmGroupBox.h"
#include "controls/KolmImage.h"
#include "controls/KolmJvPageControl.h"
#include "controls/KolmMaskEdit.h"
#include "controls/KolmMemo.h"
#include "controls/KolmPanel.h"
#include "platform/forms/ImageList.h"
#include "tests/controls/WidgetRendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 16 x 16 star on a transparent background, its ten points alternating between outer tips and
// inner corners, used as the logo and as a button glyph.
QPixmap starGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter canvas(&pixmap);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor(230, 160, 20));
    const QPointF points[] = {{8, 1},  {10, 6},   {15, 6}, {11, 9}, {12.5, 15},
                              {8, 11}, {3.5, 15}, {5, 9},  {1, 6},  {6, 6}};
    canvas.drawPolygon(points, 10);
    return pixmap;
}

// Buttons are 26 high; the width is 110 unless given.
TKolmButton *button(QWidget *parent, const QString &caption, QPoint at, int width = 110)
{
    auto *result = new TKolmButton(parent);
    result->setCaption(caption);
    result->setGeometry(at.x(), at.y(), width, 26);
    return result;
}

template <class Control> Control *placed(QWidget *parent, QRect at)
{
    auto *control = new Control(parent);
    control->setGeometry(at);
    return control;
}

// The edit family in its states: normal, focused, read-only, modified, disabled, without the
// theme; the combo box also with the cover ring and as a drop-down list.
QWidget *editFamily(QWidget *parent, QRect at)
{
    auto *group = new TKolmGroupBox(parent);
    group->setGeometry(at);
    group->setCaption(QStringLiteral("Eingaben"));
    // Columns are 120 apart from x 12 and rows 32 apart from y 26, so cell(3, 2, 24) is QRect(372,
    // 90, 110, 24).
    const auto cell = [](int column, int row, int height = 22) {
        return QRect(12 + column * 120, 26 + row * 32, 110, height);
    };
    const QStringList names{QStringLiteral("Pizzeria"), QStringLiteral("Fokus"),
                            QStringLiteral("Nur lesen"), QStringLiteral("Geändert")};
    // The column picks the state: 2 is read-only, 3 is modified, and column 1 gets the name
    // "Fokus" under which the test later finds it to give it the focus.
    for (int column = 0; column < 4; ++column) {
        auto *edit = placed<TKolmEdit>(group, cell(column, 0));
        edit->setText(names[column]);
        edit->setObjectName(names[column]);
        edit->setReadOnly(column == 2);
        edit->setModified(column == 3);
    }
    auto *masked = placed<TKolmMaskEdit>(group, cell(0, 1));
    masked->setEditMask(QStringLiteral("99.99.9999"));
    masked->setText(QStringLiteral("24.12.2024"));
    auto *password = placed<TKolmEdit>(group, cell(1, 1));
    password->setDefaultPasswordSymbol(true);
    password->setText(QStringLiteral("geheim"));
    auto *disabled = placed<TKolmEdit>(group, cell(2, 1));
    disabled->setText(QStringLiteral("Gesperrt"));
    disabled->setEnabled(false);
    auto *plain = placed<TKolmEdit>(group, cell(3, 1));
    plain->setText(QStringLiteral("Ohne Thema"));
    plain->setThemed(false);

    const QStringList spiciness{QStringLiteral("Mild"), QStringLiteral("Scharf")};
    // For the combo boxes column 1 is read-only, 2 modified and 3 shows the cover ring.
    for (int column = 0; column < 4; ++column) {
        auto *combo = placed<TKolmComboBox>(group, cell(column, 2, 24));
        combo->addItems(spiciness);
        combo->setReadOnly(column == 1);
        combo->setModified(column == 2);
        combo->setCoverBorder(column == 3);
    }
    auto *list = placed<TKolmComboBox>(group, cell(0, 3, 24));
    list->setComboStyle(forms::csDropDownList);
    list->addItems(spiciness);
    // Starts at x 132 and y 122, the second column of the fourth row, and spans two columns.
    auto *memo = placed<TKolmMemo>(group, QRect(132, 122, 230, 56));
    memo->setPlainText(QStringLiteral("Mit Knoblauch,\nohne Oliven"));
    auto *modifiedMemo = placed<TKolmMemo>(group, QRect(372, 122, 110, 56));
    modifiedMemo->setPlainText(QStringLiteral("Geändert"));
    modifiedMemo->setModified(true);
    return group;
}

} // namespace

// Renders the controls side by side so their look can be judged: controls-gallery.png.
TEST(GalleryTest, rendersTheStyledControls)
{
    // A stack object, so all controls parented to it go when the test ends.
    TTabSheet sheet;
    sheet.resize(520, 500);

    auto *title = new TKolmPanel(&sheet);
    title->setGeometry(0, 0, 520, 34);
    title->setCaption(QStringLiteral("Bestellung"));
    title->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));

    auto *group = new TKolmGroupBox(&sheet);
    group->setGeometry(12, 46, 240, 150);
    group->setCaption(QStringLiteral("&Anbieter"));
    auto *label = new TKolmLabel(group);
    label->setText(QStringLiteral("Pizzeria Da Michele"));
    label->setGeometry(12, 30, 210, 20);
    auto *favourite = new TKolmCheckBox(group);
    favourite->setText(QStringLiteral("&Favorit"));
    favourite->setChecked(true);
    favourite->setGeometry(10, 56, 120, 21);
    auto *delivery = new TKolmCheckBox(group);
    delivery->setText(QStringLiteral("Liefert"));
    delivery->setGeometry(10, 80, 120, 21);
    auto *grayed = new TKolmCheckBox(group);
    grayed->setText(QStringLiteral("Feiertags (aus)"));
    grayed->setState(theme::cbGrayed);
    grayed->setEnabled(false);
    grayed->setGeometry(10, 104, 180, 21);

    auto *logo = new TKolmImage(group);
    logo->setGeometry(176, 60, 52, 52);
    logo->setStretch(true);
    logo->setVerhaeltnisBeibehalten(true);
    logo->setCenter(true);
    logo->Picture().setBitmap(starGlyph().toImage());

    auto *buttons = new TKolmGroupBox(&sheet);
    buttons->setGeometry(264, 46, 244, 150);
    buttons->setCaption(QStringLiteral("Knöpfe"));
    button(buttons, QStringLiteral("&Voten"), {12, 28});
    button(buttons, QStringLiteral("(F5) Aktualisieren"), {12, 62}, 150);
    button(buttons, QStringLiteral("&Abbruch"), {12, 96})->setEnabled(false);
    auto *checked = button(buttons, QStringLiteral("Favoriten"), {126, 28});
    checked->setCheckable(true);
    checked->setChecked(true);
    forms::ImageList images(16, 16);
    images.add(starGlyph());
    auto *glyph = button(buttons, QStringLiteral("Zufall"), {126, 96});
    glyph->setImages(&images);
    glyph->setImageIndex(0);

    auto *bar = new TKolmPanel(&sheet);
    bar->setGeometry(12, 208, 496, 80);
    bar->setCaption(QString());
    button(bar, QStringLiteral("&Drucken"), {12, 14});
    button(bar, QStringLiteral("&E-Mail"), {132, 14});
    auto *pressed = button(bar, QStringLiteral("Gedrückt"), {252, 14});
    // setDown shows the pressed state, and the synthetic press at (5, 5) puts the button into it
    // through its own mouse handling as well.
    pressed->setDown(true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pressed, &press);
    auto *ellipsis = button(bar, QStringLiteral("Ein sehr langer Knopftext"), {372, 14});
    ellipsis->setEllipsisStyle(esEndEllipsis);
    auto *plain = button(bar, QStringLiteral("Ohne Thema"), {12, 46});
    plain->setThemed(false);
    plain->setText(QStringLiteral("Ohne Thema"));
    auto *frameless = button(bar, QStringLiteral("Ohne Rahmen"), {132, 46});
    frameless->setFramed(false);

    editFamily(&sheet, QRect(12, 300, 496, 190));
    sheet.show();
    // The sheet must be active so the focused edit below is drawn with its focus look.
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.findChild<TKolmEdit *>(QStringLiteral("Fokus"))->setFocus();

    const QImage image = renderWidget(sheet);
    const QString folder = QStringLiteral(ZMB_TEST_OUTPUT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + QStringLiteral("/controls-gallery.png")));
}
