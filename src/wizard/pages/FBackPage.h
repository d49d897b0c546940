#pragma once

#include "wizard/pages/uDataPage.h"

// The back page: two texts for the back, the extra text outside a folded card, and the back
// logo.
class TBackPage : public TDataPage
{
    Q_OBJECT

public:
    explicit TBackPage(TWizardContext &context);

    void Activated() override;
    void UpdateControls() override;
    void Arrange() override;
    void StoreTexts(TDocument &document) const override;
    QList<QWidget *> TabOrder() const override;

    void BtnLogoEinfuegenRueckseiteClick();
    void BtnLogoEntfernenRueckseiteClick();

private:
    QGroupBox *gbRueckseite = nullptr, *gbExtraTextRueckseite = nullptr;
    QPlainTextEdit *meTextfeld1 = nullptr, *meTextfeld2 = nullptr, *meExtraTextRueckseite = nullptr;
    TLogoGroup FLogo;
};
