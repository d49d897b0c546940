#include "uFontCombo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

const char *const SampleFontFamily = "Arial";
constexpr int SampleFontPoints = 20;

// One letter T of the mark, 8 x 9 pixels.
constexpr const char *MarkGlyph[] = {
    "########", "##.##.##", "#..##..#", "...##...", "...##...",
    "...##...", "...##...", "...##...", ".######.",
};
constexpr int MarkGlyphWidth = 8;
constexpr int MarkGlyphHeight = 9;
// Where the two letters sit in an entry: the shadow letter first, the black one over it.
constexpr QPoint MarkShadowAt{3, 1};
constexpr QPoint MarkLetterAt{7, 4};
constexpr int TextIndent = 20;

void paintGlyph(QPainter &painter, QPoint at, const QColor &color)
{
    for (int row = 0; row < MarkGlyphHeight; ++row)
        for (int column = 0; column < MarkGlyphWidth; ++column)
            if (MarkGlyph[row][column] == '#')
                painter.fillRect(at.x() + column, at.y() + row, 1, 1, color);
}

// The whole mark with its top left at MarkShadowAt.
QPixmap makeMark(const QColor &shadow, const QColor &letter)
{
    const QPoint offset = MarkLetterAt - MarkShadowAt;
    QImage image(offset.x() + MarkGlyphWidth, offset.y() + MarkGlyphHeight,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintGlyph(painter, QPoint(0, 0), shadow);
    paintGlyph(painter, offset, letter);
    painter.end();
    return QPixmap::fromImage(image);
}

// Qt tells apart a family offered by several foundries as "Name [Foundry]"; the card stores
// the plain family name, under which the font system finds it.
QString withoutFoundry(const QString &family)
{
    const qsizetype bracket = family.lastIndexOf(u" [");
    if (bracket > 0 && family.endsWith(u']'))
        return family.left(bracket);
    return family;
}

// TrueType and OpenType fonts are sfnt files, which always carry a "head" table; Type 1 and
// bitmap faces do not. The face found must also be the family itself: Qt answers its generic
// names ("Sans Serif", "Monospace") with some other family.
bool isSfntFamily(const QString &family)
{
    QFont font(family);
    font.setPixelSize(20);
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && IsFaceOfFamily(raw.familyName(), family) &&
           !raw.fontTable("head").isEmpty();
}

int itemHeightFor(const QFontMetrics &metrics)
{
    // Tall enough for the mark, which ends 13 pixels below an entry's top.
    return qMax(metrics.height() + 2, MarkLetterAt.y() + MarkGlyphHeight + 2);
}

// Draws the entries of the open list through the combo box's own item painter.
class FontItemDelegate : public QStyledItemDelegate
{
public:
    explicit FontItemDelegate(TFontComboBox *combo) : QStyledItemDelegate(combo), FCombo(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        FCombo->PaintItem(*painter, option.rect, index.row(),
                          option.state.testFlag(QStyle::State_Selected),
                          option.state.testFlag(QStyle::State_HasFocus));
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QFontMetrics metrics(FCombo->font());
        return {metrics.horizontalAdvance(index.data().toString()) + TextIndent + 8,
                itemHeightFor(metrics)};
    }

private:
    TFontComboBox *FCombo;
};

} // namespace

// ---- TComboBoxEx ----

TComboBoxEx::TComboBoxEx(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setFixedHeight(25);
    // The list's window tells when it closes, however it was closed.
    view()->window()->installEventFilter(this);
}

void TComboBoxEx::SetFlat(bool flat)
{
    if (FFlat == flat)
        return;
    FFlat = flat;
    setFrame(!flat);
    update();
}

bool TComboBoxEx::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == view()->window())
        emit CloseUp();
    return QComboBox::eventFilter(watched, event);
}

void TComboBoxEx::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        setFixedHeight(fontMetrics().height() + 6);
    QComboBox::changeEvent(event);
}

// ---- TFontFlyout ----

TFontFlyout::TFontFlyout()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont(QString::fromLatin1(SampleFontFamily), SampleFontPoints));
    setFixedHeight(QFontMetrics(font()).height() + 20);
}

void TFontFlyout::SetSample(const QString &family, const QString &text)
{
    QFont sampleFont = font();
    sampleFont.setFamilies({family});
    setFont(sampleFont);
    FText = text;
    setFixedWidth(QFontMetrics(sampleFont).horizontalAdvance(text) + 25);
    update();
}

void TFontFlyout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
}

// ---- TFontComboBox ----

TFontComboBox::TFontComboBox(QWidget *parent)
    : TComboBoxEx(parent), FFlyout(std::make_unique<TFontFlyout>()),
      FPreviewText(QStringLiteral("AaBbCc 01234 XxYyZz"))
{
    setEditable(false);
    setItemDelegate(new FontItemDelegate(this));
    makeMarks();
    EnumTrueTypeFonts(FFontList);
    FFontList.sort(Qt::CaseInsensitive);
    replaceItems(QString());

    connect(this, &QComboBox::highlighted, this, &TFontComboBox::showSample);
    // The sample goes before anybody else hears that the list closed.
    connect(this, &TComboBoxEx::CloseUp, FFlyout.get(), &QWidget::hide);
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, &TFontComboBox::RefillFonts);
}

TFontComboBox::~TFontComboBox() = default;

QString TFontComboBox::SelectedFontName() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void TFontComboBox::SelectFontName(const QString &name)
{
    // MatchFixedString compares whole names without regard to case.
    setCurrentIndex(name.isEmpty() ? -1 : findText(name, Qt::MatchFixedString));
}

void TFontComboBox::RefillFonts()
{
    FFontList.clear();
    EnumTrueTypeFonts(FFontList);
    FFontList.sort(Qt::CaseInsensitive);
    {
        const QScopedValueRollback refilling(FRefilling, true);
        replaceItems(SelectedFontName());
    }
    emit FontsRefilled();
}

void TFontComboBox::replaceItems(const QString &selectName)
{
    const QString before = SelectedFontName();
    {
        // Refilling is no choice of the user's: only a selection that really moved is announced.
        const QSignalBlocker blocker(this);
        clear();
        addItems(FFontList);
        int index = selectName.isEmpty() ? -1 : findText(selectName, Qt::MatchFixedString);
        if (index < 0 && count() > 0)
            index = 0;
        setCurrentIndex(index);
    }
    if (SelectedFontName() != before) {
        emit currentIndexChanged(currentIndex());
        emit currentTextChanged(currentText());
    }
}

void TFontComboBox::makeMarks()
{
    const QPalette &colours = palette();
    FMark = makeMark(colours.color(QPalette::Active, QPalette::Button), Qt::black);
    const QColor grey = colours.color(QPalette::Disabled, QPalette::Text);
    FMarkDisabled = makeMark(grey, grey);
}

void TFontComboBox::PaintItem(QPainter &painter, const QRect &rect, int index, bool selected,
                              bool hasFocus) const
{
    const QPalette &colours = palette();
    const bool enabled =
        isEnabled() &&
        (index < 0 || (model()->flags(model()->index(index, 0)) & Qt::ItemIsEnabled));
    QColor background =
        colours.color(QPalette::Active, isEnabled() ? QPalette::Base : QPalette::Button);
    QColor text = colours.color(QPalette::Active, QPalette::Text);
    if (selected) {
        background = colours.color(QPalette::Active, QPalette::Highlight);
        text = colours.color(QPalette::Active, QPalette::HighlightedText);
    }
    if (!enabled)
        text = colours.color(QPalette::Disabled, QPalette::Text);

    painter.save();
    painter.fillRect(rect, background);
    if (index >= 0) {
        // The entry's name stays in the control's own font; the sample shows the face itself.
        painter.setFont(font());
        painter.setPen(text);
        painter.drawText(rect.adjusted(TextIndent, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
        painter.drawPixmap(rect.topLeft() + MarkShadowAt, enabled ? FMark : FMarkDisabled);
    }
    if (hasFocus) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect;
        option.backgroundColor = background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    painter.restore();
}

void TFontComboBox::showPopup()
{
    TComboBoxEx::showPopup();
    showSample(currentIndex());
    placeFlyout();
    FFlyout->show();
}

void TFontComboBox::placeFlyout()
{
    // Just right of the open list's top, wherever the style put the list.
    const QWidget *list = view()->window();
    const QPoint at = list->isVisible() ? QPoint(list->geometry().right(), list->geometry().top())
                                        : mapToGlobal(QPoint(width() - 1, height()));
    FFlyout->move(at);
}

bool TFontComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // Styles may settle the list's place after it opened.
    if (watched == view()->window() && FFlyout->isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeFlyout();
    return TComboBoxEx::eventFilter(watched, event);
}

void TFontComboBox::hidePopup()
{
    FFlyout->hide();
    TComboBoxEx::hidePopup();
}

void TFontComboBox::showSample(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString name = itemText(index);
    FFlyout->SetSample(name, name + QStringLiteral(" - ") + FPreviewText);
}

void TFontComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    PaintItem(painter, field, currentIndex(), hasFocus(), hasFocus());
}

void TFontComboBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        makeMarks();
    TComboBoxEx::changeEvent(event);
}

bool IsFaceOfFamily(const QString &faceFamily, const QString &listedFamily)
{
    return faceFamily == listedFamily || faceFamily == withoutFoundry(listedFamily);
}

void EnumTrueTypeFonts(QStringList &list)
{
    QSet<QString> seen;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        if (!QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isBitmapScalable(family))
            continue;
        if (!isSfntFamily(family))
            continue;
        const QString name = withoutFoundry(family);
        // One entry per family, however many foundries or files offer it.
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            list.append(name);
        }
    }
}
