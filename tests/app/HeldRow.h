#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class TKolmSQLConnection;

// Another workstation's open transaction that holds rows (those a locking statement read) while
// the program writes. It keeps the server's own lock wait: the test sets none. It lets go once
// the program's write has returned, or after holdLimit at the latest, so that a program that
// waits for the rows too long shows in the time its write took, not in a hanging test.
class THeldRow
{
public:
    static constexpr std::chrono::seconds holdLimit{20};

    THeldRow(TKolmSQLConnection &other, const QString &lockingStatement);
    ~THeldRow();
    THeldRow(const THeldRow &) = delete;
    THeldRow &operator=(const THeldRow &) = delete;

    struct TWrite
    {
        std::chrono::milliseconds took{};
        // Whether the program waited for the rows.
        bool waited = false;
        // The message of the error the write raised, if any.
        std::optional<QString> error;
    };
    // Runs writing, in which the program meets the rows, and lets go after it. The rows are
    // watched from another thread, through the server only: what the person sees meanwhile is
    // for the writing itself to note, on the program's thread.
    TWrite write(const std::function<void()> &writing);

private:
    void letGo();

    TKolmSQLConnection &m_other;
    bool m_holding = true;
};
