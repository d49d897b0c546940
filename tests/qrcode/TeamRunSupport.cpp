#include "TeamRunSupport.h"

#include "QRCodeTestSupport.h"

#include <poppler-qt6.h>

namespace TeamRun {

std::vector<TSlotCodes> ReadSheet(Poppler::Page &front, Poppler::Page *back,
                                  const TBogenlayout &sheet, int dpi)
{
    const double f = dpi / 25.4;
    const QImage frontPage = front.renderToImage(dpi, dpi);
    // Turned over on the long (vertical) edge: what was at x lies at width - x, seen from
    // the front.
    const QImage turnedBack = back ? back->renderToImage(dpi, dpi).mirrored(true, false) : QImage();
    std::vector<TSlotCodes> codes;
    for (int r = 0; r < sheet.Rows; ++r) {
        for (int c = 0; c < sheet.Columns; ++c) {
            const QPointF origin = sheet.SlotOrigin(c, r);
            const QRect slot(int(origin.x() * f), int(origin.y() * f), int(sheet.CardWidth * f),
                             int(sheet.CardHeight * f));
            TSlotCodes found;
            found.Front = QRCodeTest::Decode(frontPage.copy(slot));
            if (back) {
                // The back as its own side shows it: turned back for reading.
                found.Back = QRCodeTest::Decode(turnedBack.copy(slot).mirrored(true, false));
            }
            codes.push_back(std::move(found));
        }
    }
    return codes;
}

QList<QByteArray> SplitVCards(const QByteArray &text)
{
    QList<QByteArray> cards;
    qsizetype start = text.indexOf("BEGIN:VCARD");
    while (start >= 0) {
        const qsizetype next = text.indexOf("BEGIN:VCARD", start + 1);
        cards << text.mid(start, next < 0 ? -1 : next - start);
        start = next;
    }
    return cards;
}

} // namespace TeamRun
