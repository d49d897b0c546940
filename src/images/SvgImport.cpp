#include "images/ImageImport.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace DIBLib {

namespace {

// Longest side of the raster copy of a vector logo when no bounds say less: enough for its
// proportions and for a thumbnail; every renderer draws the vectors themselves.
constexpr int VectorRasterSide = 1024;

struct TNode
{
    int FirstChild = -1;
    int NextSibling = -1;
    int Uses = -1; // the element a <use> draws again
    QString UseTarget;
};

// Elements of the document with every <use> expanded, or -1 when that is more than the cap,
// when a <use> refers to itself through others, or when the nesting is too deep. Memoised, so
// a file of many uses of uses is counted in linear time, not drawn in exponential time.
std::int64_t Weight(std::vector<TNode> &nodes, std::vector<std::int64_t> &memo,
                    std::vector<char> &state, int node, int depth)
{
    if (state[std::size_t(node)] == 2)
        return memo[std::size_t(node)];
    if (state[std::size_t(node)] == 1 || depth > MaxVectorDepth * 4)
        return -1;
    state[std::size_t(node)] = 1;
    std::int64_t total = 1;
    const TNode &n = nodes[std::size_t(node)];
    if (n.Uses >= 0) {
        const std::int64_t used = Weight(nodes, memo, state, n.Uses, depth + 1);
        if (used < 0)
            return -1;
        total += used;
    }
    for (int child = n.FirstChild; child >= 0 && total <= MaxVectorElements;
         child = nodes[std::size_t(child)].NextSibling) {
        const std::int64_t w = Weight(nodes, memo, state, child, depth + 1);
        if (w < 0)
            return -1;
        total += w;
    }
    if (total > MaxVectorElements)
        return -1;
    state[std::size_t(node)] = 2;
    memo[std::size_t(node)] = total;
    return total;
}

// Whether the document is an SVG within the caps, read before Qt SVG builds and draws it;
// paints says whether it fills with gradients or patterns.
bool WithinCaps(const QByteArray &data, bool &paints)
{
    QXmlStreamReader xml(data);
    std::vector<TNode> nodes;
    std::vector<int> open;     // the elements not yet closed
    std::vector<int> lastChild; // per open element, its last child so far
    QHash<QString, int> ids;
    bool root = true;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const auto name = xml.name();
            if (root && name != QLatin1String("svg"))
                return false;
            root = false;
            // A picture inside the vectors would bypass every limit of the picture readers.
            if (name == QLatin1String("image") || name == QLatin1String("foreignObject"))
                return false;
            if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient") ||
                name == QLatin1String("pattern"))
                paints = true;
            if (std::int64_t(nodes.size()) >= MaxVectorElements ||
                int(open.size()) >= MaxVectorDepth)
                return false;
            const int index = int(nodes.size());
            nodes.emplace_back();
            if (!open.empty()) {
                int &last = lastChild.back();
                if (last < 0)
                    nodes[std::size_t(open.back())].FirstChild = index;
                else
                    nodes[std::size_t(last)].NextSibling = index;
                last = index;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            const auto id = attributes.value(QLatin1String("id"));
            if (!id.isEmpty())
                ids.insert(id.toString(), index);
            if (name == QLatin1String("use")) {
                auto href = attributes.value(QLatin1String("http://www.w3.org/1999/xlink"),
                                             QLatin1String("href"));
                if (href.isEmpty())
                    href = attributes.value(QLatin1String("href"));
                if (href.startsWith(QLatin1Char('#')))
                    nodes.back().UseTarget = href.mid(1).toString();
            }
            open.push_back(index);
            lastChild.push_back(-1);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                open.pop_back();
                lastChild.pop_back();
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || nodes.empty())
        return false;
    for (TNode &node : nodes)
        if (!node.UseTarget.isEmpty())
            node.Uses = ids.value(node.UseTarget, -1);
    std::vector<std::int64_t> memo(nodes.size(), 0);
    std::vector<char> state(nodes.size(), 0);
    return Weight(nodes, memo, state, 0, 0) >= 0;
}

} // namespace

TImportedPicture DecodeSvg(const QByteArray &data, const TLogoBounds &bounds,
                           TImportFailure &failure)
{
    if (data.size() > MaxVectorFileBytes) {
        failure = TImportFailure::FileTooLarge;
        return {};
    }
    bool paints = false;
    if (!WithinCaps(data, paints)) {
        failure = TImportFailure::Unreadable;
        return {};
    }
    auto renderer = std::make_shared<QSvgRenderer>(data);
    if (!renderer->isValid())
        return {};
    QSizeF natural = renderer->viewBoxF().size();
    if (!(natural.width() > 0 && natural.height() > 0))
        natural = renderer->defaultSize();
    if (!(natural.width() > 0 && natural.height() > 0) || !std::isfinite(natural.width()) ||
        !std::isfinite(natural.height()))
        return {};
    // The raster copy: the proportions of the drawing, at most the size the boxes need.
    const double scale = VectorRasterSide / std::max(natural.width(), natural.height());
    QSize size(std::max(1, int(std::lround(natural.width() * scale))),
               std::max(1, int(std::lround(natural.height() * scale))));
    size = bounds.Fit(size);
    QImage raster(size, QImage::Format_ARGB32_Premultiplied);
    if (raster.isNull())
        return {};
    raster.fill(Qt::transparent);
    {
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    TImportedPicture picture = FromImage(raster, true);
    if (picture.Picture) {
        picture.Vector = std::move(renderer);
        picture.VectorPaints = paints;
    }
    return picture;
}

} // namespace DIBLib
