/*
 * Shows program messages in a QMessageBox. MsgKind picks the icon; MsgButtons picks the buttons
 * and the default and escape buttons. The captions are set, then the box runs modally on
 * ModalOwner(), and the clicked button is mapped back to a MsgAnswer. InstallMessageBoxes stores a
 * title for requests that bring none and makes ShowMessageBox the handler set through
 * SetMessageHandler.
 */
#include "ui/MessageBoxes.h"

#include "ui/WindowStacking.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace {

QString &boxTitle()
{
    // Empty until InstallMessageBoxes sets it.
    static QString title;
    return title;
}

} // namespace

MsgAnswer ShowMessageBox(const MsgRequest &request)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (request.kind) {
    case MsgKind::Information:
        icon = QMessageBox::Information;
        break;
    case MsgKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MsgKind::Question:
        icon = QMessageBox::Question;
        break;
    case MsgKind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    // These defaults serve the single Ok button: Ok is both the default and the escape button.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (request.buttons) {
    case MsgButtons::Ok:
        break;
    case MsgButtons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        first = QMessageBox::Yes;
        escape = QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        first = QMessageBox::Yes;
        escape = QMessageBox::Cancel;
        break;
    }
    // The request's title wins, then the installed title, then the application's display name.
    const QString title = !request.title.isEmpty() ? request.title
                          : !boxTitle().isEmpty()  ? boxTitle()
                                                   : QGuiApplication::applicationDisplayName();
    QMessageBox box(icon, title, DisplayText(request.text), buttons, ModalOwner());
    box.setTextFormat(Qt::PlainText); // driver messages and statements may hold '<'
    // defaultNo changes nothing for Ok alone, because its escape is Ok. YesNo gets No as default,
    // while OkCancel and YesNoCancel get Cancel; with YesNoCancel the default is therefore not No.
    if (request.defaultNo && escape != QMessageBox::Ok)
        first = request.buttons == MsgButtons::YesNo ? QMessageBox::No : escape;
    // The captions the program's boxes have always had, whatever Qt's language.
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        {QMessageBox::Ok, "确定"},
        {QMessageBox::Cancel, "取消"},
        {QMessageBox::Yes, "是"},
        {QMessageBox::No, "否"}};
    for (const auto &[button, caption] : captions)
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf8(caption));
    box.setDefaultButton(first);
    box.setEscapeButton(escape);
    // A short text makes a narrow box whose title bar cuts the title: room for the title
    // and the title bar's buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(title) + 150, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    const auto *clicked = box.clickedButton();
    // With no clicked button, as when the box is closed from its title bar, the escape button
    // decides the answer.
    switch (clicked ? box.standardButton(box.clickedButton()) : escape) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        // Cancel and anything else map to Cancel, except with the Ok button alone, where every way
        // out is Ok.
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

void InstallMessageBoxes(const QString &title)
{
    // The title is stored before the handler is set, so the first box shown through the handler
    // already has it.
    boxTitle() = title;
    SetMessageHandler(ShowMessageBox);
}
