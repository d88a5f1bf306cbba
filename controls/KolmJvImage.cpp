/*
 * Defines the constructor, which only hands the owner to the platform's image.
 */
#include "controls/KolmJvImage.h"

TKolmJvImage::TKolmJvImage(QWidget *AOwner) : forms::Image(AOwner) {}
