#pragma once

#include "platform/forms/Image.h"

// The library's image control; it adds nothing to the platform's.
class TKolmJvImage : public forms::Image
{
    Q_OBJECT
public:
    explicit TKolmJvImage(QWidget *AOwner = nullptr);
};
