#pragma once

#include "platform/report/ReportDocument.h"

#include <functional>

class QWidget;

namespace report {

// Shows a laid-out report in Qt's print preview, modal and maximised; the user prints it from
// there on a printer of their choice (the default printer first). Returns when the preview
// closes.
void showPrintPreview(const ReportDocument &document, const QString &title,
                      QWidget *parent = nullptr);

// Tests answer the preview in its place, so no window opens. Installs the responder and returns
// the one it replaces; an empty one restores the real preview.
using PreviewResponder = std::function<void(const ReportDocument &document, const QString &title)>;
PreviewResponder setPreviewResponder(PreviewResponder responder);

} // namespace report
