#pragma once

#include <QMenu>
#include <QWidget>

#include <memory>

class IVoteDialog;
class TDataModuleMain;
struct TSession;

namespace Ui {
class TPageStatistik;
}

// The statistics page: the user's favourites rows (dish, counter, favourite flag, provider) in
// the grid DBGridStatistik. A double click, Enter or the popup entry "Voten" opens the vote
// dialog for the row's dish; Delete or "Löschen" deletes the row without asking. The grid takes
// the focus when the mouse enters it.
class TPageStatistik : public QWidget
{
    Q_OBJECT
public:
    TPageStatistik(TDataModuleMain &dm, TSession &session, QWidget *parent = nullptr);
    ~TPageStatistik() override;

    // The vote dialog that "Voten" opens; until it is set, voting does nothing.
    void pSetVoteDialog(IVoteDialog &voteDialog) { m_voteDialog = &voteDialog; }

    void DBGridStatistikDblClick();
    void DBGridStatistikKeyDown(int &key, Qt::KeyboardModifiers shift);
    void DBGridStatistikMouseEnter();
    void StatistikVotenClick();
    void StatistikLschenClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pSetUpGrid();
    void pSetUpPopupMenu();

    std::unique_ptr<Ui::TPageStatistik> ui;
    TDataModuleMain &m_dm;
    TSession &m_session;
    IVoteDialog *m_voteDialog = nullptr;
    QMenu PopupMenuStatistik;
    QAction *m_voten = nullptr;
    QAction *m_loeschen = nullptr;
};
