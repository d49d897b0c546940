/*
 * Tests that EscapeButton picks the button that does nothing, that with no answerer installed
 * every question ends in that button and nothing is chosen or opened, and that nested
 * TRecordingInteraction scopes take over messages and hand them back when they end.
 */
#include "base/uUserInteraction.h"

#include "RecordingInteraction.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Where nobody can answer a question (the command line, a run without dialogs), the answer
// must be the one that does nothing: a print question or "save the changes?" answered with
// yes would act on the user's behalf.
struct EscapeRow
{
    const char *name;
    TMsgButtons offered;
    TMsgButton expected;
};

void PrintTo(const EscapeRow &row, std::ostream *os)
{
    *os << row.name;
}

class EscapeButtonOf : public ::testing::TestWithParam<EscapeRow>
{
};

TEST_P(EscapeButtonOf, IsTheOneThatDoesNothing)
{
    // Cancel wins where offered, then No; of Retry and Ignore, Retry; a lone Ok stays Ok, and no
    // buttons give None.
    EXPECT_EQ(EscapeButton(GetParam().offered), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EscapeButtonOf,
    ::testing::Values(
        EscapeRow{"OkCancel", TMsgButton::Ok | TMsgButton::Cancel, TMsgButton::Cancel},
        EscapeRow{"YesNoCancel", TMsgButton::Yes | TMsgButton::No | TMsgButton::Cancel,
                  TMsgButton::Cancel},
        EscapeRow{"YesNo", TMsgButton::Yes | TMsgButton::No, TMsgButton::No},
        EscapeRow{"OkAlone", TMsgButton::Ok, TMsgButton::Ok},
        EscapeRow{"RetryIgnore", TMsgButton::Retry | TMsgButton::Ignore, TMsgButton::Retry},
        EscapeRow{"None", TMsgButtons(), TMsgButton::None}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UserInteraction, WithoutAnAnswererNothingIsChosenOrOpened)
{
    // Installing nullptr returns the answerer that was active; the assertion requires that none
    // was.
    ASSERT_EQ(InstallUserInteraction(nullptr), nullptr);
    TFileQuestion question;
    question.Title = u"Datei öffnen"_qs;
    EXPECT_TRUE(UserInteraction().AskFileName(question, nullptr).isEmpty());
    EXPECT_FALSE(TryOpenDocument(u"https://www.velto.example/"_qs));
    // Yes or No without an answerer ends as No, the escape button of that pair.
    EXPECT_EQ(UserInteraction().ShowMessage(u"Frage?"_qs, TMsgDlgType::mtConfirmation,
                                            TMsgButton::Yes | TMsgButton::No, nullptr),
              TMsgButton::No);
}

TEST(UserInteraction, ScopesNestAndPutThePreviousAnswererBack)
{
    TRecordingInteraction outer;
    {
        TRecordingInteraction inner;
        // Goes to the innermost scope only; once it ends, outer receives the messages again.
        ShowError(u"innen"_qs);
        EXPECT_EQ(inner.Messages, QStringList{u"innen"_qs});
        ASSERT_EQ(inner.Types.size(), 1u);
        EXPECT_EQ(inner.Types[0], TMsgDlgType::mtError);
    }
    ShowError(u"außen"_qs);
    EXPECT_EQ(outer.Messages, QStringList{u"außen"_qs});
}

} // namespace
