#pragma once

#include "images/uWerbung.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

// A fixture that records what would have been handed to the desktop instead of opening it;
// FAnswer is what the desktop reports back.
class RecordingOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPrevious = SetDocumentOpener([this](const QUrl &url) {
            FOpened.push_back(url);
            return FAnswer;
        });
    }
    void TearDown() override { SetDocumentOpener(std::move(FPrevious)); }

    std::vector<QUrl> FOpened;
    bool FAnswer = true;
    TDocumentOpener FPrevious;
};
