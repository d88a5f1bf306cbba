#pragma once

#include "platform/core/Exception.h"
#include "platform/forms/Edit.h"

namespace forms {

// A masked text that is not complete.
ZMB_DECLARE_EXCEPTION(EDBEditError, core::Exception);

// The edit with an input mask (Qt's mask syntax). Before a key changes a masked text, the edit
// asks EditCanModify; a refused key is dropped.
class MaskEdit : public Edit
{
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr);

    QString EditMask() const { return inputMask(); }
    void setEditMask(const QString &mask) { setInputMask(mask); }
    bool IsMasked() const { return !inputMask().isEmpty(); }
    // Raises EDBEditError when a masked text the user changed is not complete, after taking the
    // focus back so that the user can complete it.
    void ValidateEdit();

protected:
    virtual bool EditCanModify() { return true; }

    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
};

} // namespace forms
