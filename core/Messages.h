#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;

// Every message box of the program goes through one service, so that the
// windows show real boxes and the tests answer them from a script.
enum class MsgKind { Information, Warning, Question, Error };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MsgRequest
{
    MsgKind kind = MsgKind::Information;
    MsgButtons buttons = MsgButtons::Ok;
    QString text; // as the program framed it, "\r\n" and "\t" included
    QString title;
    bool defaultNo = false; // the box offers No (or Cancel) first: a question that destroys
};

using MessageHandler = std::function<MsgAnswer(const MsgRequest &)>;

// Installs the handler that shows (or answers) every box; returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);
MsgAnswer ShowMessage(const MsgRequest &request);

// The text as a box shows it: the framing characters kept, line ends unified.
QString DisplayText(const QString &framed);

void ShowInfo(const QString &text);
// A box with the text as given (no framing added) and one OK button.
void ShowText(const QString &text);
bool ConfirmDelete(const QString &name);
bool ConfirmYesNo(const QString &text);
bool CheckDataSetActive(bool active, bool ignored = false);
bool CheckDataSetActive(const TDataSet &dataSet, bool ignored = false);

QString AmountInCapitals(double amount);
QString DateText(const QDate &date);
QString TodayText();
QString RepeatChar(QChar c, int count);

// Item data of combo and list entries (the holder owns the value).
QVariant AllocInteger(int value);
QVariant AllocBoolean(bool value);
