#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace forms {

// The open-picture dialog: a file dialog that previews the picture under the cursor.
class OpenPictureDialog
{
public:
    explicit OpenPictureDialog(QWidget *owner = nullptr);
    virtual ~OpenPictureDialog() = default;

    // Windows filter form: "Description|*.a;*.b|Description|*.c".
    QString Filter;
    // The chosen file after a successful Execute.
    QString FileName;

    // Shows the dialog; true when a file was chosen.
    virtual bool Execute();

    // Answers in place of the dialog (tests do): the chosen file, or nothing for cancel. An
    // empty responder shows the real dialog. Returns the responder it replaces.
    using Responder = std::function<std::optional<QString>(const OpenPictureDialog &)>;
    static Responder setResponder(Responder responder);

    QWidget *owner() const { return m_owner; }

private:
    QWidget *m_owner;
};

// The Windows filter as file dialog name filters; each pattern also in upper case, since
// cameras name their files so.
QStringList nameFiltersOf(const QString &windowsFilter);

} // namespace forms
