#pragma once

#include "platform/forms/MessageDialog.h"

#include <QHash>
#include <QMessageBox>

class QAbstractButton;

namespace forms {

// The real message box for a request: German caption and button texts, the request's default
// and Escape buttons, and its position.
class MessageBox : public QMessageBox
{
    Q_OBJECT
public:
    explicit MessageBox(const MessageRequest &request, QWidget *parent = nullptr);

    QAbstractButton *buttonFor(TMsgDlgBtn button) const;

    // Shows the box modally, with the normal pointer, and answers with the modal result of the
    // button pressed; closing it by its frame answers like Escape.
    ModalResult run();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QHash<QAbstractButton *, TMsgDlgBtn> m_kinds;
    bool m_hasEscapeButton = false;
    int m_x = -1;
    int m_y = -1;
};

} // namespace forms
