#include "base/ClipperSQL.h"

#include "base/ErrorBoxDlg.h"

#include <QScopedValueRollback>

namespace {

void reportWith(const QString &sMeldungNormal, std::exception_ptr Error, bool bDisplayException)
{
    TErrorBoxDialog::bShowDialog = bDisplayException;
    TErrorBoxDialog::RsErrorMessage = sMeldungNormal;
    TErrorBoxDialog::ExceptionHandler(nullptr, std::move(Error));
}

} // namespace

void S_ErrorBoxSQL(const QString &sMeldungNormal, std::exception_ptr Error, bool bDisplayException)
{
    if (bDisplayException) {
        reportWith(sMeldungNormal, std::move(Error), true);
        return;
    }
    // A report that is only logged leaves the following reports shown as they would have been.
    const QScopedValueRollback showDialog(TErrorBoxDialog::bShowDialog);
    const QScopedValueRollback lead(TErrorBoxDialog::RsErrorMessage);
    reportWith(sMeldungNormal, std::move(Error), false);
}
