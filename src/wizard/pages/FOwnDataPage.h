#pragma once

#include "wizard/pages/uDataPage.h"

// The own-data page: title, name, profession, address and phone lines of the front, the extra
// text inside a folded card, and the front logo.
class TOwnDataPage : public TDataPage
{
    Q_OBJECT

public:
    explicit TOwnDataPage(TWizardContext &context);

    void Activated() override;
    void UpdateControls() override;
    void Arrange() override;
    void StoreTexts(TDocument &document) const override;
    QList<QWidget *> TabOrder() const override;
    void FocusTitle();

    void BtnFirmenlogoClick();
    void BtnEntfernenClick();

private:
    QGroupBox *gbPersDaten = nullptr, *gbExtraText = nullptr;
    QLineEdit *edTitel = nullptr, *edName = nullptr;
    QPlainTextEdit *meBeruf = nullptr, *meAdresse = nullptr, *meTele = nullptr,
                   *meExtraText = nullptr;
    TLogoGroup FLogo;
};
