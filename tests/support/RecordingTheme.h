#pragma once

// A theme for tests that records every call the controls make, with its arguments and the
// canvas's clip region at the time, and answers with fixed, settable values.
//
//   RecordingTheme::Installed theme;          // current theme while in scope
//   widget.repaint();
//   EXPECT_EQ(theme->names(), (QStringList{"PaintFrame", "PaintBackgnd"}));
//   EXPECT_EQ(theme->calls()[0].itemInfo, expectedRecord);
//   theme->clear();
//
// Making it current (and restoring the previous theme) sends the theme-change codes 1, 2, 3
// like any theme change; clear() after installing when a test counts calls.

#include "platform/theme/Theme.h"

#include <QRegion>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <ostream>

namespace forms {
class ImageList;
}

struct ThemeCall
{
    QString name;
    QRect rect;     // ARect / R / ClientRect
    QRect dockRect; // ADockRect / DockRect
    QRect clipRect; // AClipRect
    QRegion clip;   // the canvas's clip region; empty without clipping
    theme::TColor color = 0;
    bool transparent = false;
    int viewType = 0;
    int index = 0; // ImageIndex, DockPosition, metric index, Kind
    int state = 0; // PaintFrameControl's state flags
    const forms::ImageList *imageList = nullptr;
    std::optional<theme::TTBXItemInfo> itemInfo;
    std::optional<theme::TTBXEditInfo> editInfo;
};

class RecordingTheme : public theme::Theme
{
public:
    // Makes a new recording theme current for its lifetime, then puts the previous one back.
    class Installed
    {
    public:
        Installed();
        ~Installed();
        Installed(const Installed &) = delete;
        Installed &operator=(const Installed &) = delete;
        RecordingTheme *operator->() const { return m_theme; }
        RecordingTheme &operator*() const { return *m_theme; }

    private:
        RecordingTheme *m_theme;
        std::unique_ptr<theme::Theme> m_previous;
    };

    // Answers.
    theme::TColor viewColor = 0x00F0F0F0;
    theme::TColor itemTextColor = 0x00202020;
    int integerMetric = 13;
    bool booleanMetric = true;

    const QVector<ThemeCall> &calls() const { return m_calls; }
    QStringList names() const;
    // The calls with the given name, in order.
    QVector<ThemeCall> callsNamed(const QString &name) const;
    void clear() { m_calls.clear(); }

    theme::TColor GetViewColor(int AViewType) override;
    void PaintBackgnd(QPainter &Canvas, const QRect &ADockRect, const QRect &ARect,
                      const QRect &AClipRect, theme::TColor AColor, bool Transparent,
                      int AViewType) override;
    void PaintFrame(QPainter &Canvas, const QRect &ARect,
                    const theme::TTBXItemInfo &ItemInfo) override;
    void PaintButton(QPainter &Canvas, const QRect &ARect,
                     const theme::TTBXItemInfo &ItemInfo) override;
    void PaintImage(QPainter &Canvas, const QRect &ARect, const theme::TTBXItemInfo &ItemInfo,
                    const forms::ImageList *ImageList, int ImageIndex) override;
    theme::TColor GetItemTextColor(const theme::TTBXItemInfo &ItemInfo) override;
    void PaintDock(QPainter &Canvas, const QRect &ClientRect, const QRect &DockRect,
                   int DockPosition) override;
    void PaintEditFrame(QPainter &Canvas, const QRect &ARect, const theme::TTBXItemInfo &ItemInfo,
                        const theme::TTBXEditInfo &EditInfo) override;
    int GetIntegerMetrics(int Index) override;
    bool GetBooleanMetrics(int Index) override;
    void PaintFrameControl(QPainter &Canvas, const QRect &R, int Kind, int State) override;

private:
    ThemeCall &record(const QString &name, const QPainter *canvas);

    QVector<ThemeCall> m_calls;
};

namespace theme {
// Readable records in test failures.
void PrintTo(const TTBXItemInfo &info, std::ostream *out);
void PrintTo(const TTBXEditInfo &info, std::ostream *out);
} // namespace theme
