#pragma once

#include "RecordingInteraction.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

// A fixture that records what would have been handed to the desktop instead of opening it;
// FAnswer is what the desktop reports back.
class RecordingOpenerTest : public ::testing::Test
{
protected:
    TRecordingInteraction FUser;
    std::vector<QUrl> &FOpened = FUser.Opened;
    bool &FAnswer = FUser.OpenAnswer;
};
