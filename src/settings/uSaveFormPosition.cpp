#include "uSaveFormPosition.h"

#include <algorithm>

namespace FormPlacement {

TBounds FirstStartBounds(const QRect &workArea)
{
    TBounds b;
    b.Width = FirstStartWidth;
    b.Height = FirstStartHeight;
    // C++ integer division truncates toward zero, as the placement rule asks for.
    b.Left = workArea.left() + (workArea.width() - FirstStartWidth) / 2;
    b.Top = workArea.top() + (workArea.height() - FirstStartHeight) / 2;
    return b;
}

TBounds ClampToScreen(TBounds b, const QSize &screen)
{
    if (b.Width > screen.width())
        b.Width = screen.width();
    if (b.Height > screen.height())
        b.Height = screen.height();
    // 64-bit sums: stored values are whatever the settings file holds.
    if (qint64(b.Left) + b.Width >= screen.width())
        b.Left = screen.width() - b.Width;
    if (qint64(b.Top) + b.Height >= screen.height())
        b.Top = screen.height() - b.Height;
    if (b.Left < 0)
        b.Left = 0;
    if (b.Top < 0)
        b.Top = 0;
    return b;
}

TBounds InsideWorkArea(TBounds b, const QMargins &frame, const QRect &workArea)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    b.Width = std::min(b.Width, workArea.width() - frameWidth);
    b.Height = std::min(b.Height, workArea.height() - frameHeight);
    // The far edges first, then the near ones: a window as large as the work area ends at its
    // left and top edge.
    b.Left = std::min(b.Left, workArea.left() + workArea.width() - (b.Width + frameWidth));
    b.Top = std::min(b.Top, workArea.top() + workArea.height() - (b.Height + frameHeight));
    b.Left = std::max(b.Left, workArea.left());
    b.Top = std::max(b.Top, workArea.top());
    return b;
}

} // namespace FormPlacement
