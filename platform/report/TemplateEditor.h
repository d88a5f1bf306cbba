#pragma once

#include "platform/forms/Form.h"
#include "platform/report/ReportLayout.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace Ui {
class TemplateEditor;
}

namespace report {

// The report template editor: the template's text on the left, on the right a preview of the
// report it makes over the data given, renewed shortly after each change. Beneath, the number of
// pages or, for a text that makes no report, why (naming the line). Saving writes the text back
// to its file, but only a text that can be read; closing with unsaved changes asks first.
class TemplateEditor : public forms::Form
{
    Q_OBJECT
public:
    // Raises ReportError when the file cannot be read.
    TemplateEditor(const QString &fileName, const DataSets &dataSets, QWidget *parent = nullptr);
    ~TemplateEditor() override;

    // Shows the preview of the text as it stands now, without waiting.
    void refreshPreview();
    // Writes the text to the file; false when it was not written (a message box said why).
    bool save();

    void done(int result) override;

private:
    void loadText();
    void textChanged();
    void showError(const QString &error);
    bool mayClose();

    std::unique_ptr<Ui::TemplateEditor> m_ui;
    QString m_fileName;
    DataSets m_dataSets;
    QTimer m_previewTimer;
};

// Opens the editor modally. Tests answer in its place (so no window opens) through the
// responder; setting one returns the one it replaces, an empty one restores the editor.
void editTemplate(const QString &fileName, const DataSets &dataSets, QWidget *parent = nullptr);
using TemplateEditorResponder = std::function<void(const QString &fileName)>;
TemplateEditorResponder setTemplateEditorResponder(TemplateEditorResponder responder);

} // namespace report
