#include "base/ClipperSQL.h"

#include "base/ErrorBoxDlg.h"

void S_ErrorBoxSQL(const QString &sMeldungNormal, std::exception_ptr Error, bool bDisplayException)
{
    TErrorBoxDialog::bShowDialog = bDisplayException;
    TErrorBoxDialog::RsErrorMessage = sMeldungNormal;
    TErrorBoxDialog::ExceptionHandler(nullptr, std::move(Error));
}
