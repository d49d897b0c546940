#pragma once

#include <QComboBox>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>

// A combo box with the program's defaults: 25 pixels high, and as high as its font plus 6 when
// the font changes. CloseUp is raised each time the drop-down list closes.
class TComboBoxEx : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)

public:
    explicit TComboBoxEx(QWidget *parent = nullptr);

    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);

signals:
    void CloseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool FFlat = false;
};

// The sample window beside the open font list: the highlighted family's name and a sample text
// in that family at 20 points. A frameless pop-up that never takes the focus or the mouse.
class TFontFlyout : public QWidget
{
    Q_OBJECT

public:
    TFontFlyout();

    QString Text() const { return FText; }
    // Shows text in the given family; the window becomes as wide as the text plus 25 pixels.
    void SetSample(const QString &family, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FText;
};

// The font picker: the installed scalable outline families (TrueType and OpenType), sorted
// without regard to case, each name in the control's own font behind a mark of two letters T.
// While the list is open, Flyout shows the highlighted family beside it.
class TFontComboBox : public TComboBoxEx
{
    Q_OBJECT
    Q_PROPERTY(QString PreviewText READ PreviewText WRITE SetPreviewText)

public:
    explicit TFontComboBox(QWidget *parent = nullptr);
    ~TFontComboBox() override;

    const QStringList &FontList() const { return FFontList; }
    TFontFlyout &Flyout() const { return *FFlyout; }

    QString PreviewText() const { return FPreviewText; }
    void SetPreviewText(const QString &text) { FPreviewText = text; }

    // The selected family, or an empty string when nothing is selected.
    QString SelectedFontName() const;
    // Selects the family whose name equals name without regard to case; none when it is absent.
    void SelectFontName(const QString &name);

    // Lists the fonts again and keeps the selection, or takes the first font when it is gone.
    // Runs by itself when the installed fonts change; FontsRefilled follows.
    void RefillFonts();
    // True while RefillFonts announces a selection that moved because its font went away:
    // that is no choice of the user's.
    bool Refilling() const { return FRefilling; }

    // Draws one entry (or the closed field) the way the list does; index -1 fills only.
    void PaintItem(QPainter &painter, const QRect &rect, int index, bool selected,
                   bool hasFocus) const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void FontsRefilled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeFlyout();
    void replaceItems(const QString &selectName);
    void showSample(int index);
    void makeMarks();

    QStringList FFontList;
    std::unique_ptr<TFontFlyout> FFlyout;
    QString FPreviewText;
    // The two-T mark, once in its normal colours and once greyed.
    QPixmap FMark;
    QPixmap FMarkDisabled;
    bool FRefilling = false;
};

// Whether a face that names its family faceFamily is the family the font system lists as
// listedFamily; a family offered by several foundries is listed as "Name [Foundry]", and its
// face may name itself either way.
bool IsFaceOfFamily(const QString &faceFamily, const QString &listedFamily);

// Fills list with the installed scalable outline families, one entry per family (unsorted).
void EnumTrueTypeFonts(QStringList &list);
