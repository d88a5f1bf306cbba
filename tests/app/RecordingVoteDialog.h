#pragma once

#include "app/core/VoteDialog.h"

#include <QList>

// Records the modes the vote dialog was opened in and answers with a fixed modal result.
class TRecordingVoteDialog : public IVoteDialog
{
public:
    int fiShowVote(TVoteMode mode) override
    {
        modes << mode;
        return 2;
    }

    QList<TVoteMode> modes;
};
