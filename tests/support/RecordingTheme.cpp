/*
 * Each override appends a ThemeCall through record, fills in the arguments it received and answers
 * with the public answer fields; names and callsNamed read the list back. Installed hands a new
 * instance to SetCurrentTheme and keeps the previous theme to put back. The PrintTo overloads let
 * googletest print item and edit records in failure messages.
 */
#include "tests/support/RecordingTheme.h"

#include "platform/theme/ThemeChangeHub.h"

#include <QPainter>

// m_theme is declared before m_previous, so it is set first. The same pointer stays readable here
// and is also handed over as the owned current theme.
RecordingTheme::Installed::Installed()
    : m_theme(new RecordingTheme),
      m_previous(theme::SetCurrentTheme(std::unique_ptr<theme::Theme>(m_theme)))
{}

RecordingTheme::Installed::~Installed()
{
    // Putting the previous theme back returns the recording theme, which is dropped with the
    // returned value.
    theme::SetCurrentTheme(std::move(m_previous));
}

QStringList RecordingTheme::names() const
{
    QStringList result;
    // Names come in call order with duplicates kept, so a test can compare the whole sequence.
    for (const ThemeCall &call : m_calls)
        result << call.name;
    return result;
}

QVector<ThemeCall> RecordingTheme::callsNamed(const QString &name) const
{
    QVector<ThemeCall> result;
    for (const ThemeCall &call : m_calls)
        if (call.name == name)
            result << call;
    return result;
}

// The returned reference points into m_calls and holds only until the next append, so each caller
// fills its fields at once. The clip region is copied only when the canvas clips; getters pass no
// canvas, so their clip stays empty.
ThemeCall &RecordingTheme::record(const QString &name, const QPainter *canvas)
{
    ThemeCall call;
    call.name = name;
    if (canvas && canvas->hasClipping())
        call.clip = canvas->clipRegion();
    m_calls.append(call);
    return m_calls.last();
}

theme::TColor RecordingTheme::GetViewColor(int AViewType)
{
    // Getters record their argument and answer with the settable field.
    record(QStringLiteral("GetViewColor"), nullptr).viewType = AViewType;
    return viewColor;
}

void RecordingTheme::PaintBackgnd(QPainter &Canvas, const QRect &ADockRect, const QRect &ARect,
                                  const QRect &AClipRect, theme::TColor AColor, bool Transparent,
                                  int AViewType)
{
    ThemeCall &call = record(QStringLiteral("PaintBackgnd"), &Canvas);
    call.dockRect = ADockRect;
    call.rect = ARect;
    call.clipRect = AClipRect;
    call.color = AColor;
    call.transparent = Transparent;
    call.viewType = AViewType;
}

void RecordingTheme::PaintFrame(QPainter &Canvas, const QRect &ARect,
                                const theme::TTBXItemInfo &ItemInfo)
{
    ThemeCall &call = record(QStringLiteral("PaintFrame"), &Canvas);
    call.rect = ARect;
    call.itemInfo = ItemInfo;
}

void RecordingTheme::PaintButton(QPainter &Canvas, const QRect &ARect,
                                 const theme::TTBXItemInfo &ItemInfo)
{
    ThemeCall &call = record(QStringLiteral("PaintButton"), &Canvas);
    call.rect = ARect;
    call.itemInfo = ItemInfo;
}

void RecordingTheme::PaintImage(QPainter &Canvas, const QRect &ARect,
                                const theme::TTBXItemInfo &ItemInfo,
                                const forms::ImageList *ImageList, int ImageIndex)
{
    ThemeCall &call = record(QStringLiteral("PaintImage"), &Canvas);
    call.rect = ARect;
    call.itemInfo = ItemInfo;
    call.imageList = ImageList;
    call.index = ImageIndex;
}

theme::TColor RecordingTheme::GetItemTextColor(const theme::TTBXItemInfo &ItemInfo)
{
    record(QStringLiteral("GetItemTextColor"), nullptr).itemInfo = ItemInfo;
    return itemTextColor;
}

void RecordingTheme::PaintDock(QPainter &Canvas, const QRect &ClientRect, const QRect &DockRect,
                               int DockPosition)
{
    // The dock position goes into index, the same field the image index uses.
    ThemeCall &call = record(QStringLiteral("PaintDock"), &Canvas);
    call.rect = ClientRect;
    call.dockRect = DockRect;
    call.index = DockPosition;
}

void RecordingTheme::PaintEditFrame(QPainter &Canvas, const QRect &ARect,
                                    const theme::TTBXItemInfo &ItemInfo,
                                    const theme::TTBXEditInfo &EditInfo)
{
    ThemeCall &call = record(QStringLiteral("PaintEditFrame"), &Canvas);
    call.rect = ARect;
    call.itemInfo = ItemInfo;
    call.editInfo = EditInfo;
}

int RecordingTheme::GetIntegerMetrics(int Index)
{
    record(QStringLiteral("GetIntegerMetrics"), nullptr).index = Index;
    return integerMetric;
}

bool RecordingTheme::GetBooleanMetrics(int Index)
{
    record(QStringLiteral("GetBooleanMetrics"), nullptr).index = Index;
    return booleanMetric;
}

void RecordingTheme::PaintFrameControl(QPainter &Canvas, const QRect &R, int Kind, int State)
{
    // Kind shares index; State has its own field.
    ThemeCall &call = record(QStringLiteral("PaintFrameControl"), &Canvas);
    call.rect = R;
    call.index = Kind;
    call.state = State;
}

namespace theme {

// googletest finds these overloads by argument-dependent lookup in namespace theme. View type,
// options and colours print in hex, with the stream switched back to decimal after each, and enum
// fields are cast to int so they print as numbers.
void PrintTo(const TTBXItemInfo &info, std::ostream *out)
{
    *out << std::hex << "{ViewType 0x" << info.ViewType << ", ItemOptions 0x" << info.ItemOptions
         << std::dec << ", Enabled " << info.Enabled << ", Pushed " << info.Pushed << ", HoverKind "
         << int(info.HoverKind) << ", Selected " << info.Selected << ", ImageShown "
         << info.ImageShown << ", ImageWidth " << info.ImageWidth << ", ImageHeight "
         << info.ImageHeight << ", IsVertical " << info.IsVertical << ", ComboPart "
         << int(info.ComboPart) << ", IsPopupParent " << info.IsPopupParent << ", PopupMargin "
         << info.PopupMargin << ", AppFlags " << info.AppFlags << ", AppData " << info.AppData
         << std::hex << ", BackColor 0x" << info.BackColor << ", FrameColor 0x" << info.FrameColor
         << std::dec << "}";
}

void PrintTo(const TTBXEditInfo &info, std::ostream *out)
{
    // Prints one edit-button record and is used for the left and right buttons alike.
    const auto button = [out](const TTBXEditBtnInfo &b) {
        *out << "{ButtonType " << b.ButtonType << ", ButtonState " << b.ButtonState
             << ", BackColor 0x" << std::hex << b.BackColor << std::dec << "}";
    };
    *out << "{LeftBtnWidth " << info.LeftBtnWidth << ", RightBtnWidth " << info.RightBtnWidth
         << ", LeftBtnInfo ";
    button(info.LeftBtnInfo);
    *out << ", RightBtnInfo ";
    button(info.RightBtnInfo);
    *out << ", FrameColor 0x" << std::hex << info.FrameColor << std::dec << "}";
}

} // namespace theme
