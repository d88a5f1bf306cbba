#pragma once

// What the vote dialog shows when it opens: a new vote for the menu page's current dish, a
// change of the order list's current (own) vote, or a new vote for the statistics page's
// current dish.
enum class TVoteMode
{
    Neu,
    Editieren,
    Statistik,
};

// Opens the vote dialog modally. The program's implementation is the vote dialog window; tests
// pass a fake.
class IVoteDialog
{
public:
    virtual ~IVoteDialog() = default;

    // The dialog's modal result.
    virtual int fiShowVote(TVoteMode mode) = 0;
};
