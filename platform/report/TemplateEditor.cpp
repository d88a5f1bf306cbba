/*
 * Runs the template editor dialog. It loads the file's text into the plain-text editor. Each edit
 * restarts a single-shot timer, so a burst of typing causes one layout after the pause.
 * refreshPreview lays the text out through TemplatePreview and either shows the new page image or
 * keeps the old one and puts the reason in red in the status label. save reads the text with
 * TemplateReader before writing it through QSaveFile. done lets the dialog end only when mayClose
 * agrees. editTemplate opens the editor modally, or hands the file name to an installed responder
 * instead.
 */
#include "platform/report/TemplateEditor.h"

#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/MessageDialog.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplatePreview.h"
#include "platform/report/TemplateReader.h"
#include "ui_TemplateEditor.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSaveFile>
#include <QTextBlock>

namespace report {

namespace {

// QTimer::start restarts a running timer, so the preview waits for 400 ms without a change.
constexpr int previewDelayMs = 400;
// At this resolution an A4 page of 210 mm comes out about 595 pixels wide (210 / 25.4 × 72).
constexpr double previewDpi = 72;

// A function-local static, created on first use. An empty std::function means no responder, which
// editTemplate tests through its bool conversion.
TemplateEditorResponder &editorResponder()
{
    static TemplateEditorResponder current;
    return current;
}

// Shows a message box with no detail text and returns the button chosen.
forms::ModalResult ask(const QString &text, forms::TMsgDlgType type, forms::TMsgDlgButtons buttons,
                       forms::TMsgDlgBtn defaultButton)
{
    return forms::showMessageDialog(
        forms::makeMessageRequest(text, type, buttons, defaultButton, QString()));
}

} // namespace

TemplateEditor::TemplateEditor(const QString &fileName, const DataSets &dataSets, QWidget *parent)
    : forms::Form(parent), m_ui(std::make_unique<Ui::TemplateEditor>()), m_fileName(fileName),
      m_dataSets(dataSets)
{
    m_ui->setupUi(this);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + QFileInfo(fileName).fileName());
    m_ui->editText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->splitter->setSizes({500, 600});
    // Single-shot, so one pause in typing gives exactly one refresh.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(previewDelayMs);
    connect(&m_previewTimer, &QTimer::timeout, this,
            [this] { forms::guarded(this, [this] { refreshPreview(); }); });
    connect(m_ui->buttonSave, &QPushButton::clicked, this,
            [this] { forms::guarded(this, [this] { save(); }); });
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &TemplateEditor::reject);
    // Loaded before textChanged is connected, so setPlainText's own textChanged signal does not
    // start the timer. loadText refreshes the preview directly, and a ReadOnly failure raises
    // ReportError out of the constructor.
    loadText();
    connect(m_ui->editText, &QPlainTextEdit::textChanged, this, &TemplateEditor::textChanged);
}

TemplateEditor::~TemplateEditor() = default;

void TemplateEditor::loadText()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Die Berichtsvorlage \"%1\" kann nicht geöffnet werden: %2")
                .arg(m_fileName, file.errorString()));
    m_ui->editText->setPlainText(QString::fromUtf8(file.readAll()));
    // Marks the freshly loaded text as unmodified, so mayClose does not ask about text that
    // matches the file.
    m_ui->editText->document()->setModified(false);
    refreshPreview();
}

void TemplateEditor::textChanged()
{
    m_previewTimer.start();
}

void TemplateEditor::refreshPreview()
{
    // Stopping the timer keeps a pending timeout from repeating this same preview when the method
    // is called directly.
    m_previewTimer.stop();
    const TemplatePreview preview =
        TemplatePreview::of(m_ui->editText->toPlainText(), QFileInfo(m_fileName).absolutePath(),
                            m_dataSets, previewDpi);
    if (!preview.error.isEmpty()) {
        showError(preview.error);
        return;
    }
    m_ui->labelPreview->setPixmap(QPixmap::fromImage(preview.pages));
    m_ui->labelStatus->setStyleSheet(QString());
    // Chooses between singular and plural, e.g. "1 Seite" but "3 Seiten".
    m_ui->labelStatus->setText(preview.pageCount == 1
                                   ? QStringLiteral("Vorschau: 1 Seite")
                                   : QStringLiteral("Vorschau: %1 Seiten").arg(preview.pageCount));
}

// The last good preview stays in view while the text is being mended.
void TemplateEditor::showError(const QString &error)
{
    m_ui->labelStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_ui->labelStatus->setText(error);
}

bool TemplateEditor::save()
{
    const QString text = m_ui->editText->toPlainText();
    try {
        // Only a text the reader accepts is written. The layout against the data is not checked
        // here.
        TemplateReader::read(text, QFileInfo(m_fileName).absolutePath(), m_fileName);
    } catch (const TemplateError &error) {
        // TemplateError lines count from 1 and text blocks from 0. An out-of-range line gives an
        // invalid block, and the cursor then stays where it is.
        const QTextBlock block = m_ui->editText->document()->findBlockByNumber(error.line() - 1);
        if (block.isValid())
            m_ui->editText->setTextCursor(QTextCursor(block));
        ask(error.message() + QStringLiteral("\n\nDie Vorlage wurde nicht gespeichert."),
            forms::mtError, {forms::mbOK}, forms::mbOK);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the template only on commit, so a failed
    // or short write leaves the old file in place.
    QSaveFile file(m_fileName);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ask(QStringLiteral("Die Berichtsvorlage \"%1\" kann nicht gespeichert werden: %2")
                .arg(m_fileName, file.errorString()),
            forms::mtError, {forms::mbOK}, forms::mbOK);
        return false;
    }
    // Cleared only after a successful commit, so a later close does not ask again.
    m_ui->editText->document()->setModified(false);
    m_ui->labelStatus->setText(QStringLiteral("Gespeichert."));
    return true;
}

void TemplateEditor::done(int result)
{
    if (mayClose())
        forms::Form::done(result);
}

// Yes closes only if save succeeds. No closes and discards the changes. Cancel, or any other
// answer, keeps the editor open.
bool TemplateEditor::mayClose()
{
    if (!m_ui->editText->document()->isModified())
        return true;
    const forms::ModalResult answer =
        ask(QStringLiteral("Die Änderungen an der Berichtsvorlage \"%1\" speichern?")
                .arg(QFileInfo(m_fileName).fileName()),
            forms::mtConfirmation, {forms::mbYes, forms::mbNo, forms::mbCancel}, forms::mbYes);
    if (answer == forms::mrYes)
        return save();
    return answer == forms::mrNo;
}

void editTemplate(const QString &fileName, const DataSets &dataSets, QWidget *parent)
{
    // With a responder set, it receives the file name and no window opens.
    if (editorResponder()) {
        editorResponder()(fileName);
        return;
    }
    TemplateEditor editor(fileName, dataSets, parent);
    editor.ShowModal();
}

TemplateEditorResponder setTemplateEditorResponder(TemplateEditorResponder responder)
{
    // std::exchange installs the new responder and returns the one it replaces.
    return std::exchange(editorResponder(), std::move(responder));
}

} // namespace report
