#pragma once

#include "platform/forms/Picture.h"

#include <QByteArray>
#include <QWidget>

#include <functional>
#include <optional>

namespace db {
class Field;
}

// The control for fixed pictures: it fills its area with its colour (its parent's), then draws
// its picture, stretched to the control and, with VerhaeltnisBeibehalten, keeping the
// picture's proportions. It also moves JPEGs between itself, files and blob contents.
//
// The JPEG methods take a blob field, or its content as a QByteArray (std::nullopt for a null
// field), and write the new content only when they succeed; they report their own errors and
// return whether the content was written.
class TKolmImage : public QWidget
{
    Q_OBJECT
public:
    explicit TKolmImage(QWidget *AOwner = nullptr);

    // 10 to 99; any other value is refused with a message.
    int CompressionQuality() const { return FCompressionQuality; }
    void setCompressionQuality(int value) { pSetCompressionQuality(value); }
    bool VerhaeltnisBeibehalten() const { return bVerhaeltnisBeibehalten; }
    void setVerhaeltnisBeibehalten(bool value) { bVerhaeltnisBeibehalten = value; }
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool value);
    bool Center() const { return FCenter; }
    void setCenter(bool value);
    bool Stretch() const { return FStretch; }
    void setStretch(bool value);
    // A bitmap's colour at its bottom-left pixel shows the control's colour.
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool value);

    forms::Picture &Picture() { return FPicture; }
    const forms::Picture &Picture() const { return FPicture; }
    void setPicture(const forms::Picture &picture) { FPicture.assign(picture); }

    // Where the picture is drawn.
    QRect DestRect() const;
    // The picture's bitmap to draw on (call update() afterwards); an empty picture first gets
    // a white bitmap of the control's size. Throws core::EInvalidOperation for other graphics.
    QImage &Canvas();

    void JPGAnzeigen(const std::optional<QByteArray> &aBlobFeld);
    bool LoadJPGfromFileToBLOB(const QString &sFilename, QByteArray &aBlobFeld);
    bool SaveBMPasJPGtoBLOB(QByteArray &aBlobFeld);
    // The same on a dataset's blob field; writing it needs the dataset in edit state, and a
    // refusal of the dataset is reported like any other error.
    void JPGAnzeigen(const db::Field &aBlobFeld);
    bool LoadJPGfromFileToBLOB(const QString &sFilename, db::Field &aBlobFeld);
    bool SaveBMPasJPGtoBLOB(db::Field &aBlobFeld);

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    using JpegStore = std::function<void(const QByteArray &jpeg)>;
    bool LoadJPGfromFile(const QString &sFilename, const JpegStore &store);
    bool SaveBMPasJPG(const JpegStore &store);
    void pSetCompressionQuality(int value);
    void PictureChanged();
    QImage shownImage() const;

    int FCompressionQuality = 50;
    bool bVerhaeltnisBeibehalten = false;
    forms::Picture FPicture;
    bool FAutoSize = false;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
    bool FDrawing = false;
    bool FPressed = false;
};
