/*
 * Tests the dialog that edits a report template file and shows a preview of the report it gives.
 * The fixture writes a valid template to a temporary file and fills two order rows that the editor
 * lays out as the "Votes" dataset. Tests find the dialog's widgets by object name, change the text
 * and press its buttons. They then check the status line, the message boxes shown, the cursor, the
 * file on disk and the modal result. They also check the missing-file error and the responder that
 * replaces the editor in tests.
 */
#include "OrderRows.h"

#include "platform/report/ReportError.h"
#include "platform/report/TemplateEditor.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

const QString goodTemplate = QStringLiteral(R"(<report dataset="Votes" font-size="12">
  <title height="12"><label x="0" y="0" width="180" height="12" bold="true">Vorschau</label></title>
  <detail height="8"><field name="Gericht" x="0" y="0" width="120" height="8"/></detail>
</report>
)");

class TemplateEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fileName = folder.filePath(QStringLiteral("Test.qr2"));
        writeFile(goodTemplate);
        fillOrderRows(votes, {{"Roma", "AB", "Pizza Salami", 1, "", u"6.90"},
                              {"Roma", "CD", "Pizza Tonno", 1, "", u"7.20"}});
    }

    void writeFile(const QString &text)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QString fileText() const
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    QString fileName;
    db::ClientDataSet votes;
};

// The lookup is by object name, so renaming a widget in the editor makes this return null and the
// test crash.
template <typename T> T *child(QWidget &editor, const char *name)
{
    return editor.findChild<T *>(QString::fromLatin1(name));
}

} // namespace

TEST_F(TemplateEditorTest, showsTheTextAndAPreviewOfItsReport)
{
    TemplateEditor editor(fileName, {{QStringLiteral("Votes"), &votes}});
    editor.resize(1100, 760);
    editor.show();
    EXPECT_EQ(child<QPlainTextEdit>(editor, "editText")->toPlainText(), goodTemplate);
    EXPECT_FALSE(child<QLabel>(editor, "labelPreview")->pixmap().isNull());
    // Two rows fit easily on one page, so the status reports one page.
    EXPECT_EQ(child<QLabel>(editor, "labelStatus")->text(), "Vorschau: 1 Seite");
    EXPECT_TRUE(editor.windowTitle().endsWith("Test.qr2"));
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    renderWidget(editor).save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/template-editor.png"));
}

TEST_F(TemplateEditorTest, namesTheLineOfATextThatCannotBeReadAndKeepsTheFile)
{
    TemplateEditor editor(fileName, {{QStringLiteral("Votes"), &votes}});
    auto *text = child<QPlainTextEdit>(editor, "editText");
    // The closing tag no longer matches its opening one on the second line, so the text cannot be
    // read.
    text->setPlainText(QString(goodTemplate).replace("</title>", "</titel>"));
    editor.refreshPreview();
    EXPECT_TRUE(child<QLabel>(editor, "labelStatus")->text().startsWith("Zeile 2, Spalte"))
        << child<QLabel>(editor, "labelStatus")->text().toStdString();

    MessageBoxRecorder boxes;
    // Saving text that cannot be read shows one error box naming the file and line, puts the
    // cursor on that line (block 1 counts from 0), and leaves the file as it was.
    child<QPushButton>(editor, "buttonSave")->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().type, forms::mtError);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Die Berichtsvorlage \"%1\" kann nicht gelesen werden. Zeile 2, Spalte ")
            .arg(fileName)))
        << boxes.last().text.toStdString();
    EXPECT_EQ(text->textCursor().blockNumber(), 1);
    EXPECT_EQ(fileText(), goodTemplate);
}

TEST_F(TemplateEditorTest, savesTheTextBackAndAsksBeforeLosingChanges)
{
    TemplateEditor editor(fileName, {{QStringLiteral("Votes"), &votes}});
    auto *text = child<QPlainTextEdit>(editor, "editText");
    const QString changed = QString(goodTemplate).replace("Vorschau", "Bestellung");
    text->setPlainText(changed);
    child<QPushButton>(editor, "buttonSave")->click();
    EXPECT_EQ(fileText(), changed);

    // Putting the original text back makes it differ from what was just saved, so there are
    // unsaved changes again.
    text->selectAll();
    text->insertPlainText(goodTemplate);
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrCancel);
    // Cancel in the question keeps the dialog open, which shows as mrNone. No closes it with
    // mrCancel and drops the changes, so the file keeps the saved text.
    editor.reject();
    EXPECT_EQ(boxes.last().text, "Die Änderungen an der Berichtsvorlage \"Test.qr2\" speichern?");
    EXPECT_EQ(editor.ModalResult(), forms::mrNone);
    boxes.answer(forms::mrNo);
    editor.reject();
    EXPECT_EQ(editor.ModalResult(), forms::mrCancel);
    EXPECT_EQ(fileText(), changed);
}

TEST_F(TemplateEditorTest, aFileThatCannotBeReadRaises)
{
    // The constructor reads the file at once and throws when it is missing.
    EXPECT_THROW(TemplateEditor(folder.filePath("fehlt.qr2"), {}), ReportError);
}

TEST_F(TemplateEditorTest, testsAnswerTheEditorInItsPlace)
{
    QString opened;
    // With a responder set, editTemplate calls it with the file name in place of opening the
    // dialog; the previous responder is put back afterwards.
    const TemplateEditorResponder previous =
        setTemplateEditorResponder([&opened](const QString &name) { opened = name; });
    editTemplate(fileName, {});
    setTemplateEditorResponder(previous);
    EXPECT_EQ(opened, fileName);
}
