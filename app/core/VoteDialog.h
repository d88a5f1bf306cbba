#pragma once

// How the vote dialog opens: a new vote for the current dish, a change of the current order-list
// row's vote, or a vote for the current statistics row's dish.
enum class TVoteMode
{
    Neu,
    Editieren,
    Statistik
};

// Opens the vote dialog modally. The program's implementation is the vote dialog TFormVote;
// pages and commands receive an IVoteDialog&, tests pass a fake.
class IVoteDialog
{
public:
    virtual ~IVoteDialog() = default;
    // The dialog's modal result.
    virtual int fiShowVote(TVoteMode mode) = 0;
};
