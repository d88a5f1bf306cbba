/*
 * Runs the open-picture dialog or its test responder, and converts Windows-style filters. Execute
 * asks the responder first, held in a function-local static that setResponder swaps. Without a
 * responder it shows a non-native QFileDialog that addPreview extends. Only a chosen file
 * overwrites FileName. The preview decodes each highlighted file at reduced size, after checking
 * its full size against the picture memory limit.
 */
#include "platform/forms/OpenPictureDialog.h"

#include "platform/forms/NormalCursor.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/graphics/PictureReader.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

namespace forms {
namespace {

constexpr int kPreviewSize = 200;

OpenPictureDialog::Responder &currentResponder()
{
    static OpenPictureDialog::Responder responder;
    return responder;
}

// A small picture of the file, decoded at reduced size where the format allows; nothing for
// files that are no pictures or too large.
QPixmap previewOf(const QString &fileName)
{
    QImageReader reader(fileName);
    const QSize size = reader.size();
    // An unreadable header gives an invalid size; such files get an empty preview, as do pictures
    // whose full-size decode would not fit in picture memory.
    if (!size.isValid() ||
        !graphics::fitsPictureMemory(size, graphics::decodingBytesPerPixel(reader)))
        return {};
    // Scaling in the reader lets formats that support it decode fewer pixels; a 4000x3000 photo
    // comes out as 200x150.
    reader.setScaledSize(size.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio));
    return QPixmap::fromImage(reader.read());
}

void addPreview(QFileDialog &dialog)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    // Without a grid layout the dialog opens with no preview.
    if (!grid)
        return;
    auto *preview = new QLabel(&dialog);
    preview->setFixedSize(kPreviewSize, kPreviewSize);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // The label takes a new column on the right, spanning from row 1 down to the last row.
    grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString &path) { preview->setPixmap(previewOf(path)); });
}

} // namespace

OpenPictureDialog::OpenPictureDialog(QWidget *owner) : m_owner(owner) {}

OpenPictureDialog::Responder OpenPictureDialog::setResponder(Responder responder)
{
    return std::exchange(currentResponder(), std::move(responder));
}

bool OpenPictureDialog::Execute()
{
    std::optional<QString> chosen;
    if (currentResponder()) {
        chosen = currentResponder()(*this);
    } else {
        QFileDialog dialog(m_owner, QStringLiteral("Öffnen"));
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(nameFiltersOf(Filter));
        addPreview(dialog);
        const NormalCursor waitingForThePerson;
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

QStringList nameFiltersOf(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in description and pattern pairs, and a trailing description without patterns is
    // skipped. For example, "Bilder|*.jpg;*.PNG" gives "Bilder (*.jpg *.JPG *.PNG)"; *.PNG gets no
    // extra entry because it is already upper case.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern;
            if (pattern.toUpper() != pattern)
                patterns << pattern.toUpper();
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

} // namespace forms
