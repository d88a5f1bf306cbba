/*
 * Tests the picture-open dialog. ChosenFile puts in a responder that answers the dialog without a
 * real file chooser. It counts how often the dialog asked, keeps the filter it saw, and puts the
 * previous responder back when it is destroyed. Execute decodes a chosen file of any supported
 * format into the JPEG member and shrinks it to any non-zero iMaxX/iMaxY limits. On cancel it
 * returns false without a message, and on a file it cannot load it shows an error box and keeps
 * the previous picture.
 */
#include "controls/KolmOpenPictureDialog.h"

#include "tests/support/MessageBoxRecorder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Answers the open dialog with a file, or with cancel, while it lives.
class ChosenFile
{
public:
    // The lambda captures this, so the ChosenFile must outlive every Execute it answers; nested
    // instances put the responders back in reverse order.
    explicit ChosenFile(std::optional<QString> file)
    {
        m_previous = forms::OpenPictureDialog::setResponder(
            [file, this](const forms::OpenPictureDialog &dialog) {
                ++asked;
                filter = dialog.Filter;
                return file;
            });
    }
    ~ChosenFile() { forms::OpenPictureDialog::setResponder(m_previous); }

    int asked = 0;
    QString filter;

private:
    forms::OpenPictureDialog::Responder m_previous;
};

struct KolmOpenPictureDialogTest : ::testing::Test
{
    QTemporaryDir folder;
    MessageBoxRecorder boxes;
    TKolmOpenPictureDialog dialog;

    // Writes a filled picture in the given format into the temporary folder; fileWith writes raw
    // bytes under a name of choice.
    QString pictureFile(const QString &name, QSize size, const char *format)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(40, 80, 120));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }

    QString fileWith(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(KolmOpenPictureDialogTest, startsWithoutLimitsAndWithThePictureFilter)
{
    EXPECT_EQ(dialog.iMaxX, 0);
    EXPECT_EQ(dialog.iMaxY, 0);
    EXPECT_TRUE(dialog.aJPEGImage.isEmpty());
    // Both limits start at zero, meaning no limit, and the default filter must match this exact
    // string.
    EXPECT_EQ(dialog.Filter, QStringLiteral("Alle (*.jpg;*.jpeg*.bmp;*.tif;*.tga;*.pcx;*.png;*.gif)"
                                            "|*.jpg;*.jpeg;*.bmp;*.tif;*.tga;*.pcx;*.png;*.gif"));
    // nameFiltersOf turns "description|patterns" into one Qt name filter that also lists an
    // upper-case copy of each pattern.
    EXPECT_EQ(forms::nameFiltersOf(QStringLiteral("Bilder (*.jpg)|*.jpg;*.png")),
              QStringList{QStringLiteral("Bilder (*.jpg) (*.jpg *.JPG *.png *.PNG)")});
}

TEST_F(KolmOpenPictureDialogTest, deliversAnyDecodablePictureAsJpeg)
{
    ChosenFile chosen(pictureFile(QStringLiteral("bild.png"), QSize(64, 48), "PNG"));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(chosen.asked, 1);
    EXPECT_EQ(chosen.filter, dialog.Filter);
    const QImage picture = dialog.aJPEGImage.toImage();
    EXPECT_EQ(picture.size(), QSize(64, 48));
    EXPECT_EQ(picture.pixel(10, 10), qRgb(40, 80, 120));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(KolmOpenPictureDialogTest, limitsOnlyShrink)
{
    const QString photo = pictureFile(QStringLiteral("foto.jpg"), QSize(4000, 3000), "JPEG");
    ChosenFile chosen(photo);
    struct Case
    {
        int maxX;
        int maxY;
        QSize expected;
    };
    // Each non-zero limit gives a factor, the smaller one wins, and nothing is enlarged. For
    // 4000x3000, the limits 1000/500 give factors 0.25 and 0.167, so the result is 666x500 after
    // truncation. 1000/0 gives 1000x750. 0/5000 would enlarge, so the size stays. 0/1500 gives
    // 2000x1500.
    for (const Case &c : {Case{1000, 500, {666, 500}}, Case{1000, 0, {1000, 750}},
                          Case{0, 5000, {4000, 3000}}, Case{0, 1500, {2000, 1500}}}) {
        dialog.iMaxX = c.maxX;
        dialog.iMaxY = c.maxY;
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.aJPEGImage.toImage().size(), c.expected) << c.maxX << "/" << c.maxY;
    }
}

TEST_F(KolmOpenPictureDialogTest, cancelReturnsFalseWithoutMessage)
{
    ChosenFile chosen(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(KolmOpenPictureDialogTest, undecodableFileIsReportedAndKeepsThePreviousPicture)
{
    {
        ChosenFile chosen(pictureFile(QStringLiteral("alt.png"), QSize(30, 20), "PNG"));
        ASSERT_TRUE(dialog.Execute());
    }
    // Three failures: a .jpg with a short invalid body, a .pcx filled with one repeated byte, and
    // a path that does not exist.
    for (const QString &path :
         {fileWith(QStringLiteral("kaputt.jpg"), QByteArray("\xFF\xD8\xFF\xE0 kaputt", 11)),
          fileWith(QStringLiteral("bild.pcx"), QByteArray(128, '\x0A')),
          folder.filePath(QStringLiteral("fehlt.jpg"))}) {
        ChosenFile chosen(path);
        boxes.clear();
        EXPECT_FALSE(dialog.Execute());
        ASSERT_EQ(boxes.count(), 1);
        const forms::MessageRequest &box = boxes.last();
        // The message starts with the prefix, the path and CRLF, and must carry more text after
        // them.
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Fehler beim Laden des Bildes: ") + path +
                                        QStringLiteral("\r\n")))
            << box.text.toStdString();
        EXPECT_GT(box.text.size(),
                  (QStringLiteral("Fehler beim Laden des Bildes: ") + path + QStringLiteral("\r\n"))
                      .size());
        EXPECT_EQ(box.type, forms::mtError);
        EXPECT_EQ(box.buttons, (forms::TMsgDlgButtons{forms::mbOK}));
        // This box uses help context 0, unlike the quality box of the image control.
        EXPECT_EQ(box.helpContext, 0);
        EXPECT_EQ(dialog.aJPEGImage.toImage().size(), QSize(30, 20));
    }
}
