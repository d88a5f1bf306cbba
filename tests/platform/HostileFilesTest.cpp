/*
 * Feeds damaged, oversized and foreign files to the INI reader, the report template reader and the
 * picture reader. Each case is written into a temporary folder or passed as text and read under a
 * five-second bound. It must either yield the expected value or throw the reader's own exception
 * with a German message. For INI files a write of one key follows the read, and every line of the
 * original must still be present afterwards.
 */
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/PictureReader.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplateReader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Files a user, an administrator or a damaged disk hands the program: each is read as far as it
// can be or refused with a German reason, never crashes or hangs, and a write loses nothing
// that was stored before.

namespace {

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened yields empty bytes rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The lines of a file, byte for byte, without their line ends.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    // Splitting on LF and dropping a trailing CR lets LF and CRLF files compare line by line; a
    // final line end leaves one empty last line.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

QByteArray jpegBytes()
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

QByteArray utf16WithMark(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    // Appends the string's UTF-16 code units as they lie in memory, two bytes per unit, after the
    // FF FE mark.
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

TEST(HostileFilesTest, damagedHugeOrForeignIniFilesReadWhatTheyHoldAndLoseNothingOnAWrite)
{
    const QByteArray server("[Database]\r\nHostName=db1\r\n");
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString hostName; // what [Database] HostName reads
    } files[] = {
        {"empty", QByteArray(), QString()},
        {"binary with NUL bytes", QByteArray("\0\x01\xFF[\0]=\n\x80\x81=\x9D", 12), QString()},
        {"header never closed", "[Database\nHostName=db1\n", "db1"},
        {"lines without =, empty keys and remarks", "[Database]\n=x\nkaputt\n;HostName=no\n",
         QString()},
        {"the same section twice", server + "[Database]\nHostName=db2\n", "db1"},
        {"UTF-8 text", "[Database]\nHostName=Müller\n", QStringLiteral("MÃ¼ller")},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF" + server + "[Other]\nA=1\n", QString()},
        {"UTF-16 with byte order mark",
         utf16WithMark(QStringLiteral("[Database]\r\nHostName=db1\r\n")), QString()},
        {"a line of 8 MB", server + "Lang=" + QByteArray(8 << 20, 'x') + "\n", "db1"},
        {"50000 sections", QByteArray("[S]\nK=V\n").repeated(50000) + server, "db1"},
    };
    // Among the cases, the explicit length 12 keeps the NUL bytes that a plain literal would stop
    // at. An unclosed header still names its section. Of two equal sections the first wins, so db2
    // is never read. UTF-8 bytes are taken one character each, so ü comes back as two characters.
    // With a UTF-8 mark before the first header, HostName under Database is not found.
    QTemporaryDir folder;
    // 8 << 20 puts 8388608 bytes into one value after the HostName section, and in the last case
    // 50000 sections stand before it; both must stay within the time bound.
    for (const auto &file : files) {
        SCOPED_TRACE(file.what);
        const QString fileName = folder.filePath(QStringLiteral("ZMB.INI"));
        writeFile(fileName, file.bytes);
        ini::IniFile aIni(fileName);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(aIni.readString(QStringLiteral("Database"), QStringLiteral("HostName"), {}),
                  file.hostName);
        aIni.writeString(QStringLiteral("Database"), QStringLiteral("Password"), "neu");
        EXPECT_EQ(aIni.readString(QStringLiteral("Database"), QStringLiteral("Password"), {}),
                  "neu");
        EXPECT_LT(timer.elapsed(), 5000);
        const QList<QByteArray> written = linesOf(fileBytes(fileName));
        // A set ignores order and duplicates, so the check is only that each original line
        // survives somewhere.
        const QSet<QByteArray> after(written.begin(), written.end());
        for (const QByteArray &line : linesOf(file.bytes))
            EXPECT_TRUE(after.contains(line)) << "lost: " << line.left(60).toStdString();
    }
}

TEST(HostileFilesTest, anIniPathThatIsNoFileIsAGermanError)
{
    QTemporaryDir folder;
    // The path is the temporary folder itself, which exists but is not a file.
    ini::IniFile aIni(folder.path());
    try {
        aIni.readString(QStringLiteral("Database"), QStringLiteral("HostName"), {});
        ADD_FAILURE() << "a folder read as an INI file";
    } catch (const ini::EIniFileException &error) {
        EXPECT_TRUE(error.message().startsWith("Die INI-Datei")) << error.message().toStdString();
    }
}

TEST(HostileFilesTest, hostileReportTemplatesAreRefusedWithAGermanReason)
{
    // Every template except the entity case begins with this head, and the cases differ only in
    // what follows it.
    const QString head = QStringLiteral("<report dataset=\"R\">\n");
    const struct
    {
        const char *what;
        QString text;
        QString reason;
    } templates[] = {
        {"no number", head + "<detail height=\"nan\"/></report>", "height=\"nan\""},
        {"infinite", head + "<detail height=\"inf\"/></report>", "height=\"inf\""},
        {"negative", head + "<detail height=\"-1\"/></report>", "height=\"-1\""},
        {"a font of no size", head + "<detail height=\"5\" font-size=\"nan\"/></report>",
         "font-size=\"nan\""},
        {"entities that expand a billion times",
         "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
         "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
         "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>" +
             head +
             "<detail height=\"5\"><label x=\"0\" y=\"0\" width=\"1\" height=\"1\">&f;"
             "</label></detail></report>",
         "kein gültiges XML"},
        {"100000 nested labels",
         head + "<detail height=\"5\">" +
             QStringLiteral("<label x=\"0\" y=\"0\" width=\"1\" height=\"1\">").repeated(100000),
         "keine weiteren Elemente"},
        {"a picture outside the template's folder",
         head + "<detail height=\"5\"><picture x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
                "file=\"../../../../etc/passwd\"/></detail></report>",
         "Das Bild"},
        {"a picture that claims 60000 x 60000 pixels",
         head + "<detail height=\"5\"><picture x=\"0\" y=\"0\" width=\"1\" height=\"1\">" +
             QString::fromLatin1(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\xEA\x60\0\0\xEA\x60"
                                            "\x08\x06\0\0\0",
                                            29)
                                     .toBase64()) +
             "</picture></detail></report>",
         "Das Bild"},
    };
    // The reason quotes the refused attribute as written, such as height="nan". In the entity case
    // each entity repeats the one before it ten times, so the text grows tenfold per level, and it
    // is refused as invalid XML. The 100000 label tags are opened and never closed, and they are
    // refused with a reason saying no further elements are taken. A relative path climbing out of
    // the template folder is refused with a picture reason. So is the inline 29-byte PNG header,
    // which is kept whole by its explicit length and given as base64.
    for (const auto &hostile : templates) {
        SCOPED_TRACE(hostile.what);
        QElapsedTimer timer;
        timer.start();
        try {
            report::TemplateReader::read(hostile.text, QStringLiteral("/nonexistent"), "T.qr2");
            ADD_FAILURE() << "read without complaint";
        } catch (const report::TemplateError &error) {
            // Only the reason is searched for the fragment; the full message goes to the failure
            // output.
            EXPECT_TRUE(error.reason().contains(hostile.reason)) << error.message().toStdString();
        }
        EXPECT_LT(timer.elapsed(), 5000);
    }
}

// Outside entities are never resolved: a template cannot pull in another file's text.
TEST(HostileFilesTest, aReportTemplateReadsNoOutsideEntity)
{
    // The template must still read, with exactly one label, and its text must not contain root, a
    // word found in the Unix password file.
    const report::ReportTemplate read = report::TemplateReader::read(
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><report dataset=\"R\">"
        "<detail height=\"5\"><label x=\"0\" y=\"0\" width=\"1\" height=\"1\">&x;</label>"
        "</detail></report>",
        QStringLiteral("/nonexistent"));
    ASSERT_EQ(read.detail.elements.size(), 1u);
    EXPECT_FALSE(read.detail.elements.front().text.contains("root"));
}

TEST(HostileFilesTest, pictureFilesAreReadOrRefusedWithAGermanReason)
{
    const QByteArray jpeg = jpegBytes();
    const struct
    {
        const char *what;
        QString name;
        QByteArray bytes;
        QString reason; // empty: the picture is read
    } pictures[] = {
        {"empty", "leer.jpg", QByteArray(), "Das Bildformat wird nicht unterstützt."},
        {"text named like a picture", "text.jpg", "<html>kein Bild</html>",
         "Das Bildformat wird nicht unterstützt."},
        {"a JPEG cut after its header", "halb.jpg", jpeg.left(200),
         "Die Bilddaten sind ungültig oder beschädigt."},
        {"a JPEG named .png", "foto.png", jpeg, QString()},
        {"a JPEG with a name in another script", "фото 写真.jpg", jpeg, QString()},
        {"a JPEG followed by 4 MB of rubbish", "lang.jpg", jpeg + QByteArray(4 << 20, '\x5A'),
         QString()},
    };
    // Cut to 200 bytes, the JPEG is still recognised as one, so it gets the message for damaged
    // data rather than the one for an unknown format. A .png name does not stop JPEG content from
    // being read, and a name in other scripts must open too. 4 << 20 adds 4194304 trailing bytes,
    // and the 16 x 16 picture must still come back.
    QTemporaryDir folder;
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.what);
        const QString fileName = folder.filePath(picture.name);
        writeFile(fileName, picture.bytes);
        try {
            const QImage image = graphics::readPictureFile(fileName);
            // Reaching this point is right only for the cases with an empty reason.
            EXPECT_TRUE(picture.reason.isEmpty())
                << "read, though expected: " << picture.reason.toStdString();
            EXPECT_EQ(image.size(), QSize(16, 16));
        } catch (const graphics::EInvalidGraphic &error) {
            EXPECT_EQ(error.message(), picture.reason);
        }
    }
    try {
        // A folder path must be refused too; here only a non-empty message is required.
        graphics::readPictureFile(folder.path());
        ADD_FAILURE() << "a folder read as a picture";
    } catch (const graphics::EInvalidGraphic &error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}
