#pragma once

#include <QList>

class QAbstractButton;
class QLabel;

// The wizard's pages are laid out in fixed pixels for the design's 8-point font. A system set
// to a larger font (a desktop at 120 dpi without scaling) draws the same captions wider and
// taller; these helpers give them the room they need and nothing more. Each works from the
// design geometry it records on its first call, so shorter captions (another language, the
// normal font) give the design back exactly.
namespace CaptionFit
{
// Captions in a column at the left of their parent, their controls in a column starting at
// controlsLeft: when a caption needs more width than it has, the captions widen and every
// control of that column moves right by the same amount; a control that reaches to the
// parent's right margin keeps its right edge (it narrows), the others keep their width.
void FitCaptionColumn(const QList<QLabel *> &captions, int controlsLeft);

// Buttons side by side in one row: the first keeps its left edge, the last its right edge,
// and each grows to its caption; where one needs more than its design width, the other gives
// up what its own caption does not need, keeping the gap between them.
void FitButtonRow(QAbstractButton *first, QAbstractButton *last, int gap);

// A word-wrapped label grows downwards to the height its text needs at its width.
void FitWrappedHeight(QLabel *label);
} // namespace CaptionFit
