#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TMyMemIniFile;

struct TTextTable;
// The messages of figure lists ("ID_LISTINDEX", "ID_NOFIGURE"), in the section "Default"; the
// list of layouts shares the index message.
const TTextTable &FigureTexts();

// The typeface of a text figure as the template states it. The renderers turn it into a QFont;
// everything not listed here stays at the drawing layer's defaults.
struct TFontDesc
{
    QString Name = QStringLiteral("Arial");
    int Size = 12; // whole points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    friend bool operator==(const TFontDesc &, const TFontDesc &) = default;
};

// One element of a card layout: a box in design millimetres (origin top left, y downwards)
// and whatever the subclass draws in it. Figures read themselves from one section of a template
// and copy themselves, so that a document can hold a deep copy of a template.
class TFigure
{
public:
    TFigure() = default;
    virtual ~TFigure() = default;
    TFigure(const TFigure &) = delete;
    TFigure &operator=(const TFigure &) = delete;

    // A new, empty figure of this figure's own class.
    virtual std::unique_ptr<TFigure> Create() const;
    // Reads the figure's keys from one section; decimals use the given separator.
    virtual void LoadFromIni(const TMyMemIniFile &ini, const QString &section,
                             QChar decimalSeparator = u',');
    // Create, then Assign from this figure.
    virtual std::unique_ptr<TFigure> Clone() const;
    // The box and the name always; the class's own data only from a source of this class or
    // one derived from it.
    virtual void Assign(const TFigure &source);

    QString Name;
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// A box filled with the text of the document's data fields, line after line.
class TTextFigure : public TFigure
{
public:
    std::unique_ptr<TFigure> Create() const override;
    void LoadFromIni(const TMyMemIniFile &ini, const QString &section,
                     QChar decimalSeparator = u',') override;
    void Assign(const TFigure &source) override;

    QStringList DataFields;
    quint8 HAlign = 0; // 0 left, 1 centred, 2 right
    quint8 VAlign = 0; // 0 top, 1 centred, 2 bottom
    TFontDesc Font;
    bool ScaleDownToBox = false;
};

// A box with no data of its own; nothing is drawn for it.
class TRectFigure : public TFigure
{
public:
    std::unique_ptr<TFigure> Create() const override;
};

// A line from (Left, Top) to (Right, Bottom).
class TLineFigure : public TFigure
{
public:
    std::unique_ptr<TFigure> Create() const override;
    void LoadFromIni(const TMyMemIniFile &ini, const QString &section,
                     QChar decimalSeparator = u',') override;
    void Assign(const TFigure &source) override;

    float Width = 0.1f; // pen width in mm
};

// The logo of the side being drawn, fitted into the box with its aspect ratio kept.
class TPictureFigure : public TFigure
{
public:
    std::unique_ptr<TFigure> Create() const override;
    void LoadFromIni(const TMyMemIniFile &ini, const QString &section,
                     QChar decimalSeparator = u',') override;
    void Assign(const TFigure &source) override;

    quint8 HAlign = 0;
    quint8 VAlign = 0;
    bool Watermark = false; // faded logo, drawn behind the other figures of its list
};

// An ordered list that owns its figures; the order is the drawing order.
class TFigureList
{
public:
    void Add(std::unique_ptr<TFigure> figure);
    // Inserts before the index; index == Count() appends.
    void Insert(int index, std::unique_ptr<TFigure> figure);
    void Clear();
    void Delete(int index);
    TFigure *Items(int index) const;
    int IndexOf(const TFigure *figure) const;
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<std::unique_ptr<TFigure>> FItems;
};
