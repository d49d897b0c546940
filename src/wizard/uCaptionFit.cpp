#include "uCaptionFit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariant>

#include <algorithm>

namespace CaptionFit
{
namespace
{
const char *const DesignProperty = "zettaroDesignGeometry";

QRect Design(QWidget *w)
{
    const QVariant recorded = w->property(DesignProperty);
    if (recorded.isValid())
        return recorded.toRect();
    w->setProperty(DesignProperty, w->geometry());
    return w->geometry();
}

// Controls that end within this distance of their parent's right edge span to its margin.
constexpr int RightMargin = 15;
} // namespace

void FitCaptionColumn(const QList<QLabel *> &captions, int controlsLeft)
{
    if (captions.isEmpty())
        return;
    QWidget *parent = captions.first()->parentWidget();
    const QList<QWidget *> siblings = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Design geometry of every sibling first, before anything moves.
    for (QWidget *w : siblings)
        Design(w);
    int lack = 0;
    for (QLabel *caption : captions)
        if (!caption->text().isEmpty())
            lack = std::max(lack, caption->sizeHint().width() - Design(caption).width());
    for (QLabel *caption : captions) {
        QRect r = Design(caption);
        r.setWidth(r.width() + lack);
        caption->setGeometry(r);
    }
    const int marginRight = parent->width() - RightMargin;
    for (QWidget *w : siblings) {
        QRect r = Design(w);
        if (r.left() < controlsLeft || captions.contains(qobject_cast<QLabel *>(w)))
            continue;
        const bool spans = r.right() + 1 >= marginRight;
        r.translate(lack, 0);
        if (spans)
            r.setRight(Design(w).right());
        w->setGeometry(r);
    }
}

void FitButtonRow(QAbstractButton *first, QAbstractButton *last, int gap)
{
    const QRect a = Design(first);
    const QRect b = Design(last);
    const int rowEnd = b.right() + 1;
    const int needA = first->sizeHint().width();
    const int needB = last->sizeHint().width();
    int widthA = std::max(a.width(), needA);
    int widthB = std::max(b.width(), needB);
    const auto collide = [&] { return a.left() + widthA + gap > rowEnd - widthB; };
    // A button with room to spare gives it to the other one, down to its own caption's need.
    if (collide())
        widthB = std::max(needB, rowEnd - gap - a.left() - widthA);
    if (collide())
        widthA = std::max(needA, rowEnd - gap - widthB - a.left());
    if (collide()) {
        // No room for both captions: the design stays (and the caption check reports it).
        widthA = a.width();
        widthB = b.width();
    }
    first->setGeometry(a.left(), a.top(), widthA, a.height());
    last->setGeometry(rowEnd - widthB, b.top(), widthB, b.height());
}

void FitWrappedHeight(QLabel *label)
{
    QRect r = Design(label);
    r.setHeight(std::max(r.height(), label->heightForWidth(r.width())));
    label->setGeometry(r);
}
} // namespace CaptionFit
