#pragma once

#include <QString>

// What the user fills in on the feedback form.
struct TFeedback
{
    QString Company, Address, Zip, Linkman, LinkTel, Email, Note;
};

// The labelled lines, the note between two rules of 45 dashes, lines ended by "\r\n".
QString FeedbackText(const TFeedback &f);
